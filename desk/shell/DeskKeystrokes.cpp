// One typed character: the Esc questions, resuming a paused exercise, the content's own code input,
// judging, hints, key delays and the start stamp; and the live figures.
#include "TypingDeskWnd.h"
#include "DeskModalScope.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include "../content/TypingContent.h"

int CTypingDeskWnd::Ask(int id, UINT style) { return Message(id, nullptr, this, style); }

int CTypingDeskWnd::Message(int id, const char* arg, CWnd* owner, UINT style)
{
    CDeskModalScope modal(*this);
    return arg ? m_pStrings->MessageByIdArg(id, arg, owner, style, FALSE) : m_pStrings->MessageById(id, owner, style, FALSE);
}

LRESULT CTypingDeskWnd::OnTypingChar(UINT code, UINT repeat, UINT flags)
{
    (void)repeat;
    (void)flags;
    // A keystroke that arrives while a window of the desk's own is open (a question asked from
    // inside an earlier keystroke) is not judged behind it.
    // Nor is a keystroke that comes after the exercise has ended, before its results show.
    if (m_nModalDepth > 0 || m_bResultsPending || !m_pContent) return 1;

    // 1.
    CGameWnd* game = m_viewHost.GetViewId() == VIEW_BOARD ? nullptr : m_viewHost.GetCurrentGame();
    const int type = m_pContent->GetContentType();
    // 2, 3.
    if (code == 27) {
        {
            // An answer that ends the exercise leaves it standing still; a limit reached while
            // the question was open ends it after the answer has been acted on.
            CDeskModalScope modal(*this);
            if (m_nDeskMode != DESK_MODE_HOME) {
                if (Ask(157, MB_YESNO) == IDYES && m_nDeskMode != DESK_MODE_HOME && !modal.QuitHeld()) OnDeskStop();
            } else if (Ask(158, MB_YESNO) == IDYES && m_pParentFrame) {
                m_pParentFrame->PostMessage(WM_COMMAND, ID_DESK_QUIT, 0);
            }
        }
        WriteTestState();
        return 1;
    }
    if (m_nDeskMode == DESK_MODE_HOME) return 1;
    // 4. The first keystroke starts a waiting exercise; typing ends a pause.
    if (ClockRunning() && ClockPaused()) PauseExercise(FALSE);
    // 5.
    if (code == 8 && game) return 1;

    // 6. The key as a UTF-16 character.
    char bytes[2] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF)};
    WCHAR units[2] = {0, 0};
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, bytes[1] ? 2 : 1, units, 2);
    WCHAR key = n > 0 ? units[0] : static_cast<WCHAR>(code & 0xFF);

    // 7. The content's own code input takes code letters without judging them.
    char remaining[CODE_LETTERS_ROOM] = "";
    if (m_pContent->TypeImeCode(&key, remaining) == TYPE_COMPOSING) {
        int len = static_cast<int>(strnlen(remaining, sizeof remaining));
        if (len > 0) m_keyboard.SetHintText(remaining, len);
        UpdateFingerHint();
        m_keyboard.Redraw();
        WriteTestState();
        return 1;
    }

    // 8. Judging.
    const BOOL byPosition = game && !GameIsStrictOrder(game);
    WCHAR expected = 0;
    int newPos = 0, result = TYPE_CONTINUE;
    if (game) {
        int textPos = 0;
        if (!m_viewHost.MapGameKey(key, &textPos)) return 1;
        if (byPosition) result = m_pContent->TypeAtPosition(textPos, &newPos);
    }
    if (!byPosition) result = m_pContent->TypeKey(key, &expected, &newPos);

    // 9.
    if (result == TYPE_COMPLETE) {
        EndExercise(END_ALL_TYPED);
        return 1;
    }
    // 10.
    if (!game) GetAppServices().PlayUiSound(UISOUND_STRIKE);
    if (!byPosition) {
        // The board shows the keystroke first, then the hints follow. In free typing the board
        // lays out what has been typed; every typed character is shown, the last one too.
        if (type == CONTENT_FREE_TYPING && m_viewHost.GetViewId() == VIEW_BOARD) m_viewHost.Board().BuildPageTable(0);
        m_viewHost.SetTypedPos(newPos);
        // On the screen before anything else the key changes.
        if (m_viewHost.GetViewId() == VIEW_BOARD) ::UpdateWindow(m_viewHost.Board().m_hWnd);
        if (m_bTimeKeys) QueryPerformanceCounter(&m_boardShown);
        if (!ShowNextKey(FALSE)) ShowKeyPrompt(FALSE);
        if (RecordKeyDelay(key, expected)) m_meter.Wink();
    } else {
        m_meter.Wink();
    }
    if (newPos == 1 && m_pAction->StartTime.wYear == 0) {
        GetLocalTime(&m_pAction->StartTime);
        SetTypingMenu(TRUE);
        if (m_nDeskMode == DESK_MODE_TUTORIAL && !IsImeLessonWithOwnLayout()) m_finger.Redraw();
    }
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
    if (m_pContent->IsEnglish() || !m_pUser->AllowIMECodeTips) {
        CString typed;
        typed.Format("%d", m_pContent->GetTypedCount());
        m_meter.SetValueText(typed);
    } else if (count == 1) {
        m_meter.SetValueText("");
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
    if (codeLen < 0) codeLen = 0;
    codes[codeLen < CODETIP_CODES_ROOM ? codeLen : CODETIP_CODES_ROOM - 1] = 0;
    m_strCodeTip = CString(codes, static_cast<int>(strlen(codes)));
    if (m_pUser->AllowIMECodeTips && m_nDeskMode != DESK_MODE_HOME && !IsFreeTyping()) {
        m_meter.SetValueText(m_strCodeTip);
        if (m_nDeskMode != DESK_MODE_TEST && m_pUser->AllowKeyboardTips) {
            m_keyboard.SetHintText(codes, codeLen);
            UpdateFingerHint();
            m_keyboard.Redraw();
        }
    } else {
        CString typed;
        typed.Format("%d", m_pContent->GetTypedCount());
        m_meter.SetValueText(typed);
    }
}

