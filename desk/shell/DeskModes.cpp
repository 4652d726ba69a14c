// The exercise modes: entering each, starting each kind of exercise from its content, and the
// commands that move between exercises.
#include "TypingDeskWnd.h"
#include "../../app/AppServices.h"
#include "../../skin/TypingAspect.h"
#include "../content/TypingContent.h"
#include "MainFrame.h"
#include "../../framework/WaitCursor.h"
#include <cstring>

namespace {
const int kHomeItems[] = {ID_DESK_GAME, ID_DESK_TUTORIAL, ID_DESK_EXAMINE, ID_DESK_REVIEW, ID_DESK_CONFIGURATION,
                          ID_DESK_STATISTIC, ID_DESK_HOMEPAGE, ID_DESK_QUIT};
// Both ShowModeItems and EnterDeskMode hide the items of this list before showing their own. An
// item left out of it would stay visible when the mode changes.
const int kAllItems[] = {ID_DESK_TUTORIAL, ID_DESK_EXAMINE, ID_DESK_GAME, ID_DESK_GAME_SETTINGS, ID_DESK_REVIEW,
                         ID_DESK_STATISTIC, ID_DESK_CONFIGURATION, ID_DESK_HOMEPAGE, ID_DESK_QUIT,
                         ID_DESK_BASE_TRAIN, ID_DESK_COMPREHENSIVE, ID_DESK_NEXT_LESSON, ID_DESK_STOP,
                         ID_DESK_BACK, ID_DESK_TUTORIAL_CONFIG, ID_DESK_TEST_CONFIG, ID_DESK_REVIEW_CONFIG};

// A generate size from user.dat, brought into the range a text can hold; the user record keeps it so.
void ClampGenerateSize(DWORD& size)
{
    // StartTutorial and StartTest replace a size of 0 with 2048 before they call this, so 0 does
    // not end up as 20 there.
    if (size < 20) size = 20;
    if (size > CONTENT_MAX_CHARS) size = CONTENT_MAX_CHARS;
}
}  // namespace

// FALSE without content as well, so callers need no check of their own.
BOOL CTypingDeskWnd::IsFreeTyping() const
{
    return m_pContent && m_pContent->GetContentType() == CONTENT_FREE_TYPING;
}

// Hides everything first, then shows the mode's set. A tutorial offers the other kind of training:
// base shows Comprehensive and the reverse. Stop appears here for games alone; in the other modes
// SetTypingMenu brings it in at the first keystroke.
void CTypingDeskWnd::ShowModeItems(int mode, BOOL bBase)
{
    for (int id : kAllItems) m_menu.ShowItem(id, FALSE);
    switch (mode) {
    case DESK_MODE_TUTORIAL:
        m_menu.ShowItem(bBase ? ID_DESK_COMPREHENSIVE : ID_DESK_BASE_TRAIN, TRUE);
        m_menu.ShowItem(ID_DESK_TUTORIAL_CONFIG, TRUE);
        m_menu.ShowItem(ID_DESK_NEXT_LESSON, TRUE);
        m_menu.ShowItem(ID_DESK_BACK, TRUE);
        break;
    case DESK_MODE_TEST:
        m_menu.ShowItem(ID_DESK_TEST_CONFIG, TRUE);
        m_menu.ShowItem(ID_DESK_BACK, TRUE);
        break;
    case DESK_MODE_REVIEW:
        m_menu.ShowItem(ID_DESK_REVIEW_CONFIG, TRUE);
        m_menu.ShowItem(ID_DESK_BACK, TRUE);
        break;
    case DESK_MODE_GAME:
        m_menu.ShowItem(ID_DESK_GAME_SETTINGS, TRUE);
        m_menu.ShowItem(ID_DESK_STOP, TRUE);
        break;
    }
}

