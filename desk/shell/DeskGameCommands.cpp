// The Game and Game settings commands: the game chooser and the game settings sheet, run through
// the desk's game dialogs service inside the desk's modal scope.
#include "TypingDeskWnd.h"
#include "DeskModalScope.h"
#include "../../app/AppServices.h"
#include "../../framework/WaitCursor.h"

void CTypingDeskWnd::OnDeskGame()
{
    if (!m_pGameDialogs || !m_pUser) return;
    CAppServices& app = GetAppServices();
    GameChoiceRequest request;
    request.fileSlot = m_pUser->Tutorial_FileIndex;
    request.lesson = m_pUser->Train_Lesson;
    request.keyboardType = m_keyboard.Layout().Header.KeyboardLayoutType;
    request.appFolder = app.m_szAppFolder;
    // The chooser's top-right corner at the desk's right edge, 50 pixels below its top.
    RECT desk;
    GetWindowRect(&desk);
    request.anchor = POINT{desk.right, desk.top + 50};
    SetCurrentDirectoryA(app.m_szAppFolder);
    GameChoice choice;
    {
        CDeskModalScope modal(*this);
        const BOOL chosen = m_pGameDialogs->ChooseGame(*this, request, choice);
        if (modal.QuitHeld() || !chosen) return;
    }
    // Without a game in the view host there is nothing to start.
    if (choice.viewId == VIEW_BOARD || choice.file.IsEmpty() || choice.lesson < 0) return;
    m_strGameFile = choice.file;
    m_nGameView = choice.viewId;
    m_nGameLesson = choice.lesson;
    StartGame(TRUE, 0, TRUE);
}

void CTypingDeskWnd::OnDeskGameSettings()
{
    if (m_nDeskMode != DESK_MODE_GAME || !m_pGameDialogs) return;
    {
        // The game and the clock stand still while the sheet is open, and the time it was open is
        // charged neither to the clock nor to the next key of a game timed in text order.
        CDeskModalScope modal(*this, CDeskModalScope::KEEP_KEY_DELAY);
        const BOOL ok = m_pGameDialogs->EditGameSettings(*this);
        if (modal.QuitHeld()) return;
        if (ok) {
            CWaitCursor wait;
            ApplyGameSettings(m_viewHost.GetCurrentGame(), TRUE);
        }
    }
    // The game goes on after the sheet, whatever its state before.
    if (m_nDeskMode != DESK_MODE_GAME || ResultsPending() || InModal()) return;
    if (ClockRunning()) ClockPause(FALSE);
    m_viewHost.PauseGame(FALSE);
    WriteTestState();
}
