// The real typing desk in this process with a choice service that answers as told: what the
// Tutorial and Examine commands hand their dialogs (anchor, slot, lesson, box, keyboard, view
// host, layout type), inside the desk's modal scope, and what each answer starts or leaves alone;
// the description of a lesson set at its start and the box's answer kept for the user; and the
// user's lesson files checked against the keyboard of the user's layout.
#include "DialogDriver.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "desk/shell/DeskChoiceService.h"
#include "desk/shell/TypingDeskWnd.h"
#include "desk/content/TypingContent.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

CDeskApp g_app;

namespace {
class FakeChoices : public CDeskChoiceService {
public:
    INT_PTR ChooseLesson(CTypingDeskWnd& desk, const LessonChoiceRequest& request, LessonChoiceAnswer& answer) override
    {
        ++lessonCalls;
        lessonAsked = request;
        inModal = desk.InModal();
        answer = lessonAnswer;
        return lessonResult;
    }
    INT_PTR ChooseTestText(CTypingDeskWnd& desk, const TestTextChoiceRequest& request, CString& path) override
    {
        ++textCalls;
        textAsked = request;
        inModal = desk.InModal();
        path = textAnswer;
        return textResult;
    }
    void ShowTutorialDescription(CTypingDeskWnd& desk, const char* text, BOOL& alwaysShow) override
    {
        ++descriptionCalls;
        descriptionText = text;
        alwaysShownIn = alwaysShow;
        inModal = desk.InModal();
        alwaysShow = alwaysAnswer;
    }

    int lessonCalls = 0, textCalls = 0, descriptionCalls = 0;
    LessonChoiceRequest lessonAsked;
    TestTextChoiceRequest textAsked;
    BOOL inModal = FALSE;
    INT_PTR lessonResult = IDOK, textResult = IDOK;
    LessonChoiceAnswer lessonAnswer;
    CString textAnswer, descriptionText;
    BOOL alwaysShownIn = -1, alwaysAnswer = TRUE;
};

class DeskChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = KL_PROGRAM_DIR;
        if (folder.back() != '\\') folder += '\\';
        lstrcpynA(g_app.m_szAppFolder, folder.c_str(), sizeof g_app.m_szAppFolder);
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
        ASSERT_TRUE(CopyFileA((folder + "SysDat\\DefConfig.ini").c_str(), m_dir.file("DefConfig.ini").c_str(), FALSE));
        ASSERT_TRUE(LoadUserDefaults(m_user, m_dir.file("DefConfig.ini").c_str()));
        m_user.UserID = 4;
        m_user.AllowBackgndMusic = m_user.SoundOn = 0;
        m_user.Train_ViewID = m_user.Test_ViewID = m_user.Review_ViewID = VIEW_BOARD;
        g_app.m_pUser = &m_user;
        g_app.m_pAction = &m_action;
        g_app.m_bMute = 1;
        g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
        g_app.m_aspect.LoadDefaults();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "desk", WS_POPUP | WS_CLIPCHILDREN, 40, 30, 800, 572, nullptr, nullptr));
        m_desk.SetServices(&g_app.m_content, &g_app.m_strRes);
        ASSERT_TRUE(m_desk.Create(RECT{0, 0, 800, 572}, &m_host, &g_app.m_aspect));
        m_desk.ShowWindow(SW_SHOW);
        m_desk.SetChoiceService(&m_choices);
    }
    void TearDown() override
    {
        m_desk.DestroyWindow();
        m_host.DestroyWindow();
        g_app.m_pUser = nullptr;
        g_app.m_pAction = nullptr;
    }

    TempDir m_dir;
    UserRecord m_user{};
    ActionRecord m_action{};
    CWnd m_host;
    CTypingDeskWnd m_desk;
    FakeChoices m_choices;
};
}  // namespace

