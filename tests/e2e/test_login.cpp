// The login dialog of the real program driven with real keystrokes and clicks from an empty
// user.dat: new accounts through the new-user dialog, Remember me, the last user preselected,
// names in other letter case, Esc, a reused id's exercise records purged, and the colour preset
// a new user picks worn by the desk, also after a remembered restart.
#include "DeskPixels.h"
#include "DialogDriver.h"
#include "HlsColor.h"
#include "KeyloomProcess.h"
#include "LoginSteps.h"
#include "RecordFile.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
const char kRegKey[] = "Software\\Fernwick\\Typing";
std::string ConfigIni() { return AppDataFolder() + "\\Fernwick\\Typing\\config.ini"; }
std::string Shots() { return std::string(KL_BUILD_DIR) + "\\screenshots\\"; }

std::string ReadIni(const char* key)
{
    char buf[64];
    GetPrivateProfileStringA("Login", key, "<none>", buf, sizeof buf, ConfigIni().c_str());
    return buf;
}

void SendKey(WORD vk, bool down)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
    Sleep(15);
}

void Press(WORD vk, WORD modifier = 0)
{
    if (modifier) SendKey(modifier, true);
    SendKey(vk, true);
    SendKey(vk, false);
    if (modifier) SendKey(modifier, false);
    Sleep(60);
}

void Type(const std::string& text)
{
    for (char ch : text) {
        const SHORT scan = VkKeyScanA(ch);
        Press(LOBYTE(scan), (HIBYTE(scan) & 1) ? VK_SHIFT : 0);
    }
}

// A real click in the middle of a window (a dialog's control).
void ClickWindow(HWND wnd, int dx = 0)
{
    SetForegroundWindow(GetAncestor(wnd, GA_ROOT));
    Sleep(100);
    RECT rc;
    GetWindowRect(wnd, &rc);
    const int x = (rc.left + rc.right) / 2 + dx, y = (rc.top + rc.bottom) / 2;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3]{};
    for (auto& i : in) i.type = INPUT_MOUSE;
    in[0].mi.dx = (x * 65535 + sw / 2) / (sw - 1);
    in[0].mi.dy = (y * 65535 + sh / 2) / (sh - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
    Sleep(250);
}

// Waits until the window has stopped moving and growing (an opening zoom).
void WaitUntilStill(HWND wnd)
{
    RECT last{};
    GetWindowRect(wnd, &last);
    for (int i = 0; i < 40; ++i) {
        Sleep(100);
        RECT now{};
        GetWindowRect(wnd, &now);
        if (EqualRect(&now, &last)) return;
        last = now;
    }
}

// The text of another process's control (WM_GETTEXT is carried across processes).
std::string ControlText(HWND wnd)
{
    char buf[128] = "";
    SendMessageA(wnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}

HWND ChildWithText(HWND parent, const std::string& text)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (KeyloomProcess::WindowText(c) == text && IsWindowVisible(c)) return c;
    return nullptr;
}

// The login dialog's name field, emptied and given the text by typing.
void TypeName(HWND login, const std::string& name)
{
    ClickWindow(GetDlgItem(login, 1024), -30);
    Press(VK_END);
    Press(VK_HOME, VK_SHIFT);
    Press(VK_DELETE);
    Type(name);
}

struct StoredUser {
    int id;
    std::string name;
    int hue, saturation;
    DWORD timesUsage;
};

std::vector<StoredUser> Users(const std::string& path)
{
    std::vector<StoredUser> out;
    CUserInfoFile file;
    if (!file.Open(path.c_str()) || !file.MoveFirst()) return out;
    UserRecord u;
    for (DWORD i = 0; i < file.m_nCount; ++i) {
        if (i > 0 && !file.MoveNext()) break;
        if (!file.GetRecord(&u)) break;
        out.push_back({u.UserID, u.UserName, u.SkinHue, u.SkinSaturation, u.TimesUsage});
    }
    return out;
}

std::vector<int> ActionIds(const std::string& path)
{
    std::vector<int> ids;
    CActionFile file;
    if (!file.Open(path.c_str()) || !file.MoveFirst()) return ids;
    ActionRecord a;
    for (DWORD i = 0; i < file.m_nCount; ++i) {
        if (i > 0 && !file.MoveNext()) break;
        if (!file.GetRecord(&a)) break;
        ids.push_back(a.UserID);
    }
    return ids;
}

