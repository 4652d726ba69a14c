// The configuration page and the skin colour page in a sheet, run modally here while a second
// thread drives them with real clicks and keys: every refused value with its message and nothing
// written; a confirmed sheet writes exactly the changed fields; the colour page's sliders,
// presets and preview.
#include "DialogDriver.h"
#include "desk/shell/DeskApp.h"
#include "dialogs/ConfigPage.h"
#include "dialogs/SkinColorPage.h"
#include "skin/dialogs/SkinDialog.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {
CDeskApp g_app;

// Replaces an edit's text by typing.
void TypeInto(HWND edit, const std::string& text)
{
    ClickOn(edit);
    Key(VK_END);
    Key(VK_HOME, VK_SHIFT);
    Key(VK_DELETE);
    for (char ch : text) Key(static_cast<WORD>(ch));
}

std::string Text(HWND wnd) { return WindowTextOf(wnd); }

UserRecord SampleUser()
{
    UserRecord u = {};
    u.UserID = 7;
    strcpy(u.UserName, "Sam");
    u.Single_Pass = 60;
    u.Single_Fullmark = 120;
    u.IME_Pass = 20;
    u.IME_Fullmark = 60;
    u.Pass_Accuracy = 80;
    u.Error_Factor = 5;
    u.SoundOn = 1;
    u.UseInternalIME = 1;
    strcpy(u.Skin_Filename, "Lagoon");
    strcpy(u.Keyboard_LayoutFile, "English US");
    strcpy(u.IME_Codetip_File, "\xCE\xE5\xB1\xCA" "86\xB0\xE6");
    u.SkinHue = 10;
    u.SkinSaturation = -20;
    return u;
}

class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(g_app.m_szAppFolder, KL_PROGRAM_FOLDER "\\");
        g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
        g_app.m_aspect.LoadDefaults();
        g_app.m_nStraightLoginID = -1;
    }

    // Runs a sheet of the two pages on this thread while driver works on the sheet.
    INT_PTR RunSheet(UserRecord& user, const std::function<void(HWND sheet, HWND page)>& driver)
    {
        CSheetDlg sheet(&g_app.m_aspect, nullptr);
        auto* config = new CConfigPage(&user);
        auto* colour = new CSkinColorPage(&user);
        sheet.AddPage(config);
        sheet.AddPage(colour);
        m_colour = colour;
        bool driven = false;
        const INT_PTR r = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) {
            driven = true;
            driver(box, config->m_hWnd);
        });
        EXPECT_TRUE(driven) << "no sheet";
        return r;
    }

    // OK on the sheet; a message box must come up with this text; it is answered.
    void ExpectRefused(HWND sheet, const std::string& message, int focusId, HWND page)
    {
        ClickOn(GetDlgItem(sheet, IDOK));
        HWND box = WaitForDialog(GetWindowThreadProcessId(sheet, nullptr), sheet);
        ASSERT_NE(nullptr, box) << message;
        EXPECT_EQ(message, Text(GetDlgItem(box, 1))) << message;
        ClickOn(GetDlgItem(box, 6));
        Sleep(300);
        EXPECT_TRUE(IsWindowVisible(sheet)) << "the sheet stays open";
        GUITHREADINFO gi{sizeof gi};
        GetGUIThreadInfo(GetWindowThreadProcessId(sheet, nullptr), &gi);
        EXPECT_EQ(GetDlgItem(page, focusId), gi.hwndFocus) << message;
    }

    CSkinColorPage* m_colour = nullptr;
};
}  // namespace

