// The default link of the game windows into the desk, installed from above.
#include "GameWnd.h"

namespace {
CGameDeskLink* g_pInstalled = nullptr;
}

CGameDeskLink& CGameDeskLink::Default()
{
    static CGameDeskLink none;
    return g_pInstalled ? *g_pInstalled : none;
}

void CGameDeskLink::InstallDefault(CGameDeskLink* link)
{
    g_pInstalled = link;
}
