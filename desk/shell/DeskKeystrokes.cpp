// One typed character: the Esc questions, resuming a paused exercise, the content's own code input,
// judging, hints, key delays and the start stamp; and the live figures.
#include "TypingDeskWnd.h"
#include "../../app/TypingApp.h"
#include "../../skin/TypingAspect.h"
#include "../TypingContent.h"

int CTypingDeskWnd::Ask(int id, UINT style)
{
    // The exercise stands still while the question is open: no clock, no game, no keystrokes.
    BOOL wasPaused = m_clock.paused;
    if (m_clock.running && !wasPaused) ClockPause(TRUE);
    ++m_nModalDepth;
    WriteTestState();
    int answer = m_pStrings->MessageById(id, this, style, FALSE);
    --m_nModalDepth;
    if (m_clock.running && !wasPaused) ClockPause(FALSE);
    WriteTestState();
    return answer;
}

void CTypingDeskWnd::EndModal()
{
    // A limit the clock reached while a window was open ends the exercise now, once.
    if (m_nModalDepth == 0 && m_bTimeoutPending) {
        m_bTimeoutPending = FALSE;
        if (m_nDeskMode != DESK_MODE_HOME) EndExercise(END_TIMEOUT);
    }
}

LRESULT CTypingDeskWnd::OnTypingChar(UINT code, UINT repeat, UINT flags)
{
    (void)repeat;
    (void)flags;
    // A keystroke that arrives while a window of the desk's own is open (a question asked from
    // inside an earlier keystroke) is not judged behind it.
    if (m_nModalDepth > 0 || !m_pContent) return 1;

    const int type = m_pContent->GetContentType();
    if (code == 27) {
        if (m_nDeskMode != DESK_MODE_HOME) {
            if (Ask(157, MB_YESNO) == IDYES && m_nDeskMode != DESK_MODE_HOME) OnDeskStop();
        } else if (Ask(158, MB_YESNO) == IDYES && m_pParentFrame) {
            m_pParentFrame->PostMessage(WM_COMMAND, ID_DESK_QUIT, 0);
        }
        EndModal();
        WriteTestState();
        return 1;
    }
    if (m_nDeskMode == DESK_MODE_HOME) return 1;

    if (m_clock.running && m_clock.paused) ClockPause(FALSE);

    char bytes[2] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF)};
    WCHAR units[2] = {0, 0};
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, bytes[1] ? 2 : 1, units, 2);
    WCHAR key = n > 0 ? units[0] : static_cast<WCHAR>(code & 0xFF);

    char remaining[CODE_LETTERS_ROOM] = "";
    if (m_pContent->TypeImeCode(&key, remaining) == TYPE_COMPOSING) {
        int len = static_cast<int>(strnlen(remaining, sizeof remaining));
        if (len > 0) m_keyboard.SetHintText(remaining, len);
        UpdateFingerHint();
        m_keyboard.Redraw();
        WriteTestState();
        return 1;
    }

    WCHAR expected = 0;
    int newPos = 0;
    int result = m_pContent->TypeKey(key, &expected, &newPos);
    if (result == TYPE_COMPLETE) {
        EndExercise(END_ALL_TYPED);
        return 1;
    }
    GetTypingApp().PlayUiSound(UISOUND_STRIKE);
    if (!ShowNextKey(FALSE)) ShowKeyPrompt(FALSE);
    RecordKeyDelay(key, expected);
    if (newPos == 1 && m_pAction->StartTime.wYear == 0) {
        GetLocalTime(&m_pAction->StartTime);
        SetTypingMenu(TRUE);
        if (m_nDeskMode == DESK_MODE_TUTORIAL && !IsImeLessonWithOwnLayout()) UpdateFingerHint();
    }
    (void)type;
    WriteTestState();
    return 1;
}

BOOL CTypingDeskWnd::RecordKeyDelay(WCHAR typed, WCHAR expected)
{
    if (expected == 0 || typed == 8) return TRUE;
    if (m_nDeskMode >= DESK_MODE_TUTORIAL && m_nDeskMode <= DESK_MODE_REVIEW && !m_pUser->AllowErrorKey &&
        typed != expected)
        return FALSE;
    DWORD now = GetTickCount();
    if (m_dwLastStroke != 0) m_delays.Charge(expected, now - m_dwLastStroke, m_pAction->KeyCount);
    m_dwLastStroke = now;
    return TRUE;
}

BOOL CTypingDeskWnd::ShowNextKey(BOOL)
{
    BYTE byte = 0;
    WCHAR wide = 0;
    BOOL converted = FALSE;
    m_pContent->GetNextCharNarrow(&byte, &wide, &converted);
    // One byte when the next character is below 255 or has a one-byte form.
    int count = byte != 0 ? 1 : 0;
    if (m_nDeskMode == DESK_MODE_TUTORIAL && m_pUser->AllowKeyboardTips) {
        char hint[2] = {static_cast<char>(byte), 0};
        m_keyboard.SetHintText(hint, count);
        UpdateFingerHint();
        m_keyboard.Redraw();
    }
    return count != 0;
}

void CTypingDeskWnd::ShowKeyPrompt(BOOL)
{
    m_strCodeTip.Empty();
    if (m_pContent->IsEnglish()) return;
    char codes[CODETIP_CODES_ROOM] = "";
    WCHAR phrase[CODETIP_PHRASE_ROOM] = {};
    int codeLen = 0, phraseLen = 0;
    m_pContent->GetCodeTip(codes, &codeLen, phrase, &phraseLen, m_pUser->AllowIMEWordCodeTips, FALSE);
    m_strCodeTip = CString(codes, codeLen > 0 ? codeLen : 0);
    if (m_pUser->AllowIMECodeTips && m_nDeskMode != DESK_MODE_HOME && !IsFreeTyping()) {
        if (m_nDeskMode != DESK_MODE_TEST && m_pUser->AllowKeyboardTips) {
            m_keyboard.SetHintText(codes, codeLen);
            UpdateFingerHint();
            m_keyboard.Redraw();
        }
    }
}

void CTypingDeskWnd::UpdateFingerHint()
{
    if (m_nDeskMode != DESK_MODE_TUTORIAL || IsImeLessonWithOwnLayout()) return;
}

void CTypingDeskWnd::SetTypingMenu(BOOL bTyping)
{
    if (!bTyping || m_bTypingMenu) return;
    m_menu.ShowItem(ID_DESK_STOP, TRUE);
    m_menu.ShowItem(ID_DESK_BACK, FALSE);
    m_menu.SetItemStateById(ID_DESK_BASE_TRAIN, 0);
    m_menu.SetItemStateById(ID_DESK_COMPREHENSIVE, 0);
    m_menu.SetItemStateById(ID_DESK_NEXT_LESSON, 0);
    m_bTypingMenu = TRUE;
    RedrawMenu();
}

void CTypingDeskWnd::UpdateSpeedMeter()
{
    if (m_nDeskMode == DESK_MODE_HOME) return;
}

void CTypingDeskWnd::ApplyMeterSkin(int kind)
{
    if (!m_pContent || !m_pSkin) return;
    UpdateMeterCaption();
    (void)kind;
}

void CTypingDeskWnd::UpdateMeterCaption() {}

void CTypingDeskWnd::ChargeMissDelay(int textPos, DWORD ms)
{
    WCHAR ch = m_pContent->GetCharAt(textPos);
    if (ch == 0) return;
    m_delays.Charge(ch, ms, m_pAction->KeyCount);
}

void CTypingDeskWnd::OnGameOver() { EndExercise(END_GAME_OVER); }