// The desk of the main window against the program's own shift of its backdrops: the expected
// shift and the start-up look's.
ShiftMatches DeskShift(KeyloomProcess& run, HWND main, const HlsShift& shift)
{
    HWND desk = FindWindowExA(main, nullptr, nullptr, "TypingDeskWnd");
    EXPECT_NE(nullptr, desk);
    HMODULE exe = LoadLibraryExA(run.file("Keyloom.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(nullptr, exe);
    if (!desk || !exe) return ShiftMatches{};
    SetForegroundWindow(main);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The desk paints in its own time: sampled until it shows the shift, within a generous limit.
    ShiftMatches m;
    for (DWORD waited = 0; waited < 15000; waited += 250) {
        m = DeskBackdropMatches(
            desk, exe, [&](COLORREF c) { return ShiftColor(c, shift); },
            [](COLORREF c) { return ShiftColor(c, HlsShift{-75, 0, -74}); });
        if (m.shift > 500) break;
        Sleep(250);
    }
    FreeLibrary(exe);
    return m;
}

class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteFileA(ConfigIni().c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRegKey);
        CreateDirectoryA(Shots().c_str(), nullptr);
        CapsLockOff();
    }
    void TearDown() override { SetUp(); }

    // Enter on a new name: the question, Yes, the new-user dialog, the preset moved down by
    // presetSteps, OK; the main window.
    HWND CreateAccount(KeyloomProcess& run, HWND login, const std::string& name, int presetSteps,
                       const std::string& shot = "")
    {
        Press(VK_RETURN);
        HWND box = run.WaitForMessageBox();
        EXPECT_NE(nullptr, box);
        if (!box) return nullptr;
        EXPECT_EQ("The user " + name + " is not exist.\r\nDo you create it?", KeyloomProcess::MessageText(box));
        EXPECT_FALSE(IsWindowVisible(login)) << "the dialog is hidden while the question is asked";
        HWND yes = ChildWithText(box, "&Yes");
        EXPECT_NE(nullptr, yes);
        // On a loaded machine the box may still be opening when it is first clicked: the click is
        // given again while the box stays up.
        HWND dlg = nullptr;
        for (int attempt = 0; yes && !dlg && attempt < 3; ++attempt) {
            if (IsWindow(yes) && IsWindowVisible(box)) {
                WaitUntilStill(box);
                ClickWindow(yes);
            }
            dlg = run.WaitForWindow("New user", 8000);
        }
        EXPECT_NE(nullptr, dlg);
        if (!dlg) return nullptr;
        // In the middle of the screen, as the login dialog was.
        WaitUntilStill(dlg);
        RECT at;
        GetWindowRect(dlg, &at);
        EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (at.left + at.right) / 2, 2);
        EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, (at.top + at.bottom) / 2, 2);
        if (!shot.empty()) KeyloomProcess::SaveScreenshot(dlg, Shots() + shot + "_first.bmp");
        if (presetSteps > 0) {
            ClickWindow(GetDlgItem(dlg, 1151));
            for (int i = 0; i < presetSteps; ++i) Press(VK_DOWN);
            Press(VK_RETURN);
            if (!shot.empty()) KeyloomProcess::SaveScreenshot(dlg, Shots() + shot + "_picked.bmp");
        }
        ClickWindow(GetDlgItem(dlg, IDOK));
        HWND main = run.WaitForWindow("Keyloom");
        // The new user's first desk opens the lesson choice (the default); it waits at home.
        if (main) EXPECT_TRUE(CancelStartupLessonChoice(run));
        return main;
    }

    void Quit(KeyloomProcess& run, HWND main)
    {
        ASSERT_NE(nullptr, main);
        // The lesson choice a new user's desk opens holds the quit until it closes.
        CancelStartupLessonChoice(run, 1500);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, run.WaitForExit());
    }
};
}  // namespace

