// The choice dialogs of the real program: Tutorial and Examine open their choices at the desk's
// right edge, a lesson or text picked with real clicks starts, and what the dialogs stored is in
// user.dat after the quit; the description of an input-method set shows when its lesson starts
// until the user unticks it, after a restart too; a quit while a choice is open waits for it.
#include "DeskDriver.h"
#include "DialogDriver.h"

namespace {
const POINT kTutorialItem{140, 157}, kExamineItem{244, 245};
const char kLessonChoice[] = "Train data choise", kTextChoice[] = "Test text file";
const char kDescription[] = "Tutorial description";
enum { IDC_LIST = 20, IDC_TABS = 1016, IDC_COMPREHENSIVE = 1110, IDC_ALWAYS = 1141 };

class Choices : public DeskDriver {
protected:
    // A point of a window's client area, on the screen.
    static POINT At(HWND wnd, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(wnd, &p);
        return p;
    }
    static void ClickPoint(POINT p)
    {
        realinput::ClickScreen(p);
        WaitUntil([] { return false; }, 300);
    }
    static void ClickControl(HWND dialog, int id, int dx = 0)
    {
        RECT rc;
        GetWindowRect(GetDlgItem(dialog, id), &rc);
        ClickPoint(POINT{(rc.left + rc.right) / 2 + dx, (rc.top + rc.bottom) / 2});
    }
    static void DoubleClickPoint(POINT p)
    {
        realinput::ClickScreen(p);
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof in[0]);
        WaitUntil([] { return false; }, 300);
    }
    // The k-th row of a choice list: rows of 50 pixels under a margin of 4.
    static POINT Row(HWND dialog, int k) { return At(GetDlgItem(dialog, IDC_LIST), 140, 4 + k * 50 + 25); }
    // The first tab of a choice dialog, near its left end.
    static POINT FirstTab(HWND dialog) { return At(GetDlgItem(dialog, IDC_TABS), 30, 12); }
    static bool Checked(HWND dialog, int id)
    {
        return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    static RECT DeskRect(HWND main)
    {
        RECT rc{};
        GetWindowRect(FindWindowExA(main, nullptr, nullptr, "TypingDeskWnd"), &rc);
        return rc;
    }
    // The dialog's top-right corner lies at the desk's right edge, 50 pixels below its top.
    static void ExpectAnchored(HWND main, HWND dialog)
    {
        RECT desk = DeskRect(main), rc;
        GetWindowRect(dialog, &rc);
        EXPECT_EQ(desk.right, rc.right);
        EXPECT_EQ(desk.top + 50, rc.top);
    }
    static void ShotOver(HWND main, const char* name)
    {
        WaitUntil([] { return false; }, 400);
        CreateDirectoryA(Shots().c_str(), nullptr);
        SaveScreen(main, Shots() + name);
    }

    HWND OpenChoice(HWND main, POINT item, const char* title)
    {
        Click(main, item.x, item.y);
        return run.WaitForWindow(title);
    }
    void StopWithEsc()
    {
        Key(VK_ESCAPE);
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        KeyloomProcess::PressButton(box, IDYES);
    }
    void QuitFromHome(HWND main)
    {
        SetForegroundWindow(main);
        Key(VK_ESCAPE);
        HWND box = run.WaitForMessageBox();
        ASSERT_NE(nullptr, box);
        KeyloomProcess::PressButton(box, IDYES);
        ASSERT_EQ(0, run.WaitForExit());
    }
    // The program again on the user.dat the last run left.
    HWND Restart()
    {
        DeleteFileA(m_state.c_str());
        EXPECT_TRUE(run.Start());
        HWND main = run.WaitForWindow(kDeskTitle);
        if (main) {
            SetForegroundWindow(main);
            WaitUntil([&] { return !State().empty(); }, 5000);
        }
        return main;
    }
    UserRecord StoredUser() const
    {
        UserRecord u{};
        CUserInfoFile users;
        if (users.Open(run.file("SysDat\\user.dat").c_str())) {
            if (users.MoveTo(0)) users.GetRecord(&u, TRUE);
            users.Close();
        }
        return u;
    }
};
}  // namespace