// Minutes allowed for the mode, 0 meaning no limit. A lesson's own time goes before the user's
// tutorial time. A stored 0 for tutorial, test or review is replaced in the user record itself, by
// 3, 12 and 3, while for a game 0 stays and means untimed.
int CTypingDeskWnd::ClockLimitMinutes(int mode)
{
    switch (mode) {
    case DESK_MODE_TUTORIAL: {
        int lesson = m_pContent ? m_pContent->GetLessonTime() : 0;
        if (lesson > 0) return lesson;
        if (m_pUser->Train_Time == 0) m_pUser->Train_Time = 3;
        return m_pUser->Train_Time;
    }
    case DESK_MODE_TEST:
        if (m_pUser->Test_Time == 0) m_pUser->Test_Time = 12;
        return m_pUser->Test_Time;
    case DESK_MODE_REVIEW:
        if (m_pUser->Review_Duration == 0) m_pUser->Review_Duration = 3;
        return m_pUser->Review_Duration;
    case DESK_MODE_GAME:
        return m_pUser->Game_Timing > 0 ? m_pUser->Game_Timing : 0;
    }
    return 0;
}

// ClockStart takes seconds: a test of 12 minutes passes 720, an untimed game passes -1 with the
// limit turned off.
void CTypingDeskWnd::SetupClock(int mode)
{
    int minutes = ClockLimitMinutes(mode);
    ClockStop();
    if (mode == DESK_MODE_GAME) ClockStart(FALSE, minutes > 0, minutes > 0 ? minutes * 60 : -1);
    else ClockStart(TRUE, TRUE, minutes * 60);
}