TEST_F(Pages, EachInvalidValueIsRefusedWithItsMessageAndNothingIsWritten)
{
    UserRecord user = SampleUser();
    const UserRecord before = user;
    const struct {
        int id;
        const char* bad;
        const char* good;
        const char* message;
        int focus;
    } cases[] = {
        {1039, "9", "80", "Estimate value range error, should be  10 -- 100 .", 1039},
        {1039, "101", "80", "Estimate value range error, should be  10 -- 100 .", 1039},
        {1035, "0", "60", "Estimate value range error, should be  1 -- 999 .", 1035},
        {1036, "1000", "120", "Estimate value range error, should be  1 -- 999 .", 1036},
        {1036, "60", "120", "Full mark value is error.", 1036},
        {1037, "21", "5", "The number Range is  1 -- 20 .", 1037},
        {2037, "0", "20", "Estimate value range error, should be  1 -- 999 .", 2037},
        {1038, "1000", "60", "Estimate value range error, should be  1 -- 999 .", 1038},
        {1038, "20", "60", "Full mark value is error.", 1038},
    };
    bool shot = false;
    const INT_PTR r = RunSheet(user, [&](HWND sheet, HWND page) {
        if (!shot) {
            SaveScreen(sheet, ShotPath("config_page_builtin.bmp"));
            shot = true;
        }
        for (const auto& c : cases) {
            TypeInto(GetDlgItem(page, c.id), c.bad);
            ExpectRefused(sheet, c.message, c.focus, page);
            TypeInto(GetDlgItem(page, c.id), c.good);
        }
        ClickOn(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_EQ(0, memcmp(&before, &user, sizeof user)) << "nothing written";
}

TEST_F(Pages, AConfirmedSheetWritesExactlyTheChangedFields)
{
    UserRecord user = SampleUser();
    const INT_PTR r = RunSheet(user, [&](HWND sheet, HWND page) {
        // Words per minute: the edits show 12 and 24; the full mark becomes 36 words.
        ClickOn(GetDlgItem(page, 1026), -40);
        char text[16] = "";
        GetWindowTextA(GetDlgItem(page, 1035), text, sizeof text);
        EXPECT_STREQ("12", text);
        TypeInto(GetDlgItem(page, 1036), "36");
        ClickOn(GetDlgItem(page, 1072), -50);   // sound off
        ClickOn(GetDlgItem(page, 1068), -50);   // straight logon on
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    UserRecord expected = SampleUser();
    expected.Single_Pass = 60;
    expected.Single_Fullmark = 180;
    expected.SpeedUnit_WPM = 1;
    expected.SoundOn = 0;
    EXPECT_EQ(0, memcmp(&expected, &user, sizeof user));
    EXPECT_EQ(180u, user.Single_Fullmark);
    EXPECT_EQ(1, user.SpeedUnit_WPM);
    EXPECT_EQ(7, g_app.m_nStraightLoginID);
}

TEST_F(Pages, ColourPageSlidersPresetsAndPreview)
{
    // In the default skin.
    ASSERT_TRUE(g_app.m_aspect.LoadSkin(KL_PROGRAM_FOLDER "\\skin\\Lagoon\\skin.ini"));
    UserRecord user = SampleUser();
    std::string presetShown;
    int presetCount = 0;
    const INT_PTR r = RunSheet(user, [&](HWND sheet, HWND) {
        // The second tab: the colour page.
        CSkinColorPage* page = m_colour;
        RECT tab;
        GetWindowRect(GetDlgItem(sheet, CSheetDlg::IDC_TABSTRIP), &tab);
        // The second tab, clicked where it is drawn.
        ClickAt(tab.left + 110, tab.top + 10);
        Sleep(300);
        HWND combo = GetDlgItem(page->m_hWnd, CSkinColorPage::IDC_PRESET);
        presetCount = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        char buf[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, SendMessageA(combo, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(buf));
        presetShown = buf;   // 10 / -20 is no preset
        SaveScreen(sheet, ShotPath("colour_page_lagoon.bmp"));
        // A click at the left end of the hue slider: -180.
        HWND hue = GetDlgItem(page->m_hWnd, CSkinColorPage::IDC_HUE);
        RECT hr;
        GetWindowRect(hue, &hr);
        ClickAt(hr.left + 2, (hr.top + hr.bottom) / 2);
        EXPECT_EQ("-180", Text(GetDlgItem(page->m_hWnd, CSkinColorPage::IDC_HUE_TEXT)));
        // The second preset.
        ClickOn(combo);
        Key(VK_HOME);
        Key(VK_DOWN);
        Key(VK_RETURN);
        SaveScreen(sheet, ShotPath("colour_page_lagoon_preset.bmp"));
        ClickOn(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(IDOK, r);
    EXPECT_EQ("Customize...", presetShown);
    const std::string ini = std::string(KL_PROGRAM_FOLDER) + "\\SysDat\\Present_SkinTheme.ini";
    EXPECT_EQ(GetPrivateProfileIntA("General", "Present_Count", 0, ini.c_str()) + 1, presetCount);
    EXPECT_EQ(GetPrivateProfileIntA("Theme_2", "Hue", 999, ini.c_str()), user.SkinHue);
    EXPECT_EQ(GetPrivateProfileIntA("Theme_2", "Saturation", 999, ini.c_str()), user.SkinSaturation);
    EXPECT_EQ(0, user.SkinLight);
}
