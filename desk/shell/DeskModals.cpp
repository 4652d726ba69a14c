// The desk's modal scope (DeskModalScope.h): the part of the desk that stops and resumes the
// exercise around its modal windows, on the desk's own state.
#include "DeskModalScope.h"
#include "TypingDeskWnd.h"

CDeskModalScope::CDeskModalScope(CTypingDeskWnd& desk, UINT flags) : m_desk(desk)
{
    m_nExercise = desk.m_nExerciseSerial;
    m_bClockRunning = desk.ClockRunning();
    m_bClockPaused = desk.ClockPaused();
    m_bGameShown = desk.m_viewHost.GetViewId() != VIEW_BOARD && desk.m_viewHost.GetCurrentGame();
    m_bGamePaused = m_bGameShown && desk.m_viewHost.IsGamePaused();
    // Only a running clock with a timed keystroke behind it has a delay to keep.
    if ((flags & KEEP_KEY_DELAY) && m_bClockRunning && !m_bClockPaused && desk.m_dwLastStroke != 0)
        m_dwOpened = GetTickCount();
    ++desk.m_nModalDepth;
    if (m_bClockRunning && !m_bClockPaused) desk.ClockPause(TRUE);
    if (m_bGameShown && !m_bGamePaused) desk.m_viewHost.PauseGame(TRUE);
    desk.WriteTestState();
}

CDeskModalScope::~CDeskModalScope()
{
    CTypingDeskWnd& desk = m_desk;
    --desk.m_nModalDepth;
    // The same exercise still runs: nothing ended it, nothing started another.
    const BOOL same = desk.m_nExerciseSerial == m_nExercise && desk.m_nDeskMode != DESK_MODE_HOME &&
                      !desk.ResultsPending();
    if (same) {
        if (m_bClockRunning && !m_bClockPaused && desk.ClockRunning()) desk.ClockPause(FALSE);
        if (m_bGameShown && !m_bGamePaused && desk.m_viewHost.GetCurrentGame()) desk.m_viewHost.PauseGame(FALSE);
        if (m_dwOpened && desk.m_dwLastStroke != 0) desk.m_dwLastStroke += GetTickCount() - m_dwOpened;
    }
    if (desk.m_nModalDepth == 0) desk.OnModalsClosed();
    desk.WriteTestState();
}

BOOL CDeskModalScope::QuitHeld() const { return m_desk.QuitUnderWay(); }