// The common path into all four exercise modes. The caller has loaded the text already, because
// the content's type and lesson decide the view, the numeric pad and the menu; the text goes to
// the view afterwards. With bNewView FALSE the view and its font stay as they are. bBase matters
// to tutorials and bNumericPad to reviews.
void CTypingDeskWnd::EnterExerciseMode(int mode, BOOL bNewView, BOOL bBase, BOOL bNumericPad)
{
    const BOOL tutorial = mode == DESK_MODE_TUTORIAL;
    // 1, 2. The mode, the clock out of sight while the background is made again.
    m_nDeskMode = mode;
    // A modal scope opened before this sees the new number when it closes and does not put its old
    // pause state on the new exercise.
    ++m_nExerciseSerial;
    // Windows locks one window at a time, and it stays locked until the call with nullptr near the
    // end, so nothing in between may return early.
    if (tutorial) ::LockWindowUpdate(m_hWnd);
    m_timer.ShowWindow(SW_HIDE);
    ComposeBackground();
    // 3. The finger hint paints into the composed picture.
    if (tutorial && m_pSkin) m_finger.Attach(&m_composeDC, nullptr, this, m_pSkin->m_rcFingerLeft, m_pSkin->m_rcFingerRight);
    // 4. The numeric pad.
    if (tutorial && m_pContent) m_keyboard.SetNumericPad(m_pContent->m_kbFile.GetLessonNumericPad(m_pUser->Train_Lesson));
    else if (mode == DESK_MODE_GAME && m_pContent) m_keyboard.SetNumericPad(m_pContent->m_kbFile.GetLessonNumericPad(m_nGameLesson));
    else if (mode == DESK_MODE_REVIEW) m_keyboard.SetNumericPad(bNumericPad);
    // 5. The panels.
    LayoutChildren(TRUE);
    // 6. The view and the mode's menu items.
    if (bNewView) {
        int view = VIEW_BOARD;
        switch (mode) {
        case DESK_MODE_TUTORIAL: view = m_pUser->Train_ViewID; break;
        // Free typing has no text to show beforehand: the board lays out what has been typed, so
        // it is used whatever view the user saved.
        case DESK_MODE_TEST: view = IsFreeTyping() ? static_cast<int>(VIEW_BOARD) : m_pUser->Test_ViewID; break;
        case DESK_MODE_REVIEW: view = m_pUser->Review_ViewID; break;
        case DESK_MODE_GAME: view = m_nGameView; break;
        }
        m_viewHost.SelectView(view);
        // Acts on the view host's current game, so it has to come after SelectView.
        if (mode == DESK_MODE_GAME) SetGameWordMode();
        m_viewHost.ResizeGame();
        CString face;
        // Tests keep the user's font even when the content names one.
        BOOL named = mode != DESK_MODE_TEST && m_pContent && m_pContent->GetContentFontName(face);
        m_viewHost.ApplyViewSettings(m_pUser, named ? face.GetString() : nullptr);
        if (named) m_bContentFont = TRUE;
        // SW_SHOWNA shows the window without activating it.
        if (!m_viewHost.IsWindowVisible()) m_viewHost.ShowWindow(SW_SHOWNA);
        ShowModeItems(mode, bBase);
        if (tutorial) m_keyboard.SetAdvancedView(m_pUser->Keyboard_AdvanceView);
    }
    // 7. Base or comprehensive training.
    if (tutorial) {
        // Needed besides ShowModeItems, which runs for a new view alone: the base and
        // comprehensive commands switch with bNewView FALSE.
        m_menu.ShowItem(ID_DESK_BASE_TRAIN, !bBase);
        m_menu.ShowItem(ID_DESK_COMPREHENSIVE, bBase);
    }
    // 8. Only tutorials show the keyboard.
    if (!tutorial && m_keyboard.IsWindow()) m_keyboard.ShowWindow(SW_HIDE);
    // 9. The speed meter.
    ApplyMeterSkin(MeterKind());
    m_meter.ShowWindow(SW_SHOWNA);
    // 10. The menu waits for typing; a game is typing from the start.
    if (mode == DESK_MODE_GAME) {
        // Makes SetTypingMenu return at once, so the first keystroke does not change the game's
        // menu.
        m_bTypingMenu = TRUE;
    } else {
        // Lets the first keystroke swap Back for Stop through SetTypingMenu; the next two lines
        // undo the swap an earlier exercise may have left.
        m_bTypingMenu = FALSE;
        m_menu.ShowItem(ID_DESK_STOP, FALSE);
        m_menu.ShowItem(ID_DESK_BACK, TRUE);
    }
    // 11. The clock shows the exercise time.
    m_timer.SetLedMode(TRUE);
    // 12. What a tutorial can move to.
    if (tutorial) {
        int type = m_pContent ? m_pContent->GetContentType() : CONTENT_NONE;
        // SetTypingMenu disabled these three items when typing began, so each tutorial start sets
        // them again. An index of 0 means there is no next lesson; the kind of training now
        // running is the one that cannot be chosen.
        m_menu.SetItemStateById(ID_DESK_NEXT_LESSON,
                                m_pContent && m_pContent->GetNextLessonIndex() != 0 ? DWORD(DMI_ENABLED) : 0u);
        m_menu.SetItemStateById(ID_DESK_COMPREHENSIVE,
                                type != CONTENT_KB_COMPREHENSIVE && type != CONTENT_IME_COMPREHENSIVE ? DWORD(DMI_ENABLED) : 0u);
        m_menu.SetItemStateById(ID_DESK_BASE_TRAIN,
                                type != CONTENT_KB_LESSON && type != CONTENT_IME_LESSON ? DWORD(DMI_ENABLED) : 0u);
    }
    // 13. The menu.
    ChangeHoverItem(nullptr);
    // Showing and enabling items changes their state alone; this puts it on the screen.
    RedrawMenu();
    // 14. The clock's limit.
    SetupClock(mode);
    // 15. The game's settings, and a new start of the game.
    CGameWnd* game = m_viewHost.GetCurrentGame();
    // A game used as a tutorial's view gets just the sound setting; speed, density and auto-adjust
    // are applied in game mode.
    if (game && (mode == DESK_MODE_GAME || tutorial)) ApplyGameSettings(game, mode == DESK_MODE_GAME);
    m_viewHost.RestartGame();
    // 16. The lesson's tips.
    CString tips;
    if (m_pContent) m_pContent->GetLessonTips(tips);
    m_strHint = tips;
    SetHintText(m_strHint);
    // 17. The clock again, the input-method windows, the keyboard.
    if (tutorial) ::LockWindowUpdate(nullptr);
    m_timer.ShowWindow(SW_SHOWNA);
    // The cast gives null when the parent is another kind of window, and the step is skipped.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->SyncImeWindows();
    if (tutorial) {
        m_keyboard.RedrawFloating();
        m_keyboard.Redraw();
    }
    Invalidate(FALSE);
}

