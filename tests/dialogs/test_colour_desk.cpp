// The skin colour page run in a sheet over the real main frame and desk, driven with real clicks
// and keys: a preset and the full-screen box chosen, OK; the user record holds the choice, the
// desk is repainted in the new colours (its backdrops through the program's own shift) and the
// frame fills the work area.
#include "DeskPixels.h"
#include "DialogDriver.h"
#include "HlsColor.h"
#include "desk/shell/DeskApp.h"
#include "desk/shell/MainFrame.h"
#include "dialogs/SkinColorPage.h"
#include "skin/dialogs/SkinDialog.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
CDeskApp g_app;

ShiftMatches DeskMatches(CMainFrame& frame, const HlsShift& want, const HlsShift& other)
{
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Sampled until the screen shows the expected colours, within a generous limit.
    ShiftMatches m;
    for (int round = 0; round < 60; ++round) {
        PumpMessages(20);
        m = DeskBackdropMatches(
            frame.m_desk.m_hWnd, GetModuleHandleA(nullptr), [&](COLORREF c) { return ShiftColor(c, want); },
            [&](COLORREF c) { return ShiftColor(c, other); });
        if (m.shift > 500) break;
    }
    return m;
}
}  // namespace

TEST(ColourPageAtTheDesk, OkRepaintsTheDeskWithTheChosenShiftAndAppliesFullScreen)
{
    strcpy(g_app.m_szAppFolder, KL_PROGRAM_FOLDER "\\");
    SetCurrentDirectoryA(g_app.m_szAppFolder);
    g_app.m_aspect.m_hResModule = GetModuleHandleA(nullptr);
    auto user = std::make_unique<UserRecord>();
    auto action = std::make_unique<ActionRecord>();
    ASSERT_TRUE(g_app.LoadUserDefaults(*user));
    user->UserID = 1;
    strcpy(user->UserName, "Iris");
    user->SkinHue = user->SkinSaturation = user->SkinLight = 0;
    user->FullScreen = 0;
    memset(user->Skin_Filename, 0, sizeof user->Skin_Filename);
    g_app.m_pUser = user.get();
    g_app.m_pAction = action.get();
    g_app.ApplyUserLook(FALSE);

    const std::string presets = std::string(g_app.m_szAppFolder) + "SysDat\\Present_SkinTheme.ini";
    const HlsShift before{0, 0, 0};
    const HlsShift sky{static_cast<int>(GetPrivateProfileIntA("Theme_7", "Hue", 0, presets.c_str())), 0,
                       static_cast<int>(GetPrivateProfileIntA("Theme_7", "Saturation", 0, presets.c_str()))};
    ASSERT_TRUE(sky.hue != 0 && sky.sat != 0);

    auto* frame = new CMainFrame;
    g_app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->Create(nullptr, "Keyloom", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
    frame->SetFullScreen(FALSE);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    SetForegroundWindow(frame->m_hWnd);
    PumpMessages(20);
    ShiftMatches m = DeskMatches(*frame, before, sky);
    EXPECT_GT(m.shift, 500) << "the desk starts in the user's colours";
    RECT windowed;
    frame->GetWindowRect(&windowed);

    // The colour page in a sheet: the seventh preset, full screen, OK.
    const int hueBefore = user->SkinHue, saturationBefore = user->SkinSaturation;
    CSheetDlg sheet(&g_app.m_aspect, frame);
    auto* page = new CSkinColorPage(user.get());
    sheet.AddPage(page);
    const INT_PTR result = RunDriven([&] { return sheet.DoModal(); }, [&](HWND box) {
        HWND combo = GetDlgItem(page->m_hWnd, CSkinColorPage::IDC_PRESET);
        ClickOn(combo);
        for (int i = 0; i < 6; ++i) Key(VK_DOWN);
        Key(VK_RETURN);
        ClickOn(GetDlgItem(page->m_hWnd, CSkinColorPage::IDC_FULLSCREEN));
        SaveScreen(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                   ShotPath("colour_page_over_desk.bmp"));
        ClickOn(GetDlgItem(box, IDOK));
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(sky.hue, user->SkinHue);
    EXPECT_EQ(sky.sat, user->SkinSaturation);
    EXPECT_EQ(1, user->FullScreen);
    frame->ApplyColourChoice(hueBefore, saturationBefore);

    m = DeskMatches(*frame, sky, before);
    EXPECT_GT(m.shift, 500) << "the desk wears the new shift";
    EXPECT_LT(m.other * 20, m.shift) << "nothing of the old colours is left";
    EXPECT_TRUE(frame->m_bFullScreen);
    RECT work, now;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    frame->GetWindowRect(&now);
    EXPECT_TRUE(EqualRect(&work, &now));
    SaveScreen(now, ShotPath("desk_after_colour_page.bmp"));

    // Nothing changed: the colours stay, the frame goes back to its window.
    user->FullScreen = 0;
    frame->ApplyColourChoice(user->SkinHue, user->SkinSaturation);
    PumpMessages(20);
    EXPECT_FALSE(frame->m_bFullScreen);
    m = DeskMatches(*frame, sky, before);
    EXPECT_GT(m.shift, 500);

    g_app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    PumpMessages(10);
    g_app.m_pUser = nullptr;
    g_app.m_pAction = nullptr;
}