TEST_F(Login, AccountsAreMadeFoundAndRememberedAcrossRestarts)
{
    KeyloomProcess run;
    const std::string userDat = run.file("SysDat\\user.dat");
    const std::string presets = run.file("SysDat\\Present_SkinTheme.ini");
    const int hue2 = GetPrivateProfileIntA("Theme_2", "Hue", 999, presets.c_str());
    const int sat2 = GetPrivateProfileIntA("Theme_2", "Saturation", 999, presets.c_str());
    const int hue1 = GetPrivateProfileIntA("Theme_1", "Hue", 999, presets.c_str());

    // An empty user.dat: the dialog with an empty list; Esc leaves it up; a new name.
    ASSERT_TRUE(run.Start());
    HWND login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    KeyloomProcess::SaveScreenshot(login, Shots() + "login_empty.bmp");
    EXPECT_EQ(0, SendMessageA(GetDlgItem(login, 1024), CB_GETCOUNT, 0, 0));
    TypeName(login, "Alice");
    Press(VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(login));
    HWND main = CreateAccount(run, login, "Alice", 1, "newuser");
    ASSERT_NE(nullptr, main);
    EXPECT_FALSE(IsWindowVisible(login));
    // The account is stored at once, complete.
    auto users = Users(userDat);
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ(1, users[0].id);
    EXPECT_EQ(hue2, users[0].hue);
    EXPECT_EQ(sat2, users[0].saturation);
    KeyloomProcess::SaveScreenshot(main, Shots() + "login_main_preset.bmp");
    Quit(run, main);
    EXPECT_EQ("1", ReadIni("LastUserID"));
    EXPECT_EQ("-1", ReadIni("StraightLoginID"));

    // Not remembered: the dialog again with Alice preselected; a second account, remembered.
    ASSERT_TRUE(run.Start());
    login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    EXPECT_EQ("Alice", ControlText(GetDlgItem(login, 1024)));
    TypeName(login, "Bob");
    ClickWindow(GetDlgItem(login, 1025));
    KeyloomProcess::SaveScreenshot(login, Shots() + "login_with_users.bmp");
    main = CreateAccount(run, login, "Bob", 0);
    Quit(run, main);
    users = Users(userDat);
    ASSERT_EQ(2u, users.size());
    EXPECT_EQ("Bob", users[1].name);
    EXPECT_EQ(2, users[1].id);
    EXPECT_EQ(hue1, users[1].hue) << "the first preset is chosen when none is picked";
    EXPECT_EQ("2", ReadIni("StraightLoginID"));

    // Remembered: straight to the main window.
    ASSERT_TRUE(run.Start());
    main = run.WaitForWindow("Keyloom");
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(CancelStartupLessonChoice(run)) << "the new user's default: the lesson choice first";
    for (HWND h : run.TopWindows()) EXPECT_EQ("Keyloom", KeyloomProcess::WindowText(h));
    Quit(run, main);

    // Forgotten again: Bob is preselected as the whole name; "  aLiCe" finds Alice.
    WritePrivateProfileStringA("Login", "StraightLoginID", "-1", ConfigIni().c_str());
    ASSERT_TRUE(run.Start());
    login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    EXPECT_EQ("Bob", ControlText(GetDlgItem(login, 1024)));
    EXPECT_EQ(2, SendMessageA(GetDlgItem(login, 1024), CB_GETCOUNT, 0, 0));
    TypeName(login, "  aLiCe");
    Press(VK_RETURN);
    main = run.WaitForWindow("Keyloom");
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(CancelStartupLessonChoice(run));
    for (HWND h : run.TopWindows()) EXPECT_EQ("Keyloom", KeyloomProcess::WindowText(h)) << "no question asked";
    Quit(run, main);
    EXPECT_EQ("1", ReadIni("LastUserID"));
    users = Users(userDat);
    ASSERT_EQ(2u, users.size());
    EXPECT_EQ(2u, users[0].timesUsage);
}

TEST_F(Login, PreselectionMatchesTheWholeNameAndTheCloseBoxQuits)
{
    KeyloomProcess run;
    // Bob comes first in the file; the last user is Bo.
    {
        CUserInfoFile file;
        ASSERT_TRUE(file.Open(run.file("SysDat\\user.dat").c_str()));
        for (auto [id, name] : {std::pair<int, const char*>{1, "Bob"}, {2, "Bo"}}) {
            UserRecord u = {};
            u.UserID = id;
            strcpy(u.UserName, name);
            ASSERT_TRUE(file.AddRecord(&u));
        }
    }
    WritePrivateProfileStringA("Login", "LastUserID", "2", ConfigIni().c_str());
    ASSERT_TRUE(run.Start());
    HWND login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    HWND combo = GetDlgItem(login, 1024);
    EXPECT_EQ("Bo", ControlText(combo));
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // Alt+F4 on the dialog: no main window, so the program ends.
    SetForegroundWindow(login);
    Sleep(100);
    Press(VK_F4, VK_MENU);
    EXPECT_EQ(0, run.WaitForExit());
}

