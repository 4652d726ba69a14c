// The games' calls into the typing desk, through the application's desk accessor. The desk's
// class comes with the desk; until its header is there, nothing is called.
#include "GameWnd.h"
#include "../app/TypingApp.h"
#if __has_include("../desk/shell/TypingDeskWnd.h")
#include "../desk/shell/TypingDeskWnd.h"
#define KL_GAME_DESK_KNOWN 1
#elif __has_include("../desk/TypingDeskWnd.h")
#include "../desk/TypingDeskWnd.h"
#define KL_GAME_DESK_KNOWN 1
#endif

namespace {
CTypingDeskWnd* CurrentDesk()
{
    CWinApp* app = CWinApp::GetApp();
    return app ? static_cast<CTypingApp*>(app)->GetTypingDesk() : nullptr;
}
}

void CGameDeskLink::ChargeMissDelay(int textPos, int milliseconds)
{
    CTypingDeskWnd* desk = CurrentDesk();
    if (!desk) return;
#ifdef KL_GAME_DESK_KNOWN
    desk->ChargeMissDelay(textPos, milliseconds);
#endif
}

void CGameDeskLink::OnGameOver()
{
    CTypingDeskWnd* desk = CurrentDesk();
    if (!desk) return;
#ifdef KL_GAME_DESK_KNOWN
    desk->OnGameOver();
#endif
}

CGameDeskLink& CGameDeskLink::Default()
{
    static CGameDeskLink link;
    return link;
}
