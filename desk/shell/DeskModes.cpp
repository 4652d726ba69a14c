// The exercise modes: entering each, starting each kind of exercise from its content, and the
// commands that move between exercises.
#include "TypingDeskWnd.h"
#include "../../app/TypingApp.h"
#include "../../skin/TypingAspect.h"
#include "../TypingContent.h"
#include "MainFrame.h"
#include <cstring>

namespace {
// Keeps the wait cursor up while a start runs.
class WaitCursor {
public:
    WaitCursor() : m_old(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_old); }
private:
    HCURSOR m_old;
};

const int kHomeItems[] = {ID_DESK_GAME, ID_DESK_TUTORIAL, ID_DESK_EXAMINE, ID_DESK_REVIEW, ID_DESK_CONFIGURATION,
                          ID_DESK_STATISTIC, ID_DESK_HOMEPAGE, ID_DESK_QUIT};
const int kAllItems[] = {ID_DESK_TUTORIAL, ID_DESK_EXAMINE, ID_DESK_GAME, ID_DESK_GAME_SETTINGS, ID_DESK_REVIEW,
                         ID_DESK_STATISTIC, ID_DESK_CONFIGURATION, ID_DESK_HOMEPAGE, ID_DESK_QUIT,
                         ID_DESK_BASE_TRAIN, ID_DESK_COMPREHENSIVE, ID_DESK_NEXT_LESSON, ID_DESK_STOP,
                         ID_DESK_BACK, ID_DESK_TUTORIAL_CONFIG, ID_DESK_TEST_CONFIG, ID_DESK_REVIEW_CONFIG};
}  // namespace

BOOL CTypingDeskWnd::IsFreeTyping() const
{
    return m_pContent && m_pContent->GetContentType() == CONTENT_FREE_TYPING;
}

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

void CTypingDeskWnd::SetupClock(int mode)
{
    int minutes = ClockLimitMinutes(mode);
    ClockStop();
    if (mode == DESK_MODE_GAME) ClockStart(FALSE, minutes > 0, minutes > 0 ? minutes * 60 : -1);
    else ClockStart(TRUE, TRUE, minutes * 60);
}

void CTypingDeskWnd::EnterTutorialMode(BOOL bNewView, BOOL bBase)
{
    ::LockWindowUpdate(m_hWnd);
    m_nDeskMode = DESK_MODE_TUTORIAL;
    ComposeBackground();
    if (m_pContent) m_keyboard.SetNumericPad(m_pContent->m_kbFile.GetLessonNumericPad(m_pUser->Train_Lesson));
    LayoutChildren(TRUE);
    if (bNewView) {
        ShowModeItems(DESK_MODE_TUTORIAL, bBase);
        m_keyboard.SetAdvancedView(m_pUser->Keyboard_AdvanceView);
    }
    m_menu.ShowItem(ID_DESK_BASE_TRAIN, !bBase);
    m_menu.ShowItem(ID_DESK_COMPREHENSIVE, bBase);
    ApplyMeterSkin(0);
    m_bTypingMenu = FALSE;
    m_menu.ShowItem(ID_DESK_STOP, FALSE);
    m_menu.ShowItem(ID_DESK_BACK, TRUE);
    int type = m_pContent ? m_pContent->GetContentType() : CONTENT_NONE;
    m_menu.SetItemStateById(ID_DESK_NEXT_LESSON, m_pContent && m_pContent->GetNextLessonIndex() != 0 ? DMI_ENABLED : 0);
    m_menu.SetItemStateById(ID_DESK_COMPREHENSIVE,
                            type != CONTENT_KB_COMPREHENSIVE && type != CONTENT_IME_COMPREHENSIVE ? DMI_ENABLED : 0);
    m_menu.SetItemStateById(ID_DESK_BASE_TRAIN, type != CONTENT_KB_LESSON && type != CONTENT_IME_LESSON ? DMI_ENABLED : 0);
    ChangeHoverItem(nullptr);
    RedrawMenu();
    SetupClock(DESK_MODE_TUTORIAL);
    CString tips;
    if (m_pContent) m_pContent->GetLessonTips(tips);
    m_strHint = tips;
    SetHintText(m_strHint);
    ::LockWindowUpdate(nullptr);
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->SyncImeWindows();
    m_keyboard.Redraw();
    Invalidate(FALSE);
}