TEST_F(Login, AReusedIdPurgesOnlyItsOwnExerciseRecords)
{
    KeyloomProcess run;
    {
        CUserInfoFile users;
        ASSERT_TRUE(users.Open(run.file("SysDat\\user.dat").c_str()));
        for (auto [id, name] : {std::pair<int, const char*>{1, "Ann"}, {2, "Ben"}, {3, "Cy"}, {4, "Dee"}}) {
            UserRecord u = {};
            u.UserID = id;
            strcpy(u.UserName, name);
            ASSERT_TRUE(users.AddRecord(&u));
        }
        ASSERT_TRUE(users.MoveTo(2));
        ASSERT_TRUE(users.DeleteRecord());   // Cy's id 3 is free again
        CActionFile actions;
        ASSERT_TRUE(actions.Open(run.file("SysDat\\action.dat").c_str()));
        for (int id : {3, 1, 3, 3, 2, 4, 3}) {
            ActionRecord a = {};
            a.UserID = id;
            ASSERT_TRUE(actions.AddRecord(&a));
        }
    }
    ASSERT_TRUE(run.Start());
    HWND login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    TypeName(login, "Carol");
    HWND main = CreateAccount(run, login, "Carol", 0);
    Quit(run, main);
    auto users = Users(run.file("SysDat\\user.dat"));
    ASSERT_EQ(4u, users.size());
    EXPECT_EQ("Carol", users[3].name);
    EXPECT_EQ(3, users[3].id);
    EXPECT_EQ((std::vector<int>{1, 2, 4}), ActionIds(run.file("SysDat\\action.dat")));
}

TEST_F(Login, TheChosenColourShiftIsWornByTheDeskAndAfterARememberedRestart)
{
    KeyloomProcess run;
    const std::string presets = run.file("SysDat\\Present_SkinTheme.ini");
    // The seventh preset: a shift of both hue and saturation.
    const HlsShift shift{static_cast<int>(GetPrivateProfileIntA("Theme_7", "Hue", 0, presets.c_str())), 0,
                         static_cast<int>(GetPrivateProfileIntA("Theme_7", "Saturation", 0, presets.c_str()))};
    ASSERT_TRUE(shift.hue != 0 && shift.sat != 0);
    ASSERT_TRUE(run.Start());
    HWND login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    TypeName(login, "Dora");
    ClickWindow(GetDlgItem(login, 1025));
    HWND main = CreateAccount(run, login, "Dora", 6, "newuser_preset7");
    ASSERT_NE(nullptr, main);
    KeyloomProcess::SaveScreenshot(main, Shots() + "desk_preset7.bmp");
    ShiftMatches m = DeskShift(run, main, shift);
    EXPECT_GT(m.shift, 500) << "the desk's background wears the chosen shift";
    EXPECT_LT(m.other * 20, m.shift) << "not the start-up look";
    Quit(run, main);

    // Remembered: straight to the desk, in the same colours.
    ASSERT_TRUE(run.Start());
    main = run.WaitForWindow("Keyloom");
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(CancelStartupLessonChoice(run));
    KeyloomProcess::SaveScreenshot(main, Shots() + "desk_preset7_remembered.bmp");
    m = DeskShift(run, main, shift);
    EXPECT_GT(m.shift, 500);
    EXPECT_LT(m.other * 20, m.shift);
    Quit(run, main);
}

TEST_F(Login, ASecondStartWhileTheFirstIsAtItsLoginBringsThatForwardAndEnds)
{
    KeyloomProcess run;
    ASSERT_TRUE(run.Start());
    HWND login = run.WaitForWindow("Login");
    ASSERT_NE(nullptr, login);
    // A window of this test in front, to see the login come forward.
    HWND other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    auto startSecond = [&](const char* when) {
        SetForegroundWindow(other);
        Sleep(200);
        KeyloomProcess second;
        const std::string userDat = TempDir::read(second.file("SysDat\\user.dat"));
        ASSERT_TRUE(second.Start());
        EXPECT_EQ(0, second.WaitForExit()) << when;
        EXPECT_TRUE(second.TopWindows().empty());
        EXPECT_EQ(userDat, TempDir::read(second.file("SysDat\\user.dat"))) << when;
        EXPECT_TRUE(run.Running()) << when;
    };
    startSecond("at the login");
    EXPECT_EQ(login, GetForegroundWindow()) << "the first copy's login comes forward";
    DestroyWindow(other);
    other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);

    // The keys typed next go to that login; over its question, a further start brings the question.
    TypeName(login, "Zed");
    Press(VK_RETURN);
    HWND box = run.WaitForMessageBox();
    ASSERT_NE(nullptr, box);
    startSecond("at the question");
    EXPECT_EQ(box, GetForegroundWindow()) << "what the login shows comes forward";
    DestroyWindow(other);
    KeyloomProcess::PressButton(box, IDNO);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(login) != FALSE; }, 10000));
    TypeName(login, "Zed");
    HWND main = CreateAccount(run, login, "Zed", 0);
    ASSERT_NE(nullptr, main);
    Quit(run, main);
    auto users = Users(run.file("SysDat\\user.dat"));
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ("Zed", users[0].name);
}
