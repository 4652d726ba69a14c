// The exercise record: its head at each start, its figures at the end; the exercise clock; and
// the state file tests read.
#include "TypingDeskWnd.h"
#include "DeskModalScope.h"
#include "../../app/AppServices.h"
#include "../content/TypingContent.h"
#include "MainFrame.h"
#ifdef KL_VIEW_GAMES
#include "../../games/AlienGame.h"
#include "../../games/GameWnd.h"
#endif
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// A reader that has the file open makes the replace fail for a moment; a state left unwritten
// would stay stale until the next change, which at home may never come.
void ReplaceWithRetries(const char* from, const char* to)
{
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return;
        Sleep(2);
    }
}

void CopyField(char* dst, size_t room, const char* src)
{
    memset(dst, 0, room);
    if (!src) return;
    strncpy(dst, src, room - 1);
}
}  // namespace

void CTypingDeskWnd::PrepareActionRecord(const char* path, const char* name)
{
    m_delays.Clear();
    memset(m_pAction, 0, sizeof *m_pAction);
    m_pAction->UserID = m_pUser->UserID;
    CopyField(m_pAction->FileName, sizeof m_pAction->FileName, path);
    const int type = m_pContent->GetContentType();
    if (type == CONTENT_IME_LESSON || type == CONTENT_IME_COMPREHENSIVE || type == CONTENT_RANDOM_IME_CHARS) {
        CString font;
        if (m_pContent->GetContentFontName(font)) CopyField(m_pAction->CodeName, sizeof m_pAction->CodeName, font);
    }
    m_pAction->ContentType = type;
    m_pAction->Lesson = static_cast<BYTE>(m_pContent->GetLessonIndex() & 0xFF);
    CopyField(m_pAction->ContentName, sizeof m_pAction->ContentName, name);
    // The view actually shown for this exercise.
    m_pAction->ViewID = m_viewHost.GetViewId();
    if (!m_pContent->IsEnglish() && type != CONTENT_FREE_TYPING && m_pContent->GetText())
        m_delays.ListWideChars(m_pContent->GetText(), m_pContent->GetLength());
}

LRESULT CTypingDeskWnd::EndExercise(int reason)
{
    // An exercise ends once: a limit, a Stop or a last key that comes while its results are on
    // their way changes nothing.
    if (m_nDeskMode == DESK_MODE_HOME || ResultsPending()) return 1;
    m_bTimeoutPending = FALSE;
    m_nLastEndReason = reason;
    DWORD elapsed = m_timer.GetElapsedMs();
    // The clock notices its limit on its next one-second tick: a time-out lasted the limit itself.
    const DWORD limit = m_timer.Timing().Limit();
    if (reason == END_TIMEOUT && limit != CLOCK_NO_LIMIT && limit < 0xFFFFFFFFu / 1000 && elapsed > limit * 1000)
        elapsed = limit * 1000;
    m_music.Stop();
    ClockPause(TRUE);
    m_viewHost.StopGame();
    DWORD duration = WholeSecondsMs(elapsed);
    const int typed = m_pContent->GetTypedCount();
    if (reason != END_GAME_OVER && (duration == 0 || typed == 0)) {
        EnterDeskMode();
        return 1;
    }
    m_pAction->Duration = duration;
    m_pAction->Strokes = typed;
    m_pAction->CorrectStrokes =
        m_pContent->GetContentType() == CONTENT_FREE_TYPING ? typed : m_pContent->GetCorrectCount();
    m_delays.FillResult(*m_pAction);
    if (!m_pResults || !IsWindow()) {
        EnterDeskMode();
        return 1;
    }
    // The sheet is modal: it must not run inside the keystroke, the clock's message or the game's
    // tick that ended the exercise, nor may what it starts next.
    m_bResultsPending = TRUE;
    m_nResultsReason = reason;
    PostMessage(WM_DESK_SHOW_RESULTS);
    WriteTestState();
    return 1;
}

void CTypingDeskWnd::OnShowResults()
{
    if (!m_bResultsPending) return;
    m_bResultsPending = FALSE;
    if (m_nDeskMode == DESK_MODE_HOME || !m_pResults) return;   // gone home meanwhile
    m_bResultsShown = TRUE;
    NextStep next;
    {
        CDeskModalScope modal(*this);
        next = m_pResults->ShowResults(*this, m_nResultsReason);
        // A limit reached behind the sheet belongs to the exercise that has ended.
        m_bTimeoutPending = FALSE;
    }
    m_bResultsShown = FALSE;
    ClockStop();
    // A quit that came while the sheet was open follows now; nothing new starts before it.
    if (IsWindow() && !QuitUnderWay()) StartNextStep(next);
    WriteTestState();
}

