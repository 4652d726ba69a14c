// The game settings page: its values without windows, then the page alone in a sheet as the desk
// shows it, run modally here while a second thread drives it with real clicks and keys: every
// refused game time with its message and nothing written, a confirmed sheet writes exactly the
// four game fields, a damaged level shows the nearest one; screenshots in both looks.
#include "DialogDriver.h"
#include "TypingApp.h"
#include "dialogs/games/GameSettingPage.h"
#include "dialogs/games/GameSettingValues.h"
#include "skin/dialogs/SkinDialog.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {
CTypingApp g_app;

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
        if (c.parses) EXPECT_EQ(c.minutes, minutes) << c.text;
        else EXPECT_EQ(-999, minutes) << "a refused text leaves the value alone: " << c.text;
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