void CTypingDeskWnd::EnterTutorialMode(BOOL bNewView, BOOL bBase)
{
    EnterExerciseMode(DESK_MODE_TUTORIAL, bNewView, bBase, FALSE);
}

void CTypingDeskWnd::EnterTestMode(BOOL bNewView) { EnterExerciseMode(DESK_MODE_TEST, bNewView, FALSE, FALSE); }

void CTypingDeskWnd::EnterReviewMode(BOOL bNewView, BOOL bNumericPad)
{
    EnterExerciseMode(DESK_MODE_REVIEW, bNewView, FALSE, bNumericPad);
}

void CTypingDeskWnd::EnterGameMode(BOOL bNewView) { EnterExerciseMode(DESK_MODE_GAME, bNewView, FALSE, FALSE); }

// The way home from any exercise, with no result recorded; at home already it does nothing. The
// mode changes before the background is composed and the children are laid out, so those steps see
// the home state.
void CTypingDeskWnd::EnterDeskMode()
{
    if (m_nDeskMode == DESK_MODE_HOME) return;
    // 1. A game shown as the view must not go on ticking hidden at home.
    m_music.Stop();
    m_viewHost.StopGame();
    // As on entering an exercise, this keeps an open modal scope from resuming what has ended.
    ++m_nExerciseSerial;
    ::LockWindowUpdate(m_hWnd);
    m_strMeterCaption.Empty();
    m_bContentFont = FALSE;
    // 2.
    for (int id : kAllItems) m_menu.ShowItem(id, FALSE);
    for (int id : kHomeItems) m_menu.ShowItem(id, TRUE);
    // 3.
    if (m_keyboard.IsWindow() && m_keyboard.IsWindowVisible()) m_keyboard.ShowWindow(SW_HIDE);
    m_viewHost.ShowWindow(SW_HIDE);
    m_meter.ShowWindow(SW_HIDE);
    m_timer.ShowWindow(SW_HIDE);
    m_timer.SetLedMode(FALSE);
    ClockStop();
    m_nDeskMode = DESK_MODE_HOME;
    ChangeHoverItem(nullptr);
    // 4.
    m_keyboard.SetHintText("", 0);
    // 5.
    ComposeBackground();
    RedrawMenu();
    m_meter.SetValueText("");
    // Takes the ended exercise's text and typed buffer away from the hidden view.
    m_viewHost.SetContent(nullptr, 0, nullptr, 0);
    LayoutChildren(TRUE);
    m_timer.ShowWindow(SW_SHOWNA);
    ::LockWindowUpdate(nullptr);
    // 6.
    ShowTipOfTheDay();
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->HideImeBar();
    PlayDeskMusic();
    Invalidate(FALSE);
    WriteTestState();
}

// Loads the user's layout by name, so that "Mine" reads KBLayout\Mine.kbl under the program
// folder, and builds the default one when no name is set or the file fails to load. Without key
// caps it does nothing.
void CTypingDeskWnd::RestoreUserLayout()
{
    if (!m_keyboard.HasKeyCaps()) return;
    CString name = UserString(m_pUser->Keyboard_LayoutFile, sizeof m_pUser->Keyboard_LayoutFile);
    if (name.IsEmpty()) {
        m_keyboard.BuildDefaultLayout();
        return;
    }
    CString path;
    path.Format("%sKBLayout\\%s.kbl", GetAppServices().m_szAppFolder, name.GetString());
    if (!m_keyboard.LoadLayout(path)) m_keyboard.BuildDefaultLayout();
}