void CTypingDeskWnd::StartNextStep(const NextStep& next)
{
    BOOL started = TRUE;
    switch (next.action) {
    case NEXT_NOTHING: return;
    case NEXT_TUTORIAL: started = StartTutorial(FALSE, FALSE, next.newView); break;
    case NEXT_TEST: started = StartTest(FALSE); break;
    case NEXT_REVIEW: started = StartReview(FALSE); break;
    case NEXT_GAME:
        if (next.gameLesson >= 0) m_nGameLesson = next.gameLesson;
        started = StartGame(FALSE, FALSE, TRUE);
        break;
    default: started = FALSE; break;
    }
    // An ended exercise that cannot start again leaves the desk at home.
    if (!started) EnterDeskMode();
}

// ---- the exercise clock ------------------------------------------------------------------------

void CTypingDeskWnd::ClockStart(BOOL paused, BOOL countDown, int limitSeconds)
{
    m_timer.SetLimit(limitSeconds < 0 ? static_cast<DWORD>(-1) : static_cast<DWORD>(limitSeconds));
    m_timer.Start(paused, countDown);
}

void CTypingDeskWnd::PauseExercise(BOOL pause)
{
    ClockPause(pause);
    m_viewHost.PauseGame(pause);
}

BOOL CTypingDeskWnd::HoldQuit()
{
    if (m_nModalDepth == 0) return FALSE;
    m_bQuitHeld = TRUE;
    WriteTestState();
    return TRUE;
}

void CTypingDeskWnd::OnSessionEnd()
{
    if (m_bResultsShown && m_pResults) m_pResults->StoreOnSessionEnd(*this);
}

void CTypingDeskWnd::OnModalsClosed()
{
    if (m_bQuitHeld) {
        // The frame saves and quits once the handler that ran the window has returned; the
        // exercise ends with the program, not before it.
        m_bQuitHeld = FALSE;
        m_bTimeoutPending = FALSE;
        m_bQuitPosted = TRUE;
        if (m_pParentFrame && m_pParentFrame->IsWindow()) m_pParentFrame->PostMessage(WM_COMMAND, ID_DESK_QUIT, 0);
        return;
    }
    // A limit the clock reached while a window was open ends the exercise now, once.
    if (m_bTimeoutPending) {
        m_bTimeoutPending = FALSE;
        if (m_nDeskMode != DESK_MODE_HOME) EndExercise(END_TIMEOUT);
    }
}

LRESULT CTypingDeskWnd::OnClockTimeout()
{
    if (m_nModalDepth > 0) {
        m_bTimeoutPending = TRUE;
        return 1;
    }
    EndExercise(END_TIMEOUT);
    return 1;
}

// ---- state for tests -------------------------------------------------------------------------

void CTypingDeskWnd::WriteTestState()
{
    // Written after the message that changed it, so that the file never slows a keystroke down.
    if (m_strStateFile.IsEmpty() || m_bStatePending || !IsWindow()) return;
    m_bStatePending = TRUE;
    PostMessage(WM_DESK_WRITE_STATE);
}

void CTypingDeskWnd::WriteTestStateNow()
{
    m_bStatePending = FALSE;
    if (m_strStateFile.IsEmpty() || !m_pContent || !m_pAction) return;
    CString tmp = m_strStateFile + ".tmp";
    FILE* f = fopen(tmp, "wb");
    if (!f) return;
    fprintf(f, "mode=%d\ntype=%d\ntyped=%d\ncorrect=%d\nlength=%d\nlesson=%d\n", m_nDeskMode,
            m_pContent->GetContentType(), m_pContent->GetTypedCount(), m_pContent->GetCorrectCount(),
            m_pContent->GetLength(), m_pContent->GetLessonIndex());
    fprintf(f, "clockRunning=%d\nclockPaused=%d\nclockLimit=%d\nclockMs=%lu\nclockLed=%d\nview=%d\n",
            m_timer.IsRunning(), m_timer.IsPaused(), static_cast<int>(m_timer.Timing().Limit()),
            static_cast<unsigned long>(m_timer.GetElapsedMs()), m_timer.IsLedMode(), m_viewHost.GetViewId());
    fprintf(f, "meterValue=%s\nmeterCaption=%s\nfingers=%d,%d\nkeyboardShown=%d\n", m_meter.ValueText().GetString(),
            m_meter.Caption().GetString(), m_finger.LeftFinger(), m_finger.RightFinger(),
            m_keyboard.IsWindow() && m_keyboard.IsWindowVisible());
    fprintf(f, "hint=%s\nendReason=%d\ntypingMenu=%d\ncodetip=%s\nfullScreen=%d\n", m_keyboard.HintText(),
            m_nLastEndReason, m_bTypingMenu, m_strCodeTip.GetString(), m_pUser->FullScreen);
    std::string tip = m_strShownHint.str();
    for (char& c : tip) if (c == '\n' || c == '\r') c = ' ';
    fprintf(f, "tip=%s\npainted=%d\nresults=%d\n", tip.c_str(), m_bPainted, ResultsPending());
    fprintf(f, "command=%d\nmodal=%d\nquitHeld=%d\n", m_nLastCommand, m_nModalDepth, QuitUnderWay());
    // Sound, music, the tip panel's pages and the keyboard's layout.
    {
        int gameSound = -1;
#ifdef KL_VIEW_GAMES
        if (CGameWnd* shown = m_viewHost.GetViewId() == VIEW_BOARD ? nullptr : m_viewHost.GetCurrentGame())
            gameSound = shown->Model().m_bSoundOn ? 1 : 0;
#endif
        int tipLines = m_strShownHint.IsEmpty() ? 0 : 1;
        for (const char* p = m_strShownHint; *p; ++p) tipLines += *p == '\n';
        const CTextPageView& tips = m_info.m_textView;
        fprintf(f, "muted=%d\ngameSound=%d\nmusicPlays=%d\nmusicStops=%d\n", GetAppServices().m_bMute,
                gameSound, m_music.PlayCount(), m_music.StopCount());
        fprintf(f, "tipLines=%d\ntipPage=%d\ntipPages=%d\nlayout=%s\ncodeTable=%s\n", tipLines, tips.GetCurrentPage(),
                tips.GetPageCount(), m_keyboard.Layout().Header.LayoutName, m_pContent->m_strCodeTableName.GetString());
    }
    fprintf(f, "viewLength=%d\nwinks=%d\n", m_viewHost.GetLength(), m_meter.WinkCount());
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) {
        fprintf(f, "imeBar=%d\nimeBarCaption=%s\nimeBarFullWidth=%d\nimeBarPunctuation=%d\n",
                frame->m_imeBar.IsWindowVisible(), frame->m_imeBar.Caption().GetString(),
                frame->m_imeBar.IsFullWidth() ? 1 : 0, frame->m_imeBar.IsPunctuationMode() ? 1 : 0);
        // The bar's composition: its code and the candidates of the list, blank-separated.
        const CImeBarState& bar = frame->m_imeBar.State();
        std::string words;
        for (int i = 0; i < bar.CandidateCount(); ++i) (words += i ? " " : "") += bar.Candidate(i);
        fprintf(f, "imeBarCode=%s\nimeBarCandidates=%s\nimeBarPageStart=%d\nimeBarPageSize=%d\nimeBarCaps=%d\n",
                bar.Code(), words.c_str(), bar.PageStart(), bar.PageSize(), bar.IsCapsLock() ? 1 : 0);
    }
