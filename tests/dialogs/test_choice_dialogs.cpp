// The test-text choice, the lesson choice and the tutorial description run modally here while a
// second thread works them with real clicks, wheel turns and keys (SendInput), in the built-in
// look and the default skin: tabs, lists scrolled by the skinned bar and clicked where an item is
// drawn, the answers and what goes into the user record; the lesson lists of both kinds of set.
#include "DialogDriver.h"
#include "RealInput.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "choice/LessonLists.h"
#include "choice/TestTextChoiceDlg.h"
#include "choice/TrainDataChoiceDlg.h"
#include "choice/TutorialDescDlg.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>

namespace {
CDeskApp g_app;

const char kFreeTyping[] = "$FREETYPING$";

std::string Lower(std::string s)
{
    CString c(s.c_str());
    c.MakeLower();
    return c.GetString();
}

std::string Upper(std::string s)
{
    for (char& ch : s) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    return s;
}

// The built-in look, or the default skin over it.
void UseLook(bool skin)
{
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    g_app.m_aspect.LoadDefaults();
    if (skin) ASSERT_TRUE(g_app.m_aspect.LoadSkin(KL_DEFAULT_SKIN_DIR "\\skin.ini"));
}

ChoiceContext Context(UserRecord& user, const std::string& programFolder)
{
    ChoiceContext ctx;
    ctx.aspect = &g_app.m_aspect;
    ctx.strings = &g_app.m_strRes;
    ctx.user = &user;
    ctx.programFolder = programFolder.c_str();
    return ctx;
}

// The middle of a tab, on the screen.
POINT TabPoint(CSkinTabCtrl& tabs, int id)
{
    RECT wr;
    GetWindowRect(tabs.m_hWnd, &wr);
    const TabItem* tab = tabs.FindTab(id);
    if (!tab) return POINT{-1, -1};
    return POINT{wr.left + tab->x + tab->width / 2, wr.top + tabs.m_nTabHeight / 2};
}

// The middle of the k-th row in view, on the screen.
POINT RowPoint(const CViewListWnd& list, int k)
{
    RECT wr;
    GetWindowRect(list.m_hWnd, &wr);
    const ViewListLayout& l = list.Layout();
    return POINT{wr.left + 140, wr.top + l.margin + k * l.itemHeight + l.itemHeight / 2};
}

// A point along the list's bar, on the screen.
POINT BarPoint(const CViewListWnd& list, int along)
{
    RECT wr;
    GetWindowRect(list.ScrollBar().m_hWnd, &wr);
    return POINT{wr.left + list.ScrollBar().GetThickness() / 2, along >= 0 ? wr.top + along : wr.bottom + along};
}

// A click that waits until no skinned button of the dialog holds the mouse any more.
void Click(POINT p)
{
    realinput::ClickScreen(p);
    Sleep(250);
}

void DoubleClick(POINT p)
{
    MouseTo(p.x, p.y);
    Sleep(250);
    MouseButton(false);
    MouseButton(true);
    Sleep(40);
    MouseButton(false);
    MouseButton(true);
    Sleep(300);
}

// Wheel turns over a window.
void Wheel(HWND over, int notches)
{
    const POINT p = CentreOf(over);
    MouseTo(p.x, p.y);
    Sleep(200);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-120 * (notches < 0 ? -1 : 1));
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        SendInput(1, &in, sizeof in);
        Sleep(80);
    }
    Sleep(200);
}

// A click in the middle of a window, moved dx pixels to the right.
void ClickCentre(HWND wnd, int dx = 0)
{
    POINT p = CentreOf(wnd);
    p.x += dx;
    Click(p);
}

// The message box that comes up over a window of the thread; its text, after which it is closed.
std::string AnswerMessage(HWND over)
{
    HWND box = WaitForDialog(GetWindowThreadProcessId(over, nullptr), over);
    if (!box) return "(no message)";
    const std::string text = WindowTextOf(GetDlgItem(box, 1));
    ClickCentre(GetDlgItem(box, 6));
    Sleep(300);
    return text;
}

void Shot(HWND wnd, const std::string& name)
{
    SetForegroundWindow(wnd);
    Sleep(400);
    SaveScreen(wnd, ShotPath(name));
}

