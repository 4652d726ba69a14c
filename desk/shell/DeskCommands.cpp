// The desk's commands, its tip panel and its music.
#include "TypingDeskWnd.h"
#include "../../app/AppServices.h"
#include "../content/TypingContent.h"
#include <shellapi.h>
#include <cstring>

// TRUE means that the id is one of the desk's, not that the command did something: the Tutorial
// command returns at once without a choice service and still counts as handled.
BOOL CTypingDeskWnd::OnDeskCommand(UINT id)
{
    CAppServices& app = GetAppServices();
    switch (id) {
    case ID_DESK_TUTORIAL: OnDeskTutorial(); return TRUE;
    case ID_DESK_EXAMINE: OnDeskExamine(); return TRUE;
    case ID_DESK_REVIEW: OnDeskReview(); return TRUE;
    case ID_DESK_STATISTIC: OnDeskStatistic(); return TRUE;
    case ID_DESK_GAME: OnDeskGame(); return TRUE;
    case ID_DESK_GAME_SETTINGS: OnDeskGameSettings(); return TRUE;
    case ID_DESK_STOP: OnDeskStop(); return TRUE;
    case ID_DESK_BACK: OnDeskBack(); return TRUE;
    case ID_DESK_NEXT_LESSON: OnDeskNextLesson(); return TRUE;
    case ID_DESK_BASE_TRAIN: OnDeskBaseTrain(); return TRUE;
    case ID_DESK_COMPREHENSIVE: OnDeskComprehensive(); return TRUE;
    case ID_DESK_HELP: app.OnHelp(); return TRUE;
    case ID_DESK_HOMEPAGE: OnDeskHomePage(); return TRUE;
    case ID_DESK_MUTE: OnDeskMute(); return TRUE;
    case ID_DESK_NEXT_TIP: OnNextTipPage(); return TRUE;
    case ID_DESK_PREV_TIP: OnPrevTipPage(); return TRUE;
    case ID_DESK_TUTORIAL_CONFIG: OnDeskTutorialConfig(); return TRUE;
    case ID_DESK_TEST_CONFIG: OnDeskTestConfig(); return TRUE;
    case ID_DESK_REVIEW_CONFIG: OnDeskReviewConfig(); return TRUE;
    case ID_DESK_CONFIGURATION:
        OnDeskConfiguration();
        return TRUE;
    }
    return FALSE;
}

void CTypingDeskWnd::SetHintText(const char* text)
{
    CString shown = text ? text : "";
    // An empty or NULL text asks for the tip of the day instead.
    if (shown.IsEmpty()) GetAppServices().GetTipOfTheDay(shown, FALSE);
    // "\n" written as two characters is a line break.
    std::string s = shown.str();
    // Two characters shrink to one at the same place, so the search goes on at + 1 without
    // skipping any text; two such breaks in a row are both replaced.
    for (size_t at = s.find("\\n"); at != std::string::npos; at = s.find("\\n", at + 1)) s.replace(at, 2, "\n");
    m_strShownHint = s;
    // The text is already kept in m_strShownHint, even when there is no panel to show it.
    if (!m_info.IsWindow()) return;
    m_info.SetText(m_strShownHint, TRUE);
    m_btnPrevTip.ShowWindow(SW_HIDE);
    // The page count is that of the new text, so it is asked after SetText. SW_SHOWNA shows the
    // button without activating it.
    m_btnNextTip.ShowWindow(m_info.m_textView.GetPageCount() > 1 ? SW_SHOWNA : SW_HIDE);
}

void CTypingDeskWnd::ShowTipOfTheDay()
{
    if (!IsWindow()) return;
    CAppServices& app = GetAppServices();
    app.GetTipOfTheDay(m_strHint, app.m_bFirstUse);
    SetHintText(m_strHint);
}

void CTypingDeskWnd::PlayDeskMusic()
{
    CAppServices& app = GetAppServices();
    // Stopping comes first, so that the two returns below leave silence.
    m_music.Stop();
    if (app.m_bMute) return;
    if (!m_pUser->AllowBackgndMusic && m_nDeskMode == DESK_MODE_HOME) return;
    // The list is emptied before the one track is added, which leaves PlayRandom a single piece to
    // choose.
    m_music.ClearGamePlaylist();
    CString main;
    main.Format("%smusic\\mainbackgnd.mid", app.m_szAppFolder);
    m_music.AddGameTrack(main);
    m_music.PlayRandom();
}

void CTypingDeskWnd::OnNextTipPage()
{
    CTextPageView& view = m_info.m_textView;
    view.NextPage();
    // Pages count from 0: with three pages the button goes away on page 2.
    if (view.GetCurrentPage() >= view.GetPageCount() - 1) m_btnNextTip.ShowWindow(SW_HIDE);
    if (!m_btnPrevTip.IsWindowVisible()) m_btnPrevTip.ShowWindow(SW_SHOWNA);
}

void CTypingDeskWnd::OnPrevTipPage()
{
    CTextPageView& view = m_info.m_textView;
    view.PrevPage();
    if (view.GetCurrentPage() <= 0) m_btnPrevTip.ShowWindow(SW_HIDE);
    if (!m_btnNextTip.IsWindowVisible()) m_btnNextTip.ShowWindow(SW_SHOWNA);
}

void CTypingDeskWnd::OnDeskHomePage()
{
    CString address = String(170);
    address.MakeLower();
    ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOW);
}

void CTypingDeskWnd::OnDeskMute()
{
    CAppServices& app = GetAppServices();
    app.m_bMute = !app.m_bMute;
    // Both settings get the same value, which matches the way ApplyUserLook works out m_bMute from
    // them. A user who had only sounds on therefore has music on too after muting and unmuting.
    m_pUser->AllowBackgndMusic = m_pUser->SoundOn = app.m_bMute ? 0 : 1;
    m_btnMute.SetCheck(app.m_bMute);
    m_btnMute.Invalidate();
    if (m_nDeskMode != DESK_MODE_HOME) ApplyGameSettings(m_viewHost.GetCurrentGame(), FALSE);
    if (app.m_bMute) m_music.Stop();
    else m_music.PlayRandom();
}

LRESULT CTypingDeskWnd::OnMciNotify(WPARAM flags, LPARAM device)
{
    // An aborted piece was stopped or replaced by another command, so no next piece is started and
    // the clock is not touched.
    if (flags == MCI_NOTIFY_ABORTED) return 0;
    // The clock is held while the next piece starts, so the typist is not charged for that time.
    // Only a clock that was really going is paused and resumed; one already paused stays so.
    const BOOL running = ClockRunning() && !ClockPaused();
    if (running) ClockPause(TRUE);
    if (GetAppServices().m_bMute) {
        // While muted, a finished piece is not followed by another.
        if (flags == MCI_NOTIFY_SUCCESSFUL) m_music.Stop();
    } else if (flags == MCI_NOTIFY_SUCCESSFUL) {
        // The piece ended well: the next one. A notice of a piece no longer playing starts nothing.
        m_music.OnMciNotify(flags, device);
    } else {
        // A piece that failed is followed by another only a few times in a row, so that music
        // that cannot play never runs in a loop of failures.
        m_music.OnPieceFailed(flags, device);
    }
    if (running) ClockPause(FALSE);
    return 1;
}