TEST_F(DeskChoices, TutorialPassesTheUsersChoiceAndStartsTheAnswer)
{
    m_user.Tutorial_FileIndex = 3;
    m_user.Train_Lesson = 4;
    m_user.ColligateTrain = 1;
    m_user.AlwaysColligateTrain = 0;
    m_choices.lessonAnswer = LessonChoiceAnswer{"Tutorial\\English.btf", 2, FALSE};
    m_desk.OnDeskCommand(ID_DESK_TUTORIAL);
    ASSERT_EQ(1, m_choices.lessonCalls);
    const LessonChoiceRequest& asked = m_choices.lessonAsked;
    RECT rc;
    m_desk.GetWindowRect(&rc);
    EXPECT_EQ(rc.right, asked.anchor.x);
    EXPECT_EQ(rc.top + 50, asked.anchor.y);
    EXPECT_EQ(3, asked.tab);
    EXPECT_EQ(4, asked.lesson);
    EXPECT_TRUE(asked.comprehensive);
    EXPECT_TRUE(asked.openSound);
    EXPECT_EQ(&m_desk.Keyboard(), asked.keyboard);
    EXPECT_EQ(&m_desk.ViewHost(), asked.viewHost);
    EXPECT_EQ(m_desk.Keyboard().Layout().Header.KeyboardLayoutType, asked.layoutType);
    EXPECT_TRUE(m_choices.inModal) << "the dialog runs inside the desk's modal scope";
    // The answer: that lesson starts, the box goes into both comprehensive fields.
    EXPECT_EQ(DESK_MODE_TUTORIAL, m_desk.GetDeskMode());
    EXPECT_STREQ("Tutorial\\English.btf", m_desk.m_strLessonFile);
    EXPECT_EQ(2, m_user.Train_Lesson);
    EXPECT_EQ(0, m_user.ColligateTrain);
    EXPECT_EQ(0, m_user.AlwaysColligateTrain);
    EXPECT_EQ(CONTENT_KB_LESSON, g_app.m_content.GetContentType());
    EXPECT_EQ(0, m_choices.descriptionCalls) << "a keyboard set has no description";
    m_desk.OnDeskBack();

    m_choices.lessonAnswer.comprehensive = TRUE;
    m_desk.OnDeskCommand(ID_DESK_TUTORIAL);
    EXPECT_EQ(1, m_user.ColligateTrain);
    EXPECT_EQ(1, m_user.AlwaysColligateTrain);
    EXPECT_EQ(CONTENT_KB_COMPREHENSIVE, g_app.m_content.GetContentType());
    m_desk.OnDeskBack();

    // Cancel, or OK with nothing chosen, starts nothing and changes nothing.
    const UserRecord before = m_user;
    for (INT_PTR result : {static_cast<INT_PTR>(IDCANCEL), static_cast<INT_PTR>(IDOK)}) {
        m_choices.lessonResult = result;
        m_choices.lessonAnswer = LessonChoiceAnswer{};
        m_desk.OnDeskCommand(ID_DESK_TUTORIAL);
        EXPECT_EQ(DESK_MODE_HOME, m_desk.GetDeskMode()) << result;
        EXPECT_EQ(0, memcmp(&before, &m_user, sizeof m_user)) << result;
    }
    // Without a service the command does nothing.
    m_desk.SetChoiceService(nullptr);
    m_desk.OnDeskCommand(ID_DESK_TUTORIAL);
    EXPECT_EQ(DESK_MODE_HOME, m_desk.GetDeskMode());
    EXPECT_EQ(4, m_choices.lessonCalls);
}

TEST_F(DeskChoices, ExamineStartsTheTextOrFreeTypingAndCancelStartsNothing)
{
    m_user.TestFile_PathIndex = 2;
    m_choices.textAnswer = "TestText\\English 01 - Common Words (easy).txt";
    m_desk.OnDeskCommand(ID_DESK_EXAMINE);
    ASSERT_EQ(1, m_choices.textCalls);
    RECT rc;
    m_desk.GetWindowRect(&rc);
    EXPECT_EQ(rc.right, m_choices.textAsked.anchor.x);
    EXPECT_EQ(rc.top + 50, m_choices.textAsked.anchor.y);
    EXPECT_EQ(2, m_choices.textAsked.tab);
    EXPECT_TRUE(m_choices.inModal);
    EXPECT_EQ(DESK_MODE_TEST, m_desk.GetDeskMode());
    EXPECT_EQ(CONTENT_TEXT_SBCS, g_app.m_content.GetContentType());
    m_desk.OnDeskBack();

    m_choices.textAnswer = "$FREETYPING$";
    m_desk.OnDeskCommand(ID_DESK_EXAMINE);
    EXPECT_EQ(DESK_MODE_TEST, m_desk.GetDeskMode());
    EXPECT_EQ(CONTENT_FREE_TYPING, g_app.m_content.GetContentType());
    m_desk.OnDeskBack();

    m_choices.textResult = IDCANCEL;
    m_desk.OnDeskCommand(ID_DESK_EXAMINE);
    EXPECT_EQ(DESK_MODE_HOME, m_desk.GetDeskMode());
    // OK with nothing chosen answers an empty path: no test.
    m_choices.textResult = IDOK;
    m_choices.textAnswer.Empty();
    m_desk.OnDeskCommand(ID_DESK_EXAMINE);
    EXPECT_EQ(DESK_MODE_HOME, m_desk.GetDeskMode());
}