void CTypingDeskWnd::EnterTestMode(BOOL bNewView)
{
    m_nDeskMode = DESK_MODE_TEST;
    ComposeBackground();
    LayoutChildren(TRUE);
    if (bNewView) ShowModeItems(DESK_MODE_TEST, FALSE);
    if (m_keyboard.IsWindow()) m_keyboard.ShowWindow(SW_HIDE);
    ApplyMeterSkin(1);
    m_bTypingMenu = FALSE;
    m_menu.ShowItem(ID_DESK_STOP, FALSE);
    m_menu.ShowItem(ID_DESK_BACK, TRUE);
    ChangeHoverItem(nullptr);
    RedrawMenu();
    SetupClock(DESK_MODE_TEST);
    CString tips;
    if (m_pContent) m_pContent->GetLessonTips(tips);
    m_strHint = tips;
    SetHintText(m_strHint);
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->SyncImeWindows();
    Invalidate(FALSE);
}

void CTypingDeskWnd::EnterReviewMode(BOOL bNewView, BOOL bNumericPad)
{
    m_nDeskMode = DESK_MODE_REVIEW;
    ComposeBackground();
    m_keyboard.SetNumericPad(bNumericPad);
    LayoutChildren(TRUE);
    if (bNewView) ShowModeItems(DESK_MODE_REVIEW, FALSE);
    if (m_keyboard.IsWindow()) m_keyboard.ShowWindow(SW_HIDE);
    ApplyMeterSkin(2);
    m_bTypingMenu = FALSE;
    m_menu.ShowItem(ID_DESK_STOP, FALSE);
    m_menu.ShowItem(ID_DESK_BACK, TRUE);
    ChangeHoverItem(nullptr);
    RedrawMenu();
    SetupClock(DESK_MODE_REVIEW);
    CString tips;
    if (m_pContent) m_pContent->GetLessonTips(tips);
    m_strHint = tips;
    SetHintText(m_strHint);
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->SyncImeWindows();
    Invalidate(FALSE);
}

void CTypingDeskWnd::EnterGameMode(BOOL bNewView)
{
    m_nDeskMode = DESK_MODE_GAME;
    ComposeBackground();
    if (m_pContent) m_keyboard.SetNumericPad(m_pContent->m_kbFile.GetLessonNumericPad(m_nGameLesson));
    LayoutChildren(TRUE);
    if (bNewView) ShowModeItems(DESK_MODE_GAME, FALSE);
    if (m_keyboard.IsWindow()) m_keyboard.ShowWindow(SW_HIDE);
    ApplyMeterSkin(2);
    m_bTypingMenu = TRUE;
    ChangeHoverItem(nullptr);
    RedrawMenu();
    SetupClock(DESK_MODE_GAME);
    CString tips;
    if (m_pContent) m_pContent->GetLessonTips(tips);
    m_strHint = tips;
    SetHintText(m_strHint);
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->SyncImeWindows();
    Invalidate(FALSE);
}

void CTypingDeskWnd::EnterDeskMode()
{
    if (m_nDeskMode == DESK_MODE_HOME) return;
    m_music.Stop();
    ::LockWindowUpdate(m_hWnd);
    m_strMeterCaption.Empty();
    m_bContentFont = FALSE;
    for (int id : kAllItems) m_menu.ShowItem(id, FALSE);
    for (int id : kHomeItems) m_menu.ShowItem(id, TRUE);
    if (m_keyboard.IsWindow() && m_keyboard.IsWindowVisible()) m_keyboard.ShowWindow(SW_HIDE);
    ClockStop();
    m_nDeskMode = DESK_MODE_HOME;
    ChangeHoverItem(nullptr);
    m_keyboard.SetHintText("", 0);
    ComposeBackground();
    RedrawMenu();
    LayoutChildren(TRUE);
    ::LockWindowUpdate(nullptr);
    ShowTipOfTheDay();
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pParentFrame)) frame->HideImeBar();
    PlayDeskMusic();
    Invalidate(FALSE);
    WriteTestState();
}

void CTypingDeskWnd::RestoreUserLayout()
{
    CString name = UserString(m_pUser->Keyboard_LayoutFile, sizeof m_pUser->Keyboard_LayoutFile);
    if (name.IsEmpty()) {
        m_keyboard.BuildDefaultLayout();
        return;
    }
    CString path;
    path.Format("%sKBLayout\\%s.kbl", GetTypingApp().m_szAppFolder, name.GetString());
    if (!m_keyboard.LoadLayout(path)) m_keyboard.BuildDefaultLayout();
}