// Test-text folders in a program folder of its own.
struct TextFolders {
    TempDir prog;
    std::string folder;   // lower case, as the program keeps its folder
    TextFolders()
    {
        folder = Lower(prog.path());
        CreateDirectoryA(prog.file("TestText").c_str(), nullptr);
        for (int i = 1; i <= 20; ++i) {
            char name[32];
            snprintf(name, sizeof name, "TestText\\Text %02d.txt", i);
            prog.write(name, std::string(100 + i, 't'));
        }
        prog.write("TestText\\Gettysburg.txt", std::string(3000, 'g'));
        CreateDirectoryA(prog.file("Twenty character dir").c_str(), nullptr);
        prog.write("Twenty character dir\\Poem.txt", "a poem");
        CreateDirectoryA(prog.file("MyTexts").c_str(), nullptr);
        prog.write("MyTexts\\Mine.txt", "mine");
    }
};

std::string g_browseAnswer;
BOOL BrowseAnswer(CWnd*, const char*, CString& path)
{
    path = g_browseAnswer.c_str();
    return TRUE;
}

std::string g_fileAnswer;
std::string g_fileFilter, g_fileTitle;
BOOL FileAnswer(CWnd*, const char* filter, const char* title, const char*, CString& path)
{
    g_fileFilter = filter;
    g_fileTitle = title;
    path = g_fileAnswer.c_str();
    return TRUE;
}

// Runs a dialog modally while driver works it; whatever a failed step left open is cancelled, so
// that a failure cannot hang the test.
template <class Dialog>
INT_PTR Drive(Dialog& dlg, const std::function<void(HWND)>& driver)
{
    const DWORD thread = GetCurrentThreadId();
    return RunDriven([&] { return dlg.DoModal(); }, [&](HWND box) {
        driver(box);
        for (int i = 0; i < 20; ++i) {
            HWND open = WaitForDialog(thread, 300);
            if (!open) break;
            PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
        }
    });
}

std::string ProgramFolder() { return Lower(std::string(KL_PROGRAM_FOLDER) + "\\"); }

class ChoiceDialogs : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        strcpy(g_app.m_szAppFolder, ProgramFolder().c_str());
        UseLook(GetParam());
        CapsLockOff();
    }
    const char* LookName() const { return GetParam() ? "lagoon" : "builtin"; }
};
}  // namespace

TEST_P(ChoiceDialogs, TestTextTabsListsAndADoubleClickAfterScrolling)
{
    TextFolders f;
    UserRecord user{};
    strcpy(user.TestFile_Path_1, "TestText\\");
    strcpy(user.TestFile_Path_3, (f.prog.path() + "Twenty character dir\\").c_str());
    user.TestFile_PathIndex = 3;
    CTestTextChoiceDlg dlg(Context(user, f.folder));
    std::string chosen;
    const INT_PTR r = Drive(dlg, [&](HWND box) {
        const CViewListWnd& list = dlg.List();
        HWND ok = GetDlgItem(box, IDOK);
        // The user's tab: free typing and the folder's one text.
        ASSERT_NE(nullptr, dlg.Tabs().GetCurSelTab());
        EXPECT_EQ(3, dlg.Tabs().GetCurSelTab()->id);
        EXPECT_EQ(2, list.GetCount());
        EXPECT_EQ(1, list.GetSel()) << "the first file is selected";
        // The empty slot: nothing listed, not even free typing, and nothing to start.
        Click(TabPoint(dlg.Tabs(), 2));
        EXPECT_EQ(0, list.GetCount());
        EXPECT_FALSE(IsWindowEnabled(ok));
        Shot(box, std::string("choice_testtext_empty_") + LookName() + ".bmp");
        // The program's texts: the list scrolls by the wheel and the bar's down arrow.
        Click(TabPoint(dlg.Tabs(), 1));
        ASSERT_EQ(22, list.GetCount());
        EXPECT_TRUE(IsWindowEnabled(ok));
        EXPECT_TRUE(list.Layout().barShown);
        Shot(box, std::string("choice_testtext_") + LookName() + ".bmp");
        Wheel(list.m_hWnd, 3);
        EXPECT_EQ(3, list.GetFirstVisible());
        Click(BarPoint(list, -24));
        EXPECT_EQ(4, list.GetFirstVisible());
        EXPECT_EQ(4, list.ScrollBar().GetScrollPos());
        // The second row drawn, double-clicked.
        chosen = list.GetItem(list.GetFirstVisible() + 1)->title;
        DoubleClick(RowPoint(list, 1));
    });
    ASSERT_EQ(IDOK, r);
    ASSERT_FALSE(chosen.empty());
    EXPECT_STREQ(("TestText\\" + chosen + ".txt").c_str(), dlg.GetResult());
    EXPECT_EQ(1, user.TestFile_PathIndex);
    // The labels: a folder's last name, the empty slot's text, a long name cut.
    EXPECT_STREQ("TestText", dlg.Tabs().FindTab(1)->text);
    EXPECT_STREQ("Undefine ", dlg.Tabs().FindTab(2)->text);
    EXPECT_STREQ("Twenty charact...", dlg.Tabs().FindTab(3)->text);
    EXPECT_STREQ(user.TestFile_Path_3, dlg.Tabs().FindTab(3)->secondText);
}

