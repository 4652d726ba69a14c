// The Game and Game settings commands of the real program, with real clicks and keys (SendInput):
// the Game menu item opens the game chooser anchored at the desk's right edge; a game and a
// lesson picked there start that game on that lesson, and what is stored after it says so; Cancel
// starts nothing; a quit while the chooser is open waits for it. In a game the Settings item opens
// the game settings sheet: game and clock stand still behind it, a game time of 121 is refused
// with its message, OK gives the game the new levels and both go on, and neither the clock nor
// the next key's delay counts the time the sheet was open.
#include "DeskKeysDriver.h"
#include "DialogDriver.h"
#include <cstdlib>

namespace {
// Where the built-in look puts the Game item at home and Settings in a game (desk coordinates).
const POINT kGameItem{410, 344}, kGameSettingsItem{615, 505};
enum { VIEW_CARD = 5, VIEW_BALLOON = 4 };
enum { IDC_GAME_LIST = 20, IDC_GAME_LESSONS = 1151, IDC_GAME_MINUTES = 1136, IDC_RDO_FASTEST = 1174 };
const char kChooserTitle[] = "Choose a game";
const char kSettingsTitle[] = "Game setting";

void GameUser(UserRecord& u)
{
    u.ChoiceLessonAtStartup = 0;
    u.Tutorial_FileIndex = 1;   // the shipped English course
    u.Train_Lesson = 1;
    u.AllowErrorKey = 1;
    u.Game_Timing = 0;
    u.GameSpeed_Level = 2;
    u.GameSpeed_AutoAdjust = 0;
}

void Pause(DWORD ms) { WaitUntil([] { return false; }, ms); }

// A key of the keyboard's navigation block (an extended key), pressed and let go.
void NavKey(WORD vk)
{
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = vk;
        in[i].ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        in[i].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | (i ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, in, sizeof(INPUT));
    Pause(120);
}

void ClickWindow(HWND wnd, int dx = 0)
{
    RECT rc;
    GetWindowRect(wnd, &rc);
    realinput::ClickScreen(POINT{(rc.left + rc.right) / 2 + dx, (rc.top + rc.bottom) / 2});
    Pause(150);
}

// The middle of a game's row in the chooser's list (rows of 50 pixels under a 4-pixel margin).
POINT GameRow(HWND chooser, int index)
{
    RECT rc;
    GetWindowRect(GetDlgItem(chooser, IDC_GAME_LIST), &rc);
    return POINT{(rc.left + rc.right) / 2, rc.top + 4 + index * 50 + 25};
}

// The desk: the frame's child window that fills it.
HWND DeskOf(HWND main)
{
    HWND best = nullptr;
    long area = 0;
    for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT rc;
        GetWindowRect(c, &rc);
        const long a = static_cast<long>(rc.right - rc.left) * (rc.bottom - rc.top);
        if (IsWindowVisible(c) && a > area) {
            area = a;
            best = c;
        }
    }
    return best;
}

// The page of a sheet: the child that holds the control.
HWND PageWith(HWND sheet, int id)
{
    for (HWND c = GetWindow(sheet, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgItem(c, id)) return c;
    return nullptr;
}
}  // namespace

class GameCommands : public DeskKeysDriver {
protected:
    HWND OpenChooser(HWND main)
    {
        Click(main, kGameItem.x, kGameItem.y);
        return run.WaitForWindow(kChooserTitle);
    }
    // The chooser's combo box opened and the lesson picked with the keys.
    static void PickLesson(HWND chooser, int entry)
    {
        ClickWindow(GetDlgItem(chooser, IDC_GAME_LESSONS));
        NavKey(VK_HOME);
        for (int i = 0; i < entry; ++i) NavKey(VK_DOWN);
        Key(VK_RETURN);
        Pause(200);
    }
    // A card game started from the chooser on the remembered lesson; its text.
    std::string StartCards(HWND main)
    {
        HWND chooser = OpenChooser(main);
        EXPECT_NE(nullptr, chooser);
        if (!chooser) return std::string();
        const POINT card = GameRow(chooser, 4);
        realinput::ClickScreen(card);
        Pause(200);
        ClickWindow(GetDlgItem(chooser, IDOK));
        EXPECT_TRUE(WaitState("mode", 4, 15000));
        EXPECT_EQ(VIEW_CARD, StateInt("view"));
        EXPECT_TRUE(WaitUntil([&] { return StateInt("gameObjects") > 0; }, 10000)) << "cards appear";
        return Text();
    }
    static void Letter(char c) { Key(LOBYTE(VkKeyScanA(c))); }
    void TypeInto(HWND edit, const char* text)
    {
        ClickWindow(edit);
        NavKey(VK_END);
        for (int i = 0; i < 8; ++i) Key(VK_BACK);
        for (const char* p = text; *p; ++p) Letter(*p);
        Pause(150);
    }
    UserRecord StoredUser()
    {
        CUserInfoFile users;
        UserRecord u{};
        if (users.Open(run.file("SysDat\\user.dat").c_str()) && users.MoveTo(0)) users.GetRecord(&u, TRUE);
        users.Close();
        return u;
    }
};