TEST_F(Choices, TutorialStartsTheLessonChosenWithTheMouseAndStoresTheBox)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 3;   // the numeric pad
        u.Train_Lesson = 0;
        u.Train_GenerateSize = 20;
        u.ColligateTrain = 0;
        u.AlwaysColligateTrain = 0;
        u.AllowBackspace = 1;
        u.AllowErrorKey = 1;
        u.Always_RecommendAction = 0;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));

    // Cancel starts nothing.
    HWND dlg = OpenChoice(main, kTutorialItem, kLessonChoice);
    ASSERT_NE(nullptr, dlg);
    ExpectAnchored(main, dlg);
    ShotOver(main, "choice_lesson_over_desk.bmp");
    ClickControl(dlg, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg); }, 5000));
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(0, StateInt("mode"));

    // The English course's tab and its third lesson, with the mouse, and Start.
    dlg = OpenChoice(main, kTutorialItem, kLessonChoice);
    ASSERT_NE(nullptr, dlg);
    ClickPoint(FirstTab(dlg));
    ClickPoint(Row(dlg, 2));
    ClickControl(dlg, IDOK);
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(2, StateInt("lesson"));
    EXPECT_EQ(10, StateInt("type"));
    const std::string text = Text();
    ASSERT_EQ(20u, text.size());
    EXPECT_EQ(std::string::npos, text.find_first_not_of("asdfjkl; ")) << "the home-row lesson: " << text;
    SetForegroundWindow(main);
    Type(text.substr(0, 10));
    WaitUntil([] { return false; }, 1100);
    Type(text.substr(10));
    HWND sheet = WaitForResultSheet(run);
    ASSERT_NE(nullptr, sheet);
    const ActionRecord r = Record();
    EXPECT_EQ(2, r.Lesson);
    EXPECT_EQ(10, r.ContentType);
    EXPECT_STREQ("Tutorial\\English.btf", r.FileName);
    ASSERT_TRUE(PickResultChoice(sheet, SHEET_DESK));
    ASSERT_TRUE(CloseResultSheet(sheet));
    ASSERT_TRUE(WaitState("mode", 0));
    ASSERT_FALSE(StoredRecords().empty());
    EXPECT_EQ(2, StoredRecords().back().Lesson) << "the record stored says the third lesson";

    // Again: the choice opens on that tab and lesson; the comprehensive box is ticked.
    dlg = OpenChoice(main, kTutorialItem, kLessonChoice);
    ASSERT_NE(nullptr, dlg);
    EXPECT_FALSE(Checked(dlg, IDC_COMPREHENSIVE));
    ClickControl(dlg, IDC_COMPREHENSIVE, -90);
    EXPECT_TRUE(Checked(dlg, IDC_COMPREHENSIVE));
    ClickControl(dlg, IDOK);
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(2, StateInt("lesson"));
    EXPECT_EQ(11, StateInt("type")) << "comprehensive training";
    SetForegroundWindow(main);
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0));
    QuitFromHome(main);

    const UserRecord u = StoredUser();
    EXPECT_EQ(1, u.Tutorial_FileIndex);
    EXPECT_EQ(2, u.Train_Lesson);
    EXPECT_EQ(1, u.ColligateTrain);
    EXPECT_EQ(1, u.AlwaysColligateTrain);
}

TEST_F(Choices, ExamineOpensOnTheUsersTabAndStartsTheTextOrFreeTyping)
{
    const std::string poem = "The quick brown fox jumps over the lazy dog.";
    CreateDirectoryA(run.file("Mine").c_str(), nullptr);
    run.WriteFile("Mine\\Poem.txt", poem);
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        strcpy(u.TestFile_Path_1, "TestText\\");
        u.TestFile_Path_2[0] = 0;
        strcpy(u.TestFile_Path_3, "Mine\\");
        u.TestFile_PathIndex = 3;
        u.Data_GenerateType = 0;   // the text as written
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));

    // The user's tab: free typing and the one text; a double-click on the text starts it.
    HWND dlg = OpenChoice(main, kExamineItem, kTextChoice);
    ASSERT_NE(nullptr, dlg);
    ExpectAnchored(main, dlg);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
    ShotOver(main, "choice_testtext_over_desk.bmp");
    DoubleClickPoint(Row(dlg, 1));
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(30, StateInt("type"));
    EXPECT_EQ(0u, Text().find(poem)) << Text();
    SetForegroundWindow(main);
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0));

    // Free typing, chosen with a click and Start.
    dlg = OpenChoice(main, kExamineItem, kTextChoice);
    ASSERT_NE(nullptr, dlg);
    ClickPoint(Row(dlg, 0));
    ClickControl(dlg, IDOK);
    ASSERT_TRUE(WaitState("mode", 2));
    EXPECT_EQ(99, StateInt("type")) << "free typing";
    SetForegroundWindow(main);
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0));
    QuitFromHome(main);
    EXPECT_EQ(3, StoredUser().TestFile_PathIndex);
}