// Copies the user's rules into the content, so a later change in the user record has no effect
// there until this runs again.
void CTypingDeskWnd::ApplyTypingRules()
{
    m_pContent->m_bAllowBackspace = m_pUser->AllowBackspace;
    m_pContent->m_bAllowErrorKey = m_pUser->AllowErrorKey;
    m_pContent->m_bCodeTips = m_pUser->AllowIMECodeTips;
    if (!m_pUser->AllowIMECodeTips) m_meter.SetValueText("");
    // With no earlier stroke, RecordKeyDelay charges nothing to the first key, so the time before
    // typing starts does not count.
    m_dwLastStroke = 0;
}

// The three differ only in the generate size they default.
void CTypingDeskWnd::ApplyTutorialOptions()
{
    if (m_pUser->Train_GenerateSize == 0) m_pUser->Train_GenerateSize = 2048;
    ApplyTypingRules();
}

void CTypingDeskWnd::ApplyTestOptions()
{
    if (m_pUser->Data_GenerateSize == 0) m_pUser->Data_GenerateSize = 2048;
    ApplyTypingRules();
}

void CTypingDeskWnd::ApplyReviewOptions()
{
    if (m_pUser->Review_GenerateSize == 0) m_pUser->Review_GenerateSize = 2048;
    ApplyTypingRules();
}

// The caller must have checked m_pContent. On FALSE the user has already been told why, so the
// caller just returns.
BOOL CTypingDeskWnd::OpenLessonSet(const CString& file, BOOL& keyboardSet, CString& layoutPath)
{
    keyboardSet = FALSE;
    if (!m_pContent->OpenLessonFile(file, &keyboardSet, layoutPath)) {
        Message(51018, file, this);
        return FALSE;
    }
    if (keyboardSet) {
        KbTrainHeader header{};
        m_pContent->m_kbFile.GetHeader(&header);
        // A set made for another keyboard layout type than the one loaded is refused, except for
        // TrainType 2, which skips the comparison.
        if (header.TrainType != 2 &&
            static_cast<DWORD>(header.KeyboardLayoutType) != m_keyboard.Layout().Header.KeyboardLayoutType) {
            Message(51039, file, this);
            return FALSE;
        }
    }
    return TRUE;
}

// Returns null when the lesson gives no text; the keyboard layout may have changed by then. name
// receives the lesson's name, with its key references expanded for a keyboard set.
WCHAR* CTypingDeskWnd::LoadLessonText(BOOL keyboardSet, const CString& layoutPath, int lesson, int size,
                                      BOOL comprehensive, CString& name)
{
    WCHAR* text = nullptr;
    if (keyboardSet) {
        text = m_pContent->LoadKeyboardLesson(lesson, name, size, comprehensive, FALSE);
        CString expanded;
        if (m_keyboard.ExpandKeyRefs(name, expanded, m_keyboard.IsNumericPad())) name = expanded;
        // An input-method lesson or a review may have loaded a layout of its own; a keyboard
        // lesson goes back to the user's.
        RestoreUserLayout();
    } else {
        if (!layoutPath.IsEmpty()) m_keyboard.LoadLayout(layoutPath);
        text = m_pContent->LoadImeLesson(lesson, name, size, comprehensive);
    }
    return text;
}

// Runs after the mode has been entered: the record, the music and the content all depend on the
// view now shown. It returns TRUE in every case, so callers can end with it.
BOOL CTypingDeskWnd::BeginTyping(const char* file, const char* name, WCHAR* text, BOOL boardLeavesFreeTyping)
{
    // The record is headed once the mode has chosen the view it shows.
    PrepareActionRecord(file, name);
    ChooseMusic();
    // The view lays out as many characters as the content holds, whatever size was asked for.
    m_viewHost.SetContent(text, m_pContent->GetLength(), m_pContent->m_pTyped, 0);
    // An earlier free-typing test may have left the board in that mode. Games pass FALSE and skip
    // this.
    if (boardLeavesFreeTyping && m_viewHost.GetViewId() == VIEW_BOARD) m_viewHost.Board().SetFreeTypingMode(FALSE);
    // ShowNextKey returns FALSE when the next character has no one-byte form; the code tip is then
    // shown instead.
    if (!ShowNextKey(FALSE)) ShowKeyPrompt(FALSE);
    WriteTestState();
    return TRUE;
}