#ifdef KL_VIEW_GAMES
    // The shown game: its run state, figures and the character each object waits for.
    if (CGameWnd* game = m_viewHost.GetViewId() == VIEW_BOARD ? nullptr : m_viewHost.GetCurrentGame()) {
        fprintf(f, "gameState=%d\ngamePaused=%d\ngameScore=%d\ngameErrors=%d\ngameSpeed=%d\ngameDensity=%d\n",
                game->GetState(), game->IsPaused(), game->GetScore(), game->GetErrorCount(), game->GetSpeedLevel(),
                game->GetDensityLevel());
        // As UTF-16 codes in hex, comma-separated; 0 for an object that waits for nothing.
        std::string targets;
        const int count = game->GetObjectCount();
        for (int i = 0; i < count; ++i) {
            char hex[8];
            snprintf(hex, sizeof hex, "%s%x", i ? "," : "", static_cast<unsigned>(game->GetExpectedChar(i)));
            targets += hex;
        }
        // The alien whose word is being typed, by its place in the table (-1: none).
        int locked = -1;
        if (auto* alien = dynamic_cast<const CAlienGame*>(&game->Model()))
            for (int i = 0; i < count && i < GAME_MAX_OBJECTS; ++i)
                if (alien->LockedId() >= 0 && alien->m_objects[i].id == alien->LockedId()) locked = i;
        fprintf(f, "gameObjects=%d\ngameTargets=%s\ngameLocked=%d\n", count, targets.c_str(), locked);
    }
#endif
    // The text as the board shows it, and the characters typed so far (free typing has only these).
    auto writeText = [f](const char* key, const WCHAR* text, int n) {
        std::string bytes(n * 2 + 1, '\0');
        int len = n > 0 ? WideCharToMultiByte(CP_ACP, 0, text, n, &bytes[0], n * 2 + 1, nullptr, nullptr) : 0;
        bytes.resize(len > 0 ? len : 0);
        // Control characters are written as \n, \r, \t; a backslash as \\.
        std::string escaped;
        for (char c : bytes) {
            switch (c) {
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            case '\\': escaped += "\\\\"; break;
            default: escaped += c;
            }
        }
        fprintf(f, "%s=%s\n", key, escaped.c_str());
    };
    if (const WCHAR* text = m_pContent->GetText()) writeText("text", text, m_pContent->GetLength());
    if (m_pContent->m_pTyped) {
        int typed = m_pContent->GetTypedCount();
        if (typed > m_pContent->GetLength()) typed = m_pContent->GetLength();
        writeText("typedText", m_pContent->m_pTyped, typed < 0 ? 0 : typed);
    }
    fclose(f);
    CString rec = m_strStateFile + ".action";
    if (FILE* a = fopen(rec + ".tmp", "wb")) {
        fwrite(m_pAction, sizeof *m_pAction, 1, a);
        fclose(a);
        ReplaceWithRetries(rec + ".tmp", rec);
    }
    ReplaceWithRetries(tmp, m_strStateFile);
}