TEST_F(GameCommands, ThePickedGameStartsOnThePickedLessonAndIsStoredSo)
{
    HWND main = StartDesk(GameUser);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    HWND chooser = OpenChooser(main);
    ASSERT_NE(nullptr, chooser) << "the Game item opens the chooser";
    EXPECT_EQ(0, StateInt("mode"));

    // Its top-right corner at the desk's right edge, 50 pixels below the desk's top.
    RECT desk, placed;
    GetWindowRect(DeskOf(main), &desk);
    GetWindowRect(chooser, &placed);
    EXPECT_EQ(desk.right, placed.right);
    EXPECT_EQ(desk.top + 50, placed.top);
    HWND combo = GetDlgItem(chooser, IDC_GAME_LESSONS);
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0)) << "the user's lesson of the first file";
    Shot(chooser, "e2e_game_chooser.bmp");
    RECT frame;
    GetWindowRect(main, &frame);
    SaveScreen(frame, Shots() + "e2e_game_chooser_on_desk.bmp");

    // The card game and the fourth lesson of the English course.
    realinput::ClickScreen(GameRow(chooser, 4));
    Pause(200);
    PickLesson(chooser, 3);
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    ClickWindow(GetDlgItem(chooser, IDOK));
    ASSERT_TRUE(WaitState("mode", 4, 15000));
    EXPECT_EQ(VIEW_CARD, StateInt("view"));
    EXPECT_EQ(3, StateInt("lesson"));
    EXPECT_EQ(11, StateInt("type")) << "a game takes the lesson's whole group";
    ASSERT_TRUE(WaitUntil([&] { return StateInt("gameObjects") > 0; }, 10000));
    const std::string text = Text();
    ASSERT_GE(text.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Letter(text[i]);
        ASSERT_TRUE(WaitTyped(i + 1)) << i;
    }
    EXPECT_EQ(3, StateInt("correct"));
    Shot(main, "e2e_game_chosen_cards.bmp");

    Command(main, ID_DESK_STOP);
    const ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_TRUE(view.answered) << view.failure;
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    const std::vector<ActionRecord> stored = StoredRecords();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(3, stored[0].Lesson);
    EXPECT_EQ(VIEW_CARD, stored[0].ViewID);
    EXPECT_STREQ("Tutorial\\English.btf", stored[0].FileName);
    EXPECT_EQ(3u, stored[0].Strokes);
}

TEST_F(GameCommands, CancelStartsNothingAndAQuitWaitsForTheChooser)
{
    HWND main = StartDesk(GameUser);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    HWND chooser = OpenChooser(main);
    ASSERT_NE(nullptr, chooser);
    ClickWindow(GetDlgItem(chooser, IDCANCEL));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(chooser) || !IsWindowVisible(chooser); }, 5000));
    Pause(500);
    EXPECT_EQ(0, StateInt("mode")) << "Cancel starts nothing";
    EXPECT_EQ(0, StateInt("typed"));

    // A second chooser; the frame is told to close while it is open.
    chooser = OpenChooser(main);
    ASSERT_NE(nullptr, chooser);
    realinput::ClickScreen(GameRow(chooser, 1));
    Pause(200);
    PostMessageA(main, WM_CLOSE, 0, 0);
    Pause(1500);
    EXPECT_TRUE(run.Running()) << "the quit waits for the chooser";
    EXPECT_TRUE(IsWindowVisible(chooser));
    // Choosing a game now starts nothing: the program quits once the chooser has closed.
    ClickWindow(GetDlgItem(chooser, IDOK));
    EXPECT_EQ(0, run.WaitForExit(20000));
    EXPECT_EQ(7, StoredUser().UserID) << "the user was saved at the quit";
    EXPECT_NE(4, StateInt("mode")) << "no game began";
}