// Opens the lesson set, loads the text, enters the mode and hands the text to the view. Every
// failure returns before EnterTutorialMode, so the desk stays in the mode it was in, though the
// user record and the typing rules may have changed.
BOOL CTypingDeskWnd::StartTutorial(BOOL bNewView, BOOL bBaseOnly, BOOL bShowDescription)
{
    if (!m_pContent) return FALSE;
    CWaitCursor wait;
    BOOL keyboardSet = FALSE;
    CString layoutPath;
    if (!OpenLessonSet(m_strLessonFile, keyboardSet, layoutPath)) return FALSE;
    ApplyTutorialOptions();
    if (m_pUser->Train_Lesson < 0) m_pUser->Train_Lesson = 0;
    ClampGenerateSize(m_pUser->Train_GenerateSize);
    // bBaseOnly wins over both settings, so the base command works even with AlwaysColligateTrain
    // on.
    BOOL comprehensive = !bBaseOnly && (m_pUser->ColligateTrain || m_pUser->AlwaysColligateTrain);

    CString name;
    WCHAR* text = LoadLessonText(keyboardSet, layoutPath, m_pUser->Train_Lesson, m_pUser->Train_GenerateSize,
                                 comprehensive, name);
    m_strMeterCaption.Format("%s: %s", String(142).GetString(), name.GetString());
    if (!text) return FALSE;
    EnterTutorialMode(bNewView, !comprehensive);
    BeginTyping(m_strLessonFile, name, text, TRUE);
    if (bShowDescription) ShowLessonDescription();
    return TRUE;
}

BOOL CTypingDeskWnd::StartGame(BOOL bNewView, BOOL, BOOL bShowDescription)
{
    if (!m_pContent) return FALSE;
    CWaitCursor wait;
    BOOL keyboardSet = FALSE;
    CString layoutPath;
    if (!OpenLessonSet(m_strGameFile, keyboardSet, layoutPath)) return FALSE;
    // Called here for the typing rules; the generate size it may default is not used for a game.
    ApplyTutorialOptions();
    // Games always take the whole group, as much text as the content holds.
    CString name;
    WCHAR* text = LoadLessonText(keyboardSet, layoutPath, m_nGameLesson, 24000, TRUE, name);
    m_strMeterCaption.Format("%s: %s", String(167).GetString(), name.GetString());
    if (!text) return FALSE;
    // The description is read before the game's clock starts.
    if (bShowDescription) ShowLessonDescription();
    EnterGameMode(bNewView);
    return BeginTyping(m_strGameFile, name, text, FALSE);
}

// Does the steps of BeginTyping itself, because free typing needs other arguments for the view and
// the board.
BOOL CTypingDeskWnd::StartTest(BOOL bNewView)
{
    if (m_strTestFile.IsEmpty() || !m_pContent) return FALSE;
    CWaitCursor wait;
    ApplyTestOptions();
    ClampGenerateSize(m_pUser->Data_GenerateSize);
    WCHAR* text = nullptr;
    CString name;
    // The token stands in the place of a file name, so it has to be recognised before anything
    // tries to load it as a file.
    const BOOL free = m_strTestFile.CompareNoCase(kFreeTypingToken) == 0;
    if (free) {
        text = m_pContent->StartFreeTyping(24000);
    } else {
        if (!m_pContent->m_testFile.Load(m_strTestFile)) {
            Message(51033, m_strTestFile, nullptr);
            return FALSE;
        }
        text = m_pContent->LoadTestText(m_pUser->Data_GenerateSize, m_pUser->Data_GenerateType, name);
    }
    if (!text) return FALSE;
    if (free) m_strMeterCaption = String(54016);
    else m_strMeterCaption.Format("%s: %s", String(143).GetString(), name.GetString());
    // EnterExerciseMode asks IsFreeTyping for the view, so the content must have its text, and
    // with it its type, by now.
    EnterTestMode(bNewView);
    ChooseMusic();
    PrepareActionRecord(free ? kFreeTypingToken : m_strTestFile.GetString(), "");
    // Free typing: the capacity of the typed buffer; a text: the characters it was given.
    if (free) m_viewHost.SetContent(text, m_pContent->GetLength(), nullptr, 0);
    else m_viewHost.SetContent(text, m_pContent->GetLength(), m_pContent->m_pTyped, 0);
    // Set both ways, so a text test after free typing turns the board's mode off again.
    if (m_viewHost.GetViewId() == VIEW_BOARD) m_viewHost.Board().SetFreeTypingMode(free);
    ShowKeyPrompt(FALSE);
    WriteTestState();
    return TRUE;
}