void CTypingDeskWnd::ApplyTutorialOptions()
{
    if (m_pUser->Train_GenerateSize == 0) m_pUser->Train_GenerateSize = 2048;
    m_pContent->m_bAllowBackspace = m_pUser->AllowBackspace;
    m_pContent->m_bAllowErrorKey = m_pUser->AllowErrorKey;
    m_pContent->m_bCodeTips = m_pUser->AllowIMECodeTips;
    m_dwLastStroke = 0;
}

void CTypingDeskWnd::ApplyTestOptions()
{
    if (m_pUser->Data_GenerateSize == 0) m_pUser->Data_GenerateSize = 2048;
    m_pContent->m_bAllowBackspace = m_pUser->AllowBackspace;
    m_pContent->m_bAllowErrorKey = m_pUser->AllowErrorKey;
    m_pContent->m_bCodeTips = m_pUser->AllowIMECodeTips;
    m_dwLastStroke = 0;
}

void CTypingDeskWnd::ApplyReviewOptions()
{
    if (m_pUser->Review_GenerateSize == 0) m_pUser->Review_GenerateSize = 2048;
    m_pContent->m_bAllowBackspace = m_pUser->AllowBackspace;
    m_pContent->m_bAllowErrorKey = m_pUser->AllowErrorKey;
    m_pContent->m_bCodeTips = m_pUser->AllowIMECodeTips;
    m_dwLastStroke = 0;
}

BOOL CTypingDeskWnd::StartTutorial(BOOL bNewView, BOOL bBaseOnly, BOOL bShowDescription)
{
    if (!m_pContent) return FALSE;
    WaitCursor wait;
    BOOL keyboardSet = FALSE;
    CString layoutPath;
    if (!m_pContent->OpenLessonFile(m_strLessonFile, &keyboardSet, layoutPath)) {
        m_pStrings->MessageByIdArg(51018, m_strLessonFile, this, MB_OK, FALSE);
        return FALSE;
    }
    if (keyboardSet) {
        KbTrainHeader header{};
        m_pContent->m_kbFile.GetHeader(&header);
        if (header.TrainType != 2 &&
            static_cast<DWORD>(header.KeyboardLayoutType) != m_keyboard.Layout().Header.KeyboardLayoutType) {
            m_pStrings->MessageByIdArg(51039, m_strLessonFile, this, MB_OK, FALSE);
            return FALSE;
        }
    }
    ApplyTutorialOptions();
    if (m_pUser->Train_Lesson < 0) m_pUser->Train_Lesson = 0;
    if (m_pUser->Train_GenerateSize < 20) m_pUser->Train_GenerateSize = 20;
    if (m_pUser->Train_GenerateSize > 24000) m_pUser->Train_GenerateSize = 24000;
    BOOL comprehensive = !bBaseOnly && (m_pUser->ColligateTrain || m_pUser->AlwaysColligateTrain);

    CString name;
    WCHAR* text = nullptr;
    if (keyboardSet) {
        text = m_pContent->LoadKeyboardLesson(m_pUser->Train_Lesson, name, m_pUser->Train_GenerateSize, comprehensive,
                                              FALSE);
        RestoreUserLayout();
    } else {
        if (!layoutPath.IsEmpty()) m_keyboard.LoadLayout(layoutPath);
        text = m_pContent->LoadImeLesson(m_pUser->Train_Lesson, name, m_pUser->Train_GenerateSize, comprehensive);
    }
    m_strMeterCaption.Format("%s: %s", String(142).GetString(), name.GetString());
    if (!text) return FALSE;

    EnterTutorialMode(bNewView, !comprehensive);
    PrepareActionRecord(m_strLessonFile, name);
    m_music.ClearGamePlaylist();
    if (!GetTypingApp().m_bMute) m_music.PlayRandom();
    ViewGetsText(text, m_pUser->Train_GenerateSize, m_pContent->m_pTyped);
    if (!ShowNextKey(FALSE)) ShowKeyPrompt(FALSE);
    (void)bShowDescription;   // the description dialog comes with the lesson choice
    WriteTestState();
    return TRUE;
}

BOOL CTypingDeskWnd::StartGame(BOOL bNewView, BOOL, BOOL bShowDescription)
{
    // Games need game windows in the view host.
    (void)bNewView;
    (void)bShowDescription;
    return FALSE;
}