TEST_F(GameCommands, GameSettingsHoldTheGameAndClockAndARefusedTimeKeepsTheSheet)
{
    HWND main = StartDesk(GameUser);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitState("mode", 0));
    const std::string text = StartCards(main);
    ASSERT_GE(text.size(), 3u);
    Letter(text[0]);
    ASSERT_TRUE(WaitTyped(1));
    const DWORD firstKey = GetTickCount();
    Pause(300);
    EXPECT_EQ(0, StateInt("gamePaused"));
    EXPECT_EQ(0, StateInt("clockPaused"));

    Click(main, kGameSettingsItem.x, kGameSettingsItem.y);
    HWND sheet = run.WaitForWindow(kSettingsTitle);
    ASSERT_NE(nullptr, sheet) << "Settings opens the game settings sheet";
    const DWORD shown = GetTickCount();
    EXPECT_TRUE(WaitState("gamePaused", 1, 3000)) << "the game stands still behind the sheet";
    EXPECT_EQ(1, StateInt("clockPaused"));
    const long clockAtOpen = atol(StateText(State(), "clockMs").c_str());
    Shot(sheet, "e2e_game_settings.bmp");
    HWND page = PageWith(sheet, IDC_GAME_MINUTES);
    ASSERT_NE(nullptr, page);
    ClickWindow(GetDlgItem(page, IDC_RDO_FASTEST), -30);

    // 121 minutes is refused with its message, and the sheet stays.
    TypeInto(GetDlgItem(page, IDC_GAME_MINUTES), "121");
    ClickWindow(GetDlgItem(sheet, IDOK));
    HWND box = run.WaitForMessageBox(5000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("The range of the timing duration is  0 -- 120 .", KeyloomProcess::MessageText(box));
    Shot(box, "e2e_game_settings_refused.bmp");
    KeyloomProcess::PressButton(box, IDOK);
    Pause(500);
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_EQ(2, StateInt("gameSpeed")) << "nothing reached the game";

    // The sheet has been open for five seconds when a good time is confirmed.
    TypeInto(GetDlgItem(page, IDC_GAME_MINUTES), "3");
    while (GetTickCount() - shown < 5000) Pause(100);
    ClickWindow(GetDlgItem(sheet, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }, 5000));
    const DWORD open = GetTickCount() - shown;
    EXPECT_TRUE(WaitState("gamePaused", 0, 5000)) << "the game goes on";
    EXPECT_EQ(0, StateInt("clockPaused"));
    EXPECT_EQ(4, StateInt("gameSpeed")) << "the game has the new speed";
    const long clockAfter = atol(StateText(State(), "clockMs").c_str());
    EXPECT_LT(clockAfter - clockAtOpen, 1500) << "the clock did not count the sheet";

    // The next key's delay does not count the sheet either.
    Letter(text[1]);
    ASSERT_TRUE(WaitTyped(2));
    const DWORD gap = GetTickCount() - firstKey;
    Command(main, ID_DESK_STOP);
    const ResultSheetView view = AnswerResultSheet(run, SHEET_DESK);
    ASSERT_TRUE(view.answered) << view.failure;
    ASSERT_TRUE(WaitState("mode", 0, 15000));
    const ActionRecord r = Record();
    const BYTE second = static_cast<BYTE>(text[1]);
    EXPECT_EQ(1, r.KeyCount[second]);
    // At least three of the five seconds or more of the sheet are not charged.
    EXPECT_LT(r.KeyDelay[second] + 3000u, gap) << "a delay of " << r.KeyDelay[second] << " ms for a gap of " << gap
                                               << " ms with the sheet open for " << open << " ms";

    // The settings reach user.dat at the quit.
    SetForegroundWindow(main);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(0, run.WaitForExit());
    const UserRecord u = StoredUser();
    EXPECT_EQ(4, u.GameSpeed_Level);
    EXPECT_EQ(3, u.Game_Timing);
}