TEST_F(Choices, AQuitWhileAChoiceIsOpenWaitsForIt)
{
    // The test-text choice opens on the empty second slot: its "Undefine " tab, nothing to start.
    const struct {
        POINT item;
        const char* title;
        const char* shot;
    } cases[] = {
        {kExamineItem, kTextChoice, "choice_testtext_undefined_over_desk.bmp"},
        {kTutorialItem, kLessonChoice, nullptr},
    };
    for (const auto& c : cases) {
        HWND main = StartDesk([](UserRecord& u) {
            u.ChoiceLessonAtStartup = 0;
            u.TestFile_Path_2[0] = 0;
            u.TestFile_PathIndex = 2;
        });
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(WaitState("mode", 0));
        HWND dlg = OpenChoice(main, c.item, c.title);
        ASSERT_NE(nullptr, dlg) << c.title;
        if (c.shot) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK))) << "an empty slot lists nothing";
            ShotOver(main, c.shot);
        }
        PostMessageA(main, WM_CLOSE, 0, 0);
        WaitUntil([] { return false; }, 1500);
        EXPECT_TRUE(run.Running()) << c.title;
        EXPECT_TRUE(IsWindow(dlg) && IsWindowVisible(dlg)) << c.title;
        ClickControl(dlg, IDCANCEL);
        EXPECT_EQ(0, run.WaitForExit()) << "the held quit runs once the choice is closed: " << c.title;
        EXPECT_EQ(1u, StoredUser().TimesUsage) << "and the user was saved: " << c.title;
    }
}

TEST_F(Choices, AnInputMethodSetShowsItsDescriptionUntilTheUserUnticksIt)
{
    HWND main = StartDesk([](UserRecord& u) {
        u.ChoiceLessonAtStartup = 0;
        u.Tutorial_FileIndex = 2;   // the Wubi course, which has a description
        u.Train_Lesson = 0;
        u.AllowTutorialTips = 1;
    });
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    HWND dlg = OpenChoice(main, kTutorialItem, kLessonChoice);
    ASSERT_NE(nullptr, dlg);
    ClickControl(dlg, IDOK);
    HWND desc = run.WaitForWindow(kDescription);
    ASSERT_NE(nullptr, desc) << "the lesson's start shows the set's description";
    EXPECT_EQ(1, StateInt("mode"));
    EXPECT_TRUE(Checked(desc, IDC_ALWAYS));
    ShotOver(main, "choice_description_over_desk.bmp");
    ClickControl(desc, IDC_ALWAYS, -90);
    EXPECT_FALSE(Checked(desc, IDC_ALWAYS));
    ClickControl(desc, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(desc); }, 5000));
    SetForegroundWindow(main);
    StopWithEsc();
    ASSERT_TRUE(WaitState("mode", 0));
    QuitFromHome(main);
    EXPECT_EQ(0, StoredUser().AllowTutorialTips);

    // After a restart the lesson starts without it.
    main = Restart();
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    dlg = OpenChoice(main, kTutorialItem, kLessonChoice);
    ASSERT_NE(nullptr, dlg);
    ClickControl(dlg, IDOK);
    ASSERT_TRUE(WaitState("mode", 1));
    EXPECT_EQ(nullptr, run.WaitForWindow(kDescription, 2500));
    EXPECT_EQ(20, StateInt("type"));
}