TEST_P(ChoiceDialogs, TestTextFreeTypingBrowseAndCancel)
{
    TextFolders f;
    UserRecord user{};
    strcpy(user.TestFile_Path_1, "TestText\\");
    user.TestFile_PathIndex = 0;   // 0 means the first
    {
        CTestTextChoiceDlg dlg(Context(user, f.folder));
        const INT_PTR r = Drive(dlg, [&](HWND box) {
            EXPECT_EQ(1, dlg.Tabs().GetCurSelTab()->id);
            EXPECT_STREQ("Free typing", dlg.List().GetItem(0)->title);
            EXPECT_TRUE(dlg.List().GetItem(0)->separator);
            Click(RowPoint(dlg.List(), 0));
            EXPECT_EQ(0, dlg.List().GetSel());
            ClickCentre(GetDlgItem(box, IDOK));
        });
        EXPECT_EQ(IDOK, r);
        EXPECT_STREQ(kFreeTyping, dlg.GetResult());
        EXPECT_EQ(1, user.TestFile_PathIndex);
    }
    // Browse on the empty second slot: a folder inside the program folder, spelt in capitals, is
    // stored relative to it; a path longer than the user record's field is cut there.
    user.TestFile_PathIndex = 2;
    CTestTextChoiceDlg dlg(Context(user, f.folder));
    dlg.m_pfnBrowseFolder = BrowseAnswer;
    const std::string third(user.TestFile_Path_3, sizeof user.TestFile_Path_3);
    const INT_PTR r = Drive(dlg, [&](HWND box) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        g_browseAnswer = Upper(f.prog.path()) + "MyTexts";
        ClickCentre(GetDlgItem(box, CTestTextChoiceDlg::IDC_BROWSE));
        EXPECT_STREQ("mytexts\\", user.TestFile_Path_2);
        EXPECT_EQ(2, dlg.List().GetCount()) << "free typing and the folder's text";
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        EXPECT_STREQ("mytexts", dlg.Tabs().FindTab(2)->text);
        EXPECT_STREQ(g_browseAnswer.c_str(), dlg.ShownPath());
        Shot(box, std::string("choice_testtext_browsed_") + LookName() + ".bmp");
        g_browseAnswer = "D:\\" + std::string(300, 'd');
        ClickCentre(GetDlgItem(box, CTestTextChoiceDlg::IDC_BROWSE));
        EXPECT_EQ(259u, strlen(user.TestFile_Path_2));
        ClickCentre(GetDlgItem(box, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_STREQ("", dlg.GetResult());
    EXPECT_EQ(0, memcmp(third.data(), user.TestFile_Path_3, sizeof user.TestFile_Path_3)) << "nothing overrun";
    EXPECT_STREQ("TestText\\", user.TestFile_Path_1);
}

TEST_P(ChoiceDialogs, LessonChoiceTabsLessonsAndTheAnswer)
{
    UserRecord user{};
    strcpy(user.Tutorial_File_1, "Tutorial\\English.btf");
    strcpy(user.Tutorial_File_2, "Tutorial\\Wubi86.itf");
    strcpy(user.Tutorial_File_3, "Tutorial\\Numpad.btf");
    user.Tutorial_FileIndex = 9;   // from a damaged user.dat: the first tab
    user.Train_Lesson = 500;       // past the set's end: its last lesson
    user.Train_ViewID = 3;
    CTrainDataChoiceDlg dlg(Context(user, ProgramFolder()));
    dlg.SetSelection(user.Tutorial_FileIndex, user.Train_Lesson, FALSE);
    dlg.m_dwLayoutType = 1;
    const INT_PTR r = Drive(dlg, [&](HWND box) {
        const CViewListWnd& list = dlg.List();
        ASSERT_NE(nullptr, dlg.Tabs().GetCurSelTab());
        EXPECT_EQ(1, dlg.Tabs().GetCurSelTab()->id);
        EXPECT_EQ(25, list.GetCount());
        EXPECT_EQ(24, list.GetSel());
        EXPECT_GE(list.GetSel(), list.GetFirstVisible());
        EXPECT_LT(list.GetSel(), list.GetFirstVisible() + list.Layout().page) << "the lesson is in view";
        EXPECT_FALSE(IsDlgButtonChecked(box, CTrainDataChoiceDlg::IDC_COMPREHENSIVE));
        Shot(box, std::string("choice_lesson_") + LookName() + ".bmp");
        // The input-method set.
        Click(TabPoint(dlg.Tabs(), 2));
        EXPECT_GT(list.GetCount(), 10);
        EXPECT_EQ(0, list.GetSel());
        Shot(box, std::string("choice_lesson_ime_") + LookName() + ".bmp");
        // The numeric pad's third lesson, comprehensive.
        Click(TabPoint(dlg.Tabs(), 3));
        ASSERT_EQ(6, list.GetCount());
        Click(RowPoint(list, 2));
        EXPECT_EQ(2, list.GetSel());
        ClickCentre(GetDlgItem(box, CTrainDataChoiceDlg::IDC_COMPREHENSIVE), -80);
        EXPECT_TRUE(IsDlgButtonChecked(box, CTrainDataChoiceDlg::IDC_COMPREHENSIVE));
        ClickCentre(GetDlgItem(box, IDOK));
    });
    ASSERT_EQ(IDOK, r);
    EXPECT_STREQ("Tutorial\\Numpad.btf", dlg.m_strResultPath);
    EXPECT_EQ(2, dlg.m_nResultLesson);
    EXPECT_TRUE(dlg.m_bComprehensive);
    EXPECT_EQ(3, user.Tutorial_FileIndex);
    EXPECT_EQ(3, user.Train_ViewID) << "without views nothing is chosen";
    EXPECT_STREQ("English touch typing", dlg.Tabs().FindTab(1)->text);
    EXPECT_EQ(TRAIN_FILE_IME, dlg.Tabs().FindTab(2)->value);
    EXPECT_EQ(TRAIN_FILE_KEYBOARD, dlg.Tabs().FindTab(3)->value);
}

TEST_P(ChoiceDialogs, LessonChoiceRefusesASetOfAnotherKeyboardAndCancels)
{
    TempDir dir;
    const std::string other = dir.write(
        "Other.btf", "[Header]\r\nTag=KBTRAIN\r\nName=Another keyboard's course\r\nLessonCount=1\r\nVersion=1\r\n"
                     "TrainType=0\r\nKeyboardLayoutType=2\r\n\r\n[Lesson_0]\r\nName=Only\r\nLevel=1\r\nKeyIndex=30\r\n"
                     "Description=The one lesson of a course made for the keys of another keyboard than the user's, "
                     "long enough to be read as a set.\r\n");
    const std::string broken = dir.write("Broken.itf", "[General]\r\nTag=SOMETHING\r\n");
    UserRecord user{};
    strcpy(user.Tutorial_File_1, "Tutorial\\English.btf");
    strcpy(user.Tutorial_File_2, other.c_str());
    user.Tutorial_FileIndex = 2;
    CTrainDataChoiceDlg dlg(Context(user, ProgramFolder()));
    dlg.m_dwLayoutType = 1;
    dlg.m_pfnAskTrainFile = FileAnswer;
    std::string opening;
    const INT_PTR r = Drive(dlg, [&](HWND first) {
        // The tab's set is for another keyboard: said before the dialog shows; it still lists.
        opening = WindowTextOf(GetDlgItem(first, 1));
        ClickCentre(GetDlgItem(first, 6));
        HWND box = WaitForDialog(GetWindowThreadProcessId(first, nullptr), first);
        ASSERT_NE(nullptr, box);
        EXPECT_STREQ("Another keyboard's c...", dlg.Tabs().FindTab(2)->text);
        EXPECT_EQ(1, dlg.List().GetCount());
        // Chosen with Change it is not taken.
        g_fileAnswer = other;
        ClickCentre(GetDlgItem(box, CTrainDataChoiceDlg::IDC_CHANGE));
        EXPECT_EQ("the Keyboard type of train data is not keyboard type!", AnswerMessage(box));
        EXPECT_STREQ(other.c_str(), user.Tutorial_File_2);
        // An input-method file that is none: said, and nothing can start.
        g_fileAnswer = broken;
        ClickCentre(GetDlgItem(box, CTrainDataChoiceDlg::IDC_CHANGE));
        EXPECT_EQ("Unknown file.", AnswerMessage(box));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        // A set of the program's own, spelt in capitals: stored relative to the program folder.
        g_fileAnswer = Upper(std::string(KL_PROGRAM_FOLDER)) + "\\TUTORIAL\\NUMPAD.BTF";
        ClickCentre(GetDlgItem(box, CTrainDataChoiceDlg::IDC_CHANGE));
        EXPECT_STREQ("tutorial\\numpad.btf", user.Tutorial_File_2);
        EXPECT_STREQ("Numeric keypad", dlg.Tabs().FindTab(2)->text);
        EXPECT_EQ(6, dlg.List().GetCount());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        ClickCentre(GetDlgItem(box, IDCANCEL));
    });
    EXPECT_EQ("the Keyboard type of train data is not keyboard type!", opening);
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_STREQ("", dlg.m_strResultPath);
    EXPECT_EQ(-1, dlg.m_nResultLesson);
    EXPECT_EQ(2, user.Tutorial_FileIndex) << "Cancel leaves the tab";
    EXPECT_EQ("Get train file", g_fileTitle);
    EXPECT_EQ("All Train file.", g_fileFilter);
}

TEST_P(ChoiceDialogs, TutorialDescriptionShowsTheTextAndItsBoxIsRead)
{
    UserRecord user{};
    CTutorialDescDlg dlg(Context(user, ProgramFolder()));
    std::string text =
        "\xCE\xE5\xB1\xCA\xD7\xD6\xD0\xCD" "86 lessons: the keys of each finger, the key names, the short codes, "
        "then the common characters and words, step by step.";
    dlg.SetText(text.c_str());
    dlg.m_bAlwaysShow = TRUE;
    RECT viewRect{};
    bool picture = false;
    const INT_PTR r = Drive(dlg, [&](HWND box) {
        EXPECT_TRUE(IsDlgButtonChecked(box, CTutorialDescDlg::IDC_ALWAYS));
        EXPECT_STREQ("Tutorial description", WindowTextOf(box).c_str());
        picture = dlg.Picture().IsWindow() && IsWindowVisible(dlg.Picture().m_hWnd);
        GetWindowRect(dlg.View().m_hWnd, &viewRect);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&viewRect), 2);
        Shot(box, std::string("choice_description_") + LookName() + ".bmp");
        ClickCentre(GetDlgItem(box, CTutorialDescDlg::IDC_ALWAYS), -70);
        EXPECT_FALSE(IsDlgButtonChecked(box, CTutorialDescDlg::IDC_ALWAYS));
        ClickCentre(GetDlgItem(box, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    EXPECT_FALSE(dlg.m_bAlwaysShow);
    ASSERT_TRUE(picture) << "both looks have a message picture";
    EXPECT_EQ(20 + dlg.Picture().m_nFrameWidth + 20, viewRect.left);
    EXPECT_EQ(20, viewRect.top);
    EXPECT_EQ(0, wcsncmp(L"\x4E94\x7B14\x5B57\x578B" L"86 lessons", dlg.Text(), 14));
}

INSTANTIATE_TEST_SUITE_P(Looks, ChoiceDialogs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Lagoon" : "BuiltIn"; });

// The lessons of both kinds of set in a list: separators where a level or a category changes,
// the lesson time in the subtitle, the image row of numeric-pad lessons, the lesson numbers.
TEST(LessonLists, BothKindsOfSetFillTheList)
{
    TempDir dir;
    const std::string keys = dir.write(
        "Levels.btf",
        "[Header]\r\nTag=KBTRAIN\r\nName=Levels\r\nLessonCount=4\r\nVersion=1\r\nTrainType=0\r\nKeyboardLayoutType=1\r\n\r\n"
        "[Lesson_0]\r\nName=One\r\nDescription=first\r\nLevel=1\r\nTiming=5\r\nKeyIndex=30\r\n\r\n"
        "[Lesson_1]\r\nName=Two\r\nDescription=second\r\nLevel=1\r\nTiming=0\r\nKeyIndex=31\r\n\r\n"
        "[Lesson_2]\r\nName=Three\r\nDescription=third\r\nLevel=2\r\nKeyIndex=32\r\n\r\n"
        "[Lesson_3]\r\nName=Four\r\nDescription=fourth\r\nLevel=2\r\nKeyIndex=33\r\n\r\n");
    const std::string ime = dir.write(
        "Words.itf",
        "[General]\r\nTag=IMETRAINDATA\r\nLesson_Count=3\r\nName=Words\r\n\r\n"
        "[Lesson_0]\r\nName=A\r\nTrainChars=\xD6\xD0\r\nDescription=a\r\nTrainTime=2\r\nNewCategoryStart=1\r\n\r\n"
        "[Lesson_1]\r\nName=B\r\nTrainChars=\xD6\xD0\r\nDescription=b\r\n\r\n"
        "[Lesson_2]\r\nName=C\r\nTrainChars=\xD6\xD0\r\nDescription=c\r\nNewCategoryStart=1\r\n\r\n");
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    g_app.m_aspect.LoadDefaults();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "lists", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CViewListWnd list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, RECT{0, 0, 380, 280}, &host, 20, &g_app.m_aspect));
    ChoiceContext ctx;
    ctx.programFolder = dir.path().c_str();

    std::vector<int> numbers;
    ASSERT_TRUE(ListLessonSetLessons(keys.c_str(), list, &host, &numbers, 9999, nullptr, ctx));
    ASSERT_EQ(4, list.GetCount());
    const BYTE separators[4] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(separators[i], list.GetItem(i)->separator) << i;
        EXPECT_EQ(0, list.GetItem(i)->image) << i;
    }
    EXPECT_STREQ("One", list.GetItem(0)->title);
    EXPECT_STREQ("Time:5min  first", list.GetItem(0)->subtitle);
    EXPECT_STREQ("second", list.GetItem(1)->subtitle);
    EXPECT_EQ(4u, numbers.size());
    EXPECT_EQ(0, list.GetSel());

    ASSERT_TRUE(ListImeLessons(ime.c_str(), list, &host, &numbers, 1, ctx));
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(0, list.GetItem(0)->separator);
    EXPECT_EQ(1, list.GetItem(1)->separator) << "before the new category";
    EXPECT_EQ(0, list.GetItem(2)->separator);
    EXPECT_STREQ("Time:2min  a", list.GetItem(0)->subtitle);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), numbers);
    EXPECT_EQ(1, list.GetSel()) << "the lesson numbered by the key";

    // Numeric-pad lessons show the second image row.
    ASSERT_TRUE(ListLessonSetLessons(KL_PROGRAM_FOLDER "\\Tutorial\\Numpad.btf", list, &host, nullptr, 9999, nullptr,
                                     ctx));
    ASSERT_EQ(6, list.GetCount());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(1, list.GetItem(i)->image) << i;

    // A relative name is found in the program folder; a missing file lists nothing.
    ASSERT_TRUE(ListLessonSetLessons("Levels.btf", list, &host, nullptr, 9999, nullptr, ctx));
    EXPECT_EQ(4, list.GetCount());
    EXPECT_FALSE(ListLessonSetLessons("Missing.btf", list, &host, nullptr, 9999, nullptr, ctx));
    EXPECT_EQ(0, list.GetCount());
    EXPECT_FALSE(ListImeLessons("", list, &host, nullptr, 9999, ctx));
    host.DestroyWindow();
}