TEST_F(DeskChoices, AnInputMethodSetsDescriptionShowsAtItsStartUntilTheUserUnticksIt)
{
    m_user.AllowTutorialTips = 1;
    m_desk.m_strLessonFile = "Tutorial\\Wubi86.itf";
    m_user.Train_Lesson = 0;
    ASSERT_TRUE(m_desk.StartTutorial(TRUE, FALSE, TRUE));
    ASSERT_EQ(1, m_choices.descriptionCalls);
    EXPECT_EQ(g_app.m_content.m_strDescription, m_choices.descriptionText);
    EXPECT_FALSE(m_choices.descriptionText.IsEmpty());
    EXPECT_EQ(TRUE, m_choices.alwaysShownIn);
    EXPECT_TRUE(m_choices.inModal);
    EXPECT_EQ(1, m_user.AllowTutorialTips);
    // The next lesson and trainings of the same set do not show it again.
    ASSERT_TRUE(m_desk.StartTutorial(FALSE, FALSE, FALSE));
    EXPECT_EQ(1, m_choices.descriptionCalls);
    // Unticked: stored for the user, and the next start shows nothing.
    m_choices.alwaysAnswer = FALSE;
    ASSERT_TRUE(m_desk.StartTutorial(TRUE, FALSE, TRUE));
    EXPECT_EQ(2, m_choices.descriptionCalls);
    EXPECT_EQ(0, m_user.AllowTutorialTips);
    ASSERT_TRUE(m_desk.StartTutorial(TRUE, FALSE, TRUE));
    EXPECT_EQ(2, m_choices.descriptionCalls);
    // A game on the set shows it before the game begins, while the tips are on.
    m_user.AllowTutorialTips = 1;
    m_choices.alwaysAnswer = TRUE;
    m_desk.m_strGameFile = "Tutorial\\Wubi86.itf";
    m_desk.m_nGameView = VIEW_HIT_RATS;
    m_desk.m_nGameLesson = 0;
    ASSERT_TRUE(m_desk.StartGame(TRUE, 0, TRUE));
    EXPECT_EQ(3, m_choices.descriptionCalls);
    m_desk.OnDeskBack();
}

TEST_F(DeskChoices, LessonFilesAreCheckedAgainstTheKeyboardOfTheUsersLayout)
{
    // A program folder of its own: the shipped US layout (layout type 1) and lesson sets of
    // every sort.
    TempDir prog;
    CreateDirectoryA(prog.file("KBLayout").c_str(), nullptr);
    CreateDirectoryA(prog.file("Tutorial").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((std::string(g_app.m_szAppFolder) + "KBLayout\\English US.kbl").c_str(),
                          prog.file("KBLayout\\English US.kbl").c_str(), FALSE));
    auto set = [&](const char* name, int trainType, int layoutType) {
        std::string s = "[Header]\r\nTag=KBTRAIN\r\nName=" + std::string(name) + "\r\nLessonCount=1\r\nVersion=1\r\n" +
                        "TrainType=" + std::to_string(trainType) + "\r\nKeyboardLayoutType=" +
                        std::to_string(layoutType) + "\r\n\r\n[Lesson_0]\r\nName=Only\r\nLevel=1\r\nKeyIndex=30\r\n" +
                        "Description=A lesson of a set written for this test, long enough for the set to be read "
                        "as one by the probe of its header, which wants a whole binary header's bytes.\r\n";
        prog.write(std::string("Tutorial\\") + name, s);
    };
    set("Main.btf", 0, 1);
    set("OtherKeyboard.btf", 0, 2);
    set("Words.btf", 1, 2);       // another keyboard's second kind: fills nothing
    set("Pad.btf", 2, 7);         // the numeric pad suits every keyboard
    set("Strange.btf", 9, 1);     // a train type without a slot
    const std::string saved = g_app.m_szAppFolder;
    lstrcpynA(g_app.m_szAppFolder, prog.path().c_str(), sizeof g_app.m_szAppFolder);

    UserRecord user{};
    strcpy(user.Keyboard_LayoutFile, "English US");
    strcpy(user.Tutorial_File_1, "Tutorial\\OtherKeyboard.btf");   // cleared, then filled
    strcpy(user.Tutorial_File_2, "Tutorial\\Missing.ITF");         // kept: an input-method set
    strcpy(user.Tutorial_File_3, "Tutorial\\Missing.btf");         // cleared, then filled
    m_desk.CheckTutorialFiles(&user);
    EXPECT_STREQ("Tutorial\\Main.btf", user.Tutorial_File_1);
    EXPECT_STREQ("Tutorial\\Missing.ITF", user.Tutorial_File_2);
    EXPECT_STREQ("Tutorial\\Pad.btf", user.Tutorial_File_3);

    // A slot that suits stays; an empty one of a type no set has stays empty.
    UserRecord kept{};
    strcpy(kept.Keyboard_LayoutFile, "English US");
    strcpy(kept.Tutorial_File_3, "Tutorial\\Main.btf");
    m_desk.CheckTutorialFiles(&kept);
    EXPECT_STREQ("Tutorial\\Main.btf", kept.Tutorial_File_1);
    EXPECT_STREQ("", kept.Tutorial_File_2);
    EXPECT_STREQ("Tutorial\\Main.btf", kept.Tutorial_File_3);

    // A layout that does not read: nothing is checked.
    UserRecord unread{};
    strcpy(unread.Keyboard_LayoutFile, "Missing");
    strcpy(unread.Tutorial_File_1, "Tutorial\\OtherKeyboard.btf");
    m_desk.CheckTutorialFiles(&unread);
    EXPECT_STREQ("Tutorial\\OtherKeyboard.btf", unread.Tutorial_File_1);
    EXPECT_STREQ("", unread.Tutorial_File_2);
    lstrcpynA(g_app.m_szAppFolder, saved.c_str(), sizeof g_app.m_szAppFolder);
}