void CTypingDeskWnd::UpdateFingerHint()
{
    if (m_nDeskMode != DESK_MODE_TUTORIAL || IsImeLessonWithOwnLayout()) return;
    int left = -1, right = -1;
    FingersForKey(m_keyboard.GetNextHintKey(), &left, &right);
    m_finger.SetFingers(left, right);
    m_finger.Redraw();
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
    if (m_nDeskMode == DESK_MODE_HOME || !m_pContent) return;
    MeterValues v{};
    if (m_pContent->IsEnglish()) {
        v.passSpeed = static_cast<int>(m_pUser->Single_Pass);
        v.fullMarkSpeed = static_cast<int>(m_pUser->Single_Fullmark);
        v.wordsFlag = m_pUser->SpeedUnit_WPM;
    } else {
        v.passSpeed = static_cast<int>(m_pUser->IME_Pass);
        v.fullMarkSpeed = static_cast<int>(m_pUser->IME_Fullmark);
        v.wordsFlag = 0;
    }
    v.typed = m_pContent->GetTypedCount();
    v.correct = IsFreeTyping() ? v.typed : m_pContent->GetCorrectCount();
    v.elapsedMs = static_cast<int>(m_timer.GetElapsedMs());
    m_meter.SetValues(v);
    if (m_nDeskMode == DESK_MODE_GAME) {
        CString typed;
        typed.Format("%ld", static_cast<long>(m_pContent->GetTypedCount()));
        m_meter.SetValueText(typed);
    }
}

void CTypingDeskWnd::ApplyMeterSkin(int kind)
{
    if (!m_pContent || !m_pSkin) return;
    UpdateMeterCaption();
    const TypingInfoLayout& layout = kind == 0 ? m_pSkin->m_infoTutor : m_pSkin->m_infoTest;
    m_meter.SetSkin(&layout);
    const int offset = KeyboardRaise();
    m_meter.CaptureBackground(m_backDC, offset);
    m_meter.MoveWindow(layout.nStartX, layout.nStartY - offset, layout.nCodeTipsX + layout.nCodeTipsWidth, 20, TRUE);
}

void CTypingDeskWnd::UpdateMeterCaption()
{
    CString caption = String(161);
    if (m_nDeskMode != DESK_MODE_GAME && m_pUser->AllowIMECodeTips && m_pContent && !m_pContent->IsEnglish()) {
        caption = !m_pContent->m_strContentName.IsEmpty() ? m_pContent->m_strContentName
                                                           : m_pContent->m_strCodeTableName;
        if (caption.IsEmpty()) caption = String(145);
    }
    m_meter.SetCaption(caption);
}

void CTypingDeskWnd::ChargeMissDelay(int textPos, DWORD ms)
{
    WCHAR ch = m_pContent->GetCharAt(textPos);
    if (ch == 0) return;
    m_delays.Charge(ch, ms, m_pAction->KeyCount);
}

void CTypingDeskWnd::OnGameOver() { EndExercise(END_GAME_OVER); }