BOOL CTypingDeskWnd::StartReview(BOOL bNewView)
{
    if (!m_pContent) return FALSE;
    CWaitCursor wait;
    CString file, codeName;
    // The previous exercise's file and code name are used when the source is 0 and that exercise
    // was an input-method one. In other cases both stay empty and go on as null.
    if (m_nReviewSource == 0 &&
        (m_prevAction->ContentType == CONTENT_IME_LESSON || m_prevAction->ContentType == CONTENT_IME_COMPREHENSIVE)) {
        file = UserString(m_prevAction->FileName, sizeof m_prevAction->FileName);
        codeName = UserString(m_prevAction->CodeName, sizeof m_prevAction->CodeName);
    }
    CString layoutPath;
    WCHAR* text = m_pContent->LoadRandomText(m_strReviewChars, 1024, file.IsEmpty() ? nullptr : file.GetString(),
                                             layoutPath, codeName.IsEmpty() ? nullptr : codeName.GetString(),
                                             m_pUser->GenerateByDictionary & 0xFF);
    // Nothing of the running mode has changed yet, so a failed start leaves the desk as it was.
    if (!text) {
        Message(51036, nullptr, this);
        return FALSE;
    }
    if (!layoutPath.IsEmpty()) m_keyboard.LoadLayout(layoutPath);
    else RestoreUserLayout();
    ApplyReviewOptions();
    m_strMeterCaption = String(144);
    EnterReviewMode(bNewView, FALSE);
    return BeginTyping(file, "", text, TRUE);
}

// Each mode has its own end reason, with review and game sharing one. At home no case matches and
// nothing happens.
void CTypingDeskWnd::OnDeskStop()
{
    switch (m_nDeskMode) {
    case DESK_MODE_TUTORIAL: EndExercise(END_STOP_TUTORIAL); break;
    case DESK_MODE_TEST: EndExercise(END_STOP_TEST); break;
    case DESK_MODE_REVIEW:
    case DESK_MODE_GAME: EndExercise(END_STOP_REVIEW_GAME); break;
    }
}

// Leaves without EndExercise. EnterDeskMode stops music and game too, but returns early at home,
// so the two calls here also work there.
void CTypingDeskWnd::OnDeskBack()
{
    m_music.Stop();
    m_viewHost.StopGame();
    EnterDeskMode();
}

void CTypingDeskWnd::OnDeskNextLesson()
{
    m_pUser->ColligateTrain = 0;
    // Read before StartTutorial opens the lesson file again. The new number stays in the user
    // record, so the next tutorial starts from it. The menu item is enabled just when this index
    // is not 0.
    m_pUser->Train_Lesson = m_pContent->GetNextLessonIndex();
    StartTutorial(FALSE, FALSE, FALSE);
}

void CTypingDeskWnd::OnDeskBaseTrain()
{
    // Clearing the setting makes the choice last beyond this start; the TRUE below forces base
    // training for this one.
    m_pUser->ColligateTrain = 0;
    StartTutorial(FALSE, TRUE, FALSE);
}

void CTypingDeskWnd::OnDeskComprehensive()
{
    m_pUser->ColligateTrain = 1;
    StartTutorial(FALSE, FALSE, FALSE);
}

void CTypingDeskWnd::ChooseLessonAtStartup()
{
    // Goes through the same command as the menu item, so both ways in behave alike.
    if (m_pUser && m_pUser->ChoiceLessonAtStartup) OnDeskCommand(ID_DESK_TUTORIAL);
}