BOOL CTypingDeskWnd::StartTest(BOOL bNewView)
{
    if (m_strTestFile.IsEmpty() || !m_pContent) return FALSE;
    WaitCursor wait;
    ApplyTestOptions();
    WCHAR* text = nullptr;
    CString name;
    const BOOL free = m_strTestFile.CompareNoCase(kFreeTypingToken) == 0;
    if (free) {
        text = m_pContent->StartFreeTyping(24000);
    } else {
        if (!m_pContent->m_testFile.Load(m_strTestFile)) {
            m_pStrings->MessageByIdArg(51033, m_strTestFile, nullptr, MB_OK, FALSE);
            return FALSE;
        }
        text = m_pContent->LoadTestText(m_pUser->Data_GenerateSize, m_pUser->Data_GenerateType, name);
    }
    if (!text) return FALSE;
    if (free) m_strMeterCaption = String(54016);
    else m_strMeterCaption.Format("%s: %s", String(143).GetString(), name.GetString());
    EnterTestMode(bNewView);
    m_music.ClearGamePlaylist();
    if (!GetTypingApp().m_bMute) m_music.PlayRandom();
    PrepareActionRecord(free ? kFreeTypingToken : m_strTestFile.GetString(), "");
    if (free) ViewGetsText(text, 24000, nullptr);
    else ViewGetsText(text, m_pUser->Data_GenerateSize, m_pContent->m_pTyped);
    ShowKeyPrompt(FALSE);
    WriteTestState();
    return TRUE;
}

BOOL CTypingDeskWnd::StartReview(BOOL bNewView)
{
    if (!m_pContent) return FALSE;
    WaitCursor wait;
    CString file, codeName;
    if (m_nReviewSource == 0 &&
        (m_prevAction->ContentType == CONTENT_IME_LESSON || m_prevAction->ContentType == CONTENT_IME_COMPREHENSIVE)) {
        file = UserString(m_prevAction->FileName, sizeof m_prevAction->FileName);
        codeName = UserString(m_prevAction->CodeName, sizeof m_prevAction->CodeName);
    }
    CString layoutPath;
    WCHAR* text = m_pContent->LoadRandomText(m_strReviewChars, 1024, file.IsEmpty() ? nullptr : file.GetString(),
                                             layoutPath, codeName.IsEmpty() ? nullptr : codeName.GetString(),
                                             m_pUser->GenerateByDictionary & 0xFF);
    if (!text) {
        m_pStrings->MessageById(51036, this, MB_OK, FALSE);
        return FALSE;
    }
    if (!layoutPath.IsEmpty()) m_keyboard.LoadLayout(layoutPath);
    else RestoreUserLayout();
    ApplyReviewOptions();
    m_strMeterCaption = String(144);
    EnterReviewMode(bNewView, FALSE);
    PrepareActionRecord(file, "");
    m_music.ClearGamePlaylist();
    if (!GetTypingApp().m_bMute) m_music.PlayRandom();
    ViewGetsText(text, 1024, m_pContent->m_pTyped);
    if (!ShowNextKey(FALSE)) ShowKeyPrompt(FALSE);
    WriteTestState();
    return TRUE;
}

void CTypingDeskWnd::ViewGetsText(const WCHAR* text, int length, const WCHAR* typed)
{
    (void)text;
    (void)length;
    (void)typed;
}

void CTypingDeskWnd::OnDeskStop()
{
    switch (m_nDeskMode) {
    case DESK_MODE_TUTORIAL: EndExercise(END_STOP_TUTORIAL); break;
    case DESK_MODE_TEST: EndExercise(END_STOP_TEST); break;
    case DESK_MODE_REVIEW:
    case DESK_MODE_GAME: EndExercise(END_STOP_REVIEW_GAME); break;
    }
}

void CTypingDeskWnd::OnDeskBack()
{
    m_music.Stop();
    EnterDeskMode();
}

void CTypingDeskWnd::OnDeskNextLesson()
{
    m_pUser->ColligateTrain = 0;
    m_pUser->Train_Lesson = m_pContent->GetNextLessonIndex();
    StartTutorial(FALSE, FALSE, FALSE);
}

void CTypingDeskWnd::OnDeskBaseTrain()
{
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
    if (m_pUser && m_pUser->ChoiceLessonAtStartup) OnDeskCommand(ID_DESK_TUTORIAL);
}
