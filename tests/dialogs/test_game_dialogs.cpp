// The game dialogs. The settings page: its values without windows, then the page alone in a sheet
// as the desk shows it, run modally here while a second thread drives it with real clicks and
// keys: every refused game time with its message and nothing written, a confirmed sheet writes
// exactly the four game fields, a damaged level shows the nearest one. The chooser: its lesson
// list without windows (slots, clamped selections, the lesson files and their failures), then the
// dialog over a real view host, driven the same way. Screenshots in both looks.
#include "DialogDriver.h"
#include "TempDir.h"
#include "desk/shell/DeskApp.h"
#include "desk/keyboard/ImeKeyboardWnd.h"
#include "desk/views/ViewHostWnd.h"
#include "dialogs/games/ChooseGameDlg.h"
#include "dialogs/games/GameLessonList.h"
#include "dialogs/games/GameSettingPage.h"
#include "dialogs/games/GameSettingValues.h"
#include "skin/dialogs/SkinDialog.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
CDeskApp g_app;

void TypeInto(HWND edit, const std::string& text)
{
    ClickOn(edit);
    Key(VK_END);
    Key(VK_HOME, VK_SHIFT);
    Key(VK_DELETE);
    for (char ch : text) {
        const SHORT k = VkKeyScanA(ch);
        Key(LOBYTE(k), (HIBYTE(k) & 1) ? VK_SHIFT : 0);
    }
}

UserRecord GameUser()
{
    UserRecord u = {};
    u.UserID = 7;
    strcpy(u.UserName, "Sam");
    u.GameSpeed_Level = 1;
    u.SpriteAmount_Level = 3;
    u.Game_Timing = 5;
    u.GameSpeed_AutoAdjust = 1;
    u.SoundOn = 1;
    strcpy(u.Tutorial_File_1, "Tutorial\\English.btf");
    return u;
}
}  // namespace

TEST(GameSettingValues, MinutesAreTakenOnlyAsPlainWholeNumbersOfTheRange)
{
    const struct {
        const char* text;
        BOOL parses;
        BOOL inRange;
        int minutes;
    } cases[] = {
        {"0", TRUE, TRUE, 0},       {"120", TRUE, TRUE, 120},   {" 45 ", TRUE, TRUE, 45},
        {"+7", TRUE, TRUE, 7},      {"007", TRUE, TRUE, 7},     {"121", TRUE, FALSE, 121},
        {"-1", TRUE, FALSE, -1},    {"", FALSE, FALSE, 0},      {"  ", FALSE, FALSE, 0},
        {"abc", FALSE, FALSE, 0},   {"12a", FALSE, FALSE, 0},   {"1.5", FALSE, FALSE, 0},
        {"1 2", FALSE, FALSE, 0},   {"-", FALSE, FALSE, 0},     {"99999999999", FALSE, FALSE, 0},
        {"2147483647", TRUE, FALSE, 2147483647},
    };
    for (const auto& c : cases) {
        int minutes = -999;
        EXPECT_EQ(c.parses, ParseGameMinutes(c.text, &minutes)) << '"' << c.text << '"';
        EXPECT_EQ(c.parses ? c.minutes : -999, minutes) << "a refused text leaves the value alone: " << c.text;
        EXPECT_EQ(c.inRange, CheckGameMinutes(c.text, nullptr)) << '"' << c.text << '"';
    }
    EXPECT_FALSE(ParseGameMinutes(nullptr, nullptr));
}

TEST(GameSettingValues, LevelsOfADamagedRecordShowTheNearestAndNoneCheckedKeepsTheRecord)
{
    UserRecord u = GameUser();
    u.GameSpeed_Level = 7;
    u.SpriteAmount_Level = 255;
    u.Game_Timing = -3;
    u.GameSpeed_AutoAdjust = 9;
    const GameSettingValues shown = ReadGameSettings(u);
    EXPECT_EQ(4, shown.speed);
    EXPECT_EQ(4, shown.spriteAmount);
    EXPECT_EQ(-3, shown.minutes);
    EXPECT_TRUE(shown.autoAdjust);

    GameSettingValues none;
    none.speed = -1;
    none.spriteAmount = 5;
    none.minutes = 120;
    none.autoAdjust = FALSE;
    StoreGameSettings(none, u);
    EXPECT_EQ(7, u.GameSpeed_Level);
    EXPECT_EQ(255, u.SpriteAmount_Level);
    EXPECT_EQ(120, u.Game_Timing);
    EXPECT_EQ(0, u.GameSpeed_AutoAdjust);
}

class GameSettingSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(g_app.m_szAppFolder, KL_PROGRAM_FOLDER "\\");
        g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
        g_app.m_aspect.LoadDefaults();
        CapsLockOff();
    }

    // The page alone in a sheet captioned as the desk captions it, run here while driver works.
    INT_PTR RunSheet(UserRecord& user, const std::function<void(HWND sheet, HWND page)>& driver)
    {
        CSheetDlg sheet(&g_app.m_aspect, nullptr);
        auto* page = new CGameSettingPage(&user, &g_app.m_strRes);
        sheet.AddPage(page);
        sheet.SetCaption("Game setting");
        bool driven = false;
        const INT_PTR r = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) {
            driven = true;
            driver(box, page->m_hWnd);
        });
        EXPECT_TRUE(driven) << "no sheet";
        return r;
    }

    static bool Checked(HWND page, int id) { return SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
};

TEST_F(GameSettingSheet, ARefusedGameTimeKeepsTheSheetOpenOnTheEditAndWritesNothing)
{
    UserRecord user = GameUser();
    const UserRecord before = user;
    const INT_PTR r = RunSheet(user, [&](HWND sheet, HWND page) {
        EXPECT_EQ("Game setting", WindowTextOf(sheet));
        EXPECT_EQ("5", WindowTextOf(GetDlgItem(page, IDC_GAME_MINUTES)));
        EXPECT_TRUE(Checked(page, IDC_RDO_VERYSLOW + 1));
        EXPECT_TRUE(Checked(page, IDC_RDO_LEAST + 3));
        EXPECT_TRUE(Checked(page, IDC_CHK_AUTOADJUSTSPEED));
        SaveScreen(sheet, ShotPath("game_settings_builtin.bmp"));
        // A speed picked first is not stored either when the time is refused.
        ClickOn(GetDlgItem(page, IDC_RDO_VERYSLOW + 4), -30);
        for (const char* bad : {"121", "-1", "abc", "", "1.5"}) {
            HWND edit = GetDlgItem(page, IDC_GAME_MINUTES);
            TypeInto(edit, bad);
            ClickOn(GetDlgItem(sheet, IDOK));
            HWND box = WaitForDialog(GetWindowThreadProcessId(sheet, nullptr), sheet);
            ASSERT_NE(nullptr, box) << bad;
            EXPECT_EQ("The range of the timing duration is  0 -- 120 .", WindowTextOf(GetDlgItem(box, 1))) << bad;
            if (std::string(bad) == "121") SaveScreen(box, ShotPath("game_settings_refused.bmp"));
            ClickOn(GetDlgItem(box, 6));
            Sleep(300);
            EXPECT_TRUE(IsWindowVisible(sheet)) << "the sheet stays open: " << bad;
            GUITHREADINFO gi{sizeof gi};
            GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &gi);
            EXPECT_EQ(edit, gi.hwndFocus) << "the edit has the focus: " << bad;
        }
        ClickOn(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_EQ(0, memcmp(&before, &user, sizeof user)) << "nothing written";
}

TEST_F(GameSettingSheet, AConfirmedSheetWritesExactlyTheFourGameFields)
{
    const struct {
        int speedRadio, amountRadio;
        const char* minutes;
        bool untickAutoAdjust;
        BYTE speed, amount;
        int timing;
        BYTE autoAdjust;
    } cases[] = {
        {4, 0, "0", true, 4, 0, 0, 0},      // no time limit is a valid game time
        {0, 4, "120", false, 0, 4, 120, 1},
    };
    for (const auto& c : cases) {
        UserRecord user = GameUser();
        const INT_PTR r = RunSheet(user, [&](HWND sheet, HWND page) {
            ClickOn(GetDlgItem(page, IDC_RDO_VERYSLOW + c.speedRadio), -30);
            ClickOn(GetDlgItem(page, IDC_RDO_LEAST + c.amountRadio), -30);
            if (c.untickAutoAdjust) ClickOn(GetDlgItem(page, IDC_CHK_AUTOADJUSTSPEED), -80);
            TypeInto(GetDlgItem(page, IDC_GAME_MINUTES), c.minutes);
            // One radio of each group stays checked.
            Sleep(200);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(i == c.speedRadio, Checked(page, IDC_RDO_VERYSLOW + i)) << i;
                EXPECT_EQ(i == c.amountRadio, Checked(page, IDC_RDO_LEAST + i)) << i;
            }
            // Enter on the page is the sheet's OK.
            Key(VK_RETURN);
        });
        EXPECT_EQ(IDOK, r) << c.minutes;
        UserRecord expected = GameUser();
        expected.GameSpeed_Level = c.speed;
        expected.SpriteAmount_Level = c.amount;
        expected.Game_Timing = c.timing;
        expected.GameSpeed_AutoAdjust = c.autoAdjust;
        EXPECT_EQ(0, memcmp(&expected, &user, sizeof user)) << c.minutes;
        EXPECT_EQ(c.timing, user.Game_Timing);
        EXPECT_EQ(c.speed, user.GameSpeed_Level);
    }
}

TEST_F(GameSettingSheet, ADamagedLevelShowsTheNearestInTheDefaultSkin)
{
    ASSERT_TRUE(g_app.m_aspect.LoadSkin(KL_PROGRAM_FOLDER "\\skin\\Lagoon\\skin.ini"));
    UserRecord user = GameUser();
    user.GameSpeed_Level = 9;
    user.GameSpeed_AutoAdjust = 0;
    const INT_PTR r = RunSheet(user, [&](HWND sheet, HWND page) {
        EXPECT_TRUE(Checked(page, IDC_RDO_VERYSLOW + 4)) << "level 9 shows as the fastest";
        EXPECT_FALSE(Checked(page, IDC_CHK_AUTOADJUSTSPEED));
        SaveScreen(sheet, ShotPath("game_settings_lagoon.bmp"));
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    EXPECT_EQ(4, user.GameSpeed_Level);
    EXPECT_EQ(3, user.SpriteAmount_Level);
}

// ---- the game chooser ---------------------------------------------------------------------------

TEST(GameLessonSlots, SelectionsAreClampedIntoTheirOwnFileAndEntriesMapBack)
{
    // 25 lessons, 18 lessons, 2 lessons.
    GameLessonSlots three;
    three.start[0] = 0;
    three.start[1] = 25;
    three.start[2] = 43;
    three.count = 45;
    // The first file empty: its slot starts where the second does.
    GameLessonSlots firstEmpty;
    firstEmpty.start[0] = 0;
    firstEmpty.start[1] = 0;
    firstEmpty.start[2] = 18;
    firstEmpty.count = 20;
    const GameLessonSlots none;
    const struct {
        const GameLessonSlots* slots;
        int slot, lesson, entry;
    } picks[] = {
        {&three, 1, 2, 2},      {&three, 2, 2, 27},      {&three, 3, 1, 44},
        {&three, 0, 4, 4},      // 0 means the first file
        {&three, 9, 4, 4},      // a slot outside 1..3 from a damaged record: the first file
        {&three, 1, -1, 0},     // no lesson yet: the file's first
        {&three, 2, 500, 42},   // past the file's lessons: its last, not the next file's
        {&three, 3, 2, 44},     {&three, 2, INT_MIN, 25},
        {&firstEmpty, 1, 5, 0}, // a file that lists nothing: the first entry
        {&firstEmpty, 2, 3, 3}, {&firstEmpty, 3, 1, 19},
        {&none, 1, 0, -1},
    };
    for (const auto& p : picks)
        EXPECT_EQ(p.entry, GameLessonEntry(*p.slots, p.slot, p.lesson)) << p.slot << "/" << p.lesson;

    const struct {
        const GameLessonSlots* slots;
        int entry;
        BOOL found;
        int slot, lesson;
    } entries[] = {
        {&three, 0, TRUE, 1, 0},  {&three, 24, TRUE, 1, 24}, {&three, 25, TRUE, 2, 0}, {&three, 27, TRUE, 2, 2},
        {&three, 44, TRUE, 3, 1}, {&three, 45, FALSE, 0, 0}, {&three, -1, FALSE, 0, 0},
        {&firstEmpty, 0, TRUE, 2, 0}, {&firstEmpty, 18, TRUE, 3, 0}, {&none, 0, FALSE, 0, 0},
    };
    for (const auto& e : entries) {
        int slot = 0, lesson = 0;
        EXPECT_EQ(e.found, GameLessonOfEntry(*e.slots, e.entry, &slot, &lesson)) << e.entry;
        if (e.found) {
            EXPECT_EQ(e.slot, slot) << e.entry;
            EXPECT_EQ(e.lesson, lesson) << e.entry;
        }
    }
    EXPECT_EQ(25, three.LessonsOf(1));
    EXPECT_EQ(2, three.LessonsOf(3));
    EXPECT_EQ(0, firstEmpty.LessonsOf(1));
    EXPECT_EQ(0, three.LessonsOf(4));
}

namespace {
// A program folder of lesson files: the shipped sets, a keyboard set of another layout type, a
// numeric-pad set of any type, and two files that are no lesson sets.
struct LessonFolder {
    TempDir dir;
    LessonFolder()
    {
        CreateDirectoryA(dir.file("Tutorial").c_str(), nullptr);
        CopyTree(KL_PROGRAM_FOLDER "\\Tutorial", dir.file("Tutorial"));
        for (const char* name : {"kb_text.btf", "kb_pad.btf"})
            dir.write(std::string("Tutorial\\") + name,
                      TempDir::read(std::string(KL_FIXTURES_DIR) + "\\lessons\\" + name));
        dir.write("Tutorial\\junk.btf", std::string(400, 'x'));
        dir.write("Tutorial\\junk.itf", "[General]\r\nTag=SOMETHING\r\n");
    }
};

struct Told {
    int id;
    std::string path;
};
}  // namespace

TEST(GameLessonFiles, EachFileListsItsLessonsOrTellsWhyNot)
{
    LessonFolder folder;
    std::vector<Told> told;
    int expandedPad = 0, expandedMain = 0;
    GameLessonSource source;
    source.appFolder = folder.dir.path().c_str();
    source.keyboardType = 1;
    source.expandKeyRefs = [&](const char* text, CString& out, BOOL numericPad) {
        ++(numericPad ? expandedPad : expandedMain);
        out = CString("<") + text + ">";
        return TRUE;
    };
    source.report = [&](int id, const char* path) { told.push_back({id, path}); };
    const struct {
        const char* path;
        size_t lessons;
        const char* first;
        int message;
    } cases[] = {
        {"Tutorial\\English.btf", 25, "<Home row, left hand: #30 #31 #32 #33>", 0},
        {"  Tutorial\\English.btf  ", 25, "<Home row, left hand: #30 #31 #32 #33>", 0},
        {"Tutorial\\kb_pad.btf", 1, "<Middle row>", 0},        // a numeric-pad set suits any keyboard
        {"Tutorial\\kb_text.btf", 0, nullptr, 51039},         // made for layout type 7
        {"Tutorial\\none.btf", 0, nullptr, 51020},
        {"Tutorial\\none.ITF", 0, nullptr, 51020},
        {"Tutorial\\junk.btf", 0, nullptr, 51018},
        {"Tutorial\\junk.itf", 0, nullptr, 51018},
        {"", 0, nullptr, 0},
        {"   ", 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        told.clear();
        const std::vector<CString> names = ListGameLessons(c.path, source);
        EXPECT_EQ(c.lessons, names.size()) << c.path;
        if (c.first && !names.empty()) {
            EXPECT_STREQ(c.first, names[0]) << c.path;
        }
        if (c.message) {
            ASSERT_EQ(1u, told.size()) << "told once: " << c.path;
            EXPECT_EQ(c.message, told[0].id) << c.path;
        } else {
            EXPECT_TRUE(told.empty()) << c.path;
        }
    }
    EXPECT_EQ(1, expandedPad) << "a numeric-pad set's names expand on the pad";
    EXPECT_EQ(50, expandedMain);

    // An input-method set lists its lessons as they stand, also by its full path.
    const std::vector<CString> ime = ListGameLessons(folder.dir.file("Tutorial\\Wubi86.itf").c_str(), source);
    ASSERT_EQ(18u, ime.size());
    EXPECT_STREQ("\xD7\xD6\xB8\xF9\xA3\xBA\xBA\xE1\xC7\xF8", ime[0]);   // 字根：横区

    // A keyboard set of another type is taken when the keyboard is of that type.
    source.keyboardType = 7;
    told.clear();
    EXPECT_EQ(4u, ListGameLessons("Tutorial\\kb_text.btf", source).size());
    EXPECT_TRUE(told.empty());
}

namespace {
// The desk's windows the chooser reads: a view host with its games and a keyboard with the
// built-in layout.
struct ChooserScene {
    CWnd parent;
    CViewHostWnd host;
    CImeKeyboardWnd keyboard;
    bool Make()
    {
        keyboard.BuildDefaultLayout();
        if (!parent.CreateEx(0, nullptr, "Desk", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr)) return false;
        return host.Create("View", 0, RECT{0, 0, 600, 400}, &parent, &g_app.m_aspect) != FALSE;
    }
    ~ChooserScene()
    {
        if (parent.IsWindow()) parent.DestroyWindow();
    }
};

UserRecord Chooser(const char* file1, const char* file2, const char* file3)
{
    UserRecord u = GameUser();
    strcpy(u.Tutorial_File_1, file1);
    strcpy(u.Tutorial_File_2, file2);
    strcpy(u.Tutorial_File_3, file3);
    u.Tutorial_FileIndex = 1;
    u.Train_Lesson = 4;
    return u;
}

std::string ComboText(HWND combo, int index)
{
    char text[260] = "";
    if (SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) < static_cast<LRESULT>(sizeof text))
        SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

void WaitUntilGone(HWND wnd)
{
    for (int i = 0; i < 200 && IsWindow(wnd) && IsWindowVisible(wnd); ++i) Sleep(25);
}

POINT ItemCentre(CChooseGameDlg& dlg, int index)
{
    const RECT rc = dlg.GameList().Layout().ItemRect(index);
    POINT p{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(dlg.GameList().m_hWnd, &p);
    return p;
}
}  // namespace

class GameChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(g_app.m_szAppFolder, KL_PROGRAM_FOLDER "\\");
        g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
        g_app.m_aspect.LoadDefaults();
        // The games' descriptions come from the string file, as in the program.
        if (!g_app.m_strRes.IsLoaded()) g_app.m_strRes.Open(KL_PROGRAM_FOLDER "\\SysDat\\gbo_StringRes.txt");
        CapsLockOff();
        ASSERT_TRUE(m_scene.Make());
    }

    // The chooser as the desk sets it up, run here while driver works on it.
    INT_PTR Run(UserRecord& user, BYTE slot, int lesson, const std::function<void(HWND dialog, CChooseGameDlg& dlg)>& driver,
                POINT anchor = POINT{-1, -1})
    {
        CChooseGameDlg dlg(&user, &g_app.m_strRes, &g_app.m_aspect, nullptr);
        dlg.SetSelection(slot, lesson);
        dlg.SetAnchor(anchor.x, anchor.y);
        dlg.m_pViewHost = &m_scene.host;
        dlg.m_pKeyboard = &m_scene.keyboard;
        dlg.m_dwKeyboardType = m_scene.keyboard.Layout().Header.KeyboardLayoutType;
        dlg.m_strAppFolder = m_folder.dir.path().c_str();
        bool driven = false;
        const INT_PTR r = RunDriven([&] { return dlg.DoModal(); }, [&](HWND dialog) {
            driven = true;
            driver(dialog, dlg);
        });
        EXPECT_TRUE(driven) << "no chooser";
        m_file = dlg.m_strChosenFile.GetString();
        m_lesson = dlg.m_nChosenLesson;
        m_view = dlg.m_nChosenView;
        return r;
    }

    LessonFolder m_folder;
    ChooserScene m_scene;
    std::string m_file;
    int m_lesson = 0, m_view = 0;
};

TEST_F(GameChooser, AGameAndTheThirdLessonOfTheSecondFilePickedWithTheMouseAndKeys)
{
    UserRecord user = Chooser("Tutorial\\English.btf", "Tutorial\\Wubi86.itf", "Tutorial\\kb_pad.btf");
    const UserRecord before = user;
    std::vector<std::string> games;
    const INT_PTR r = Run(user, 1, 4, [&](HWND dialog, CChooseGameDlg& dlg) {
        EXPECT_EQ("Choose a game", WindowTextOf(dialog));
        EXPECT_EQ("&Start", WindowTextOf(GetDlgItem(dialog, IDOK)));
        HWND combo = GetDlgItem(dialog, IDC_GAME_LESSONS);
        // Every lesson of the three files, the remembered one selected.
        EXPECT_EQ(25 + 18 + 1, SendMessageA(combo, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(4, SendMessageA(combo, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(std::string::npos, ComboText(combo, 0).find('#')) << "key references are expanded: " << ComboText(combo, 0);
        EXPECT_EQ(25, dlg.Slots().start[1]);
        EXPECT_EQ(43, dlg.Slots().start[2]);
        // The games of the view host, in its order, the first one selected.
        for (int i = 0; i < dlg.GameList().GetCount(); ++i) games.push_back(dlg.GameList().GetItem(i)->title);
        EXPECT_EQ(0, dlg.GameList().GetSel());
        SaveScreen(dialog, ShotPath("game_chooser_builtin.bmp"));

        // The third game with the mouse, then the third lesson of the second file with the keys.
        const POINT third = ItemCentre(dlg, 2);
        ClickAt(third.x, third.y);
        Sleep(200);
        EXPECT_EQ(2, dlg.GameList().GetSel());
        ClickOn(combo);
        Key(VK_HOME);
        for (int i = 0; i < 27; ++i) Key(VK_DOWN);
        Key(VK_RETURN);
        Sleep(200);
        EXPECT_EQ(27, SendMessageA(combo, CB_GETCURSEL, 0, 0));
        SaveScreen(dialog, ShotPath("game_chooser_picked.bmp"));
        ClickOn(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    ASSERT_EQ(5u, games.size());
    EXPECT_EQ((std::vector<std::string>{"Hit rats", "Attack of alien", "Rescue", "Balloon", "Card!"}), games);
    EXPECT_EQ(VIEW_RESCUE, m_view);
    EXPECT_EQ("Tutorial\\Wubi86.itf", m_file);
    EXPECT_EQ(2, m_lesson);
    UserRecord expected = before;
    expected.Tutorial_FileIndex = 2;
    EXPECT_EQ(0, memcmp(&expected, &user, sizeof user)) << "only the file slot is stored";
}

TEST_F(GameChooser, RememberedSelectionsAreClampedIntoTheirFile)
{
    const struct {
        BYTE slotInRecord;   // given to SetSelection
        int lesson;
        int entry;
    } cases[] = {
        {3, 0, 43},
        {2, 500, 42},   // past the second file's lessons: its last
        {9, 3, 3},      // a slot no record should hold: the first file
        {0, 7, 7},      // 0 keeps the dialog's own slot (the first)
        {1, -1, 0},
    };
    for (const auto& c : cases) {
        UserRecord user = Chooser("Tutorial\\English.btf", "Tutorial\\Wubi86.itf", "Tutorial\\kb_pad.btf");
        int selected = -2;
        const INT_PTR r = Run(user, c.slotInRecord, c.lesson, [&](HWND dialog, CChooseGameDlg&) {
            selected = static_cast<int>(SendMessageA(GetDlgItem(dialog, IDC_GAME_LESSONS), CB_GETCURSEL, 0, 0));
            Key(VK_ESCAPE);
        });
        EXPECT_EQ(IDCANCEL, r);
        EXPECT_EQ(c.entry, selected) << int(c.slotInRecord) << "/" << c.lesson;
    }
}

TEST_F(GameChooser, CancelAndAnEmptyListChooseNothing)
{
    // Nothing to list: OK does nothing, Cancel gives lesson -1 and no file.
    UserRecord user = Chooser("", "", "");
    user.Tutorial_FileIndex = 3;
    const UserRecord before = user;
    const INT_PTR r = Run(user, 3, 2, [&](HWND dialog, CChooseGameDlg&) {
        EXPECT_EQ(0, SendMessageA(GetDlgItem(dialog, IDC_GAME_LESSONS), CB_GETCOUNT, 0, 0));
        ClickOn(GetDlgItem(dialog, IDOK));
        Sleep(300);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "OK without a lesson does nothing";
        ClickOn(GetDlgItem(dialog, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_EQ("", m_file);
    EXPECT_EQ(-1, m_lesson);
    EXPECT_EQ(0, memcmp(&before, &user, sizeof user));
}

TEST_F(GameChooser, ASetOfAnotherLayoutIsToldAndNotTakenAndADoubleClickStarts)
{
    ASSERT_TRUE(g_app.m_aspect.LoadSkin(KL_PROGRAM_FOLDER "\\skin\\Lagoon\\skin.ini"));
    UserRecord user = Chooser("Tutorial\\kb_text.btf", "Tutorial\\missing.btf", "Tutorial\\English.btf");
    std::vector<std::string> messages;
    RECT placed{};
    const POINT anchor{900, 120};
    const INT_PTR r = Run(user, 1, 2, [&](HWND first, CChooseGameDlg& dlg) {
        // The two files are told while the list fills, before the chooser shows.
        const DWORD thread = GetWindowThreadProcessId(first, nullptr);
        for (HWND box = first; box && WindowTextOf(box) != "Choose a game" && messages.size() < 3;) {
            messages.push_back(WindowTextOf(GetDlgItem(box, 1)));
            ClickOn(GetDlgItem(box, 6));
            WaitUntilGone(box);
            box = WaitForDialog(thread);
        }
        HWND dialog = dlg.m_hWnd;
        ASSERT_TRUE(IsWindowVisible(dialog));
        HWND combo = GetDlgItem(dialog, IDC_GAME_LESSONS);
        EXPECT_EQ(25, SendMessageA(combo, CB_GETCOUNT, 0, 0)) << "only the third file's lessons";
        EXPECT_EQ(0, SendMessageA(combo, CB_GETCURSEL, 0, 0)) << "the first file lists nothing: the first entry";
        GetWindowRect(dialog, &placed);
        SaveScreen(dialog, ShotPath("game_chooser_lagoon.bmp"));
        // A double-click on the fourth game is OK with it.
        const POINT fourth = ItemCentre(dlg, 3);
        ClickAt(fourth.x, fourth.y);
        Sleep(50);
        ClickAt(fourth.x, fourth.y);
    }, anchor);
    EXPECT_EQ(IDOK, r);
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("the Keyboard type of train data is not keyboard type!", messages[0]);
    EXPECT_EQ("The file Tutorial\\missing.btf is not exist.", messages[1]);
    EXPECT_EQ(anchor.x, placed.right) << "the top-right corner at the anchor";
    EXPECT_EQ(anchor.y, placed.top);
    EXPECT_EQ(VIEW_BALLOON, m_view);
    EXPECT_EQ("Tutorial\\English.btf", m_file);
    EXPECT_EQ(0, m_lesson);
    EXPECT_EQ(3, user.Tutorial_FileIndex);
}
