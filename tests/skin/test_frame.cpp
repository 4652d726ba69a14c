// The skinned frame: hit testing and sizing arithmetic, a skinned window and panel under the
// real window manager of the system, and screenshots of both looks and a colour shift.
#include "FontAdjustDlg.h"
#include "FrameWnd.h"
#include "KeyloomProcess.h"
#include "PoisonedHeap.h"
#include "SkinFrame.h"
#include "TempDir.h"
#include "TypingAspect.h"
#include "Screenshots.h"
#include <gtest/gtest.h>

namespace {
void Pump()
{
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// The built-in window record: caption 34, borders 13, 13, 20, corners 48, buttons 24 x 20.
FrameLayout BuiltInLayout(DWORD style)
{
    FrameLayout f;
    f.width = 400;
    f.height = 300;
    f.captionHeight = 34;
    f.leftBorder = f.rightBorder = 13;
    f.bottomHeight = 20;
    f.buttonXStart = 2;
    f.buttonYStart = -8;
    f.buttonWidth = 24;
    f.buttonHeight = 20;
    f.style = style;
    return f;
}

TEST(SkinFrameArithmetic, HitTestTable)
{
    const DWORD all = WS_OVERLAPPEDWINDOW;
    // yb = -8 + (34 - 20 + 8) / 2 + 1 = 4; g = 4; buttons end at W - r - 4 = 383.
    struct Case { DWORD style; int x, y; int hit; bool fixed; };
    const Case cases[] = {
        {all, 370, 10, HTCLOSE, false},        {all, 383, 23, HTCLOSE, false},
        {all, 370, 4, HTTOPRIGHT, false},      // not below yb: the sizing corner
        {all, 370, 24, HTCAPTION, false},      // below the close button: the caption, not the button
        {all, 370, 150, HTCLIENT, false},      // far below: never the close button
        {all, 398, 150, HTRIGHT, false},       // the right border beside it
        {all, 340, 10, HTMAXBUTTON, false},    {all, 312, 10, HTMINBUTTON, false},
        {all, 8, 10, HTSYSMENU, false},        {all, 200, 15, HTCAPTION, false},
        {all, 200, 15, HTCLIENT, true},        {all, 370, 10, HTCLOSE, true},
        {all, 1, 1, HTTOPLEFT, false},         {all, 399, 1, HTTOPRIGHT, false},
        {all, 1, 299, HTBOTTOMLEFT, false},    {all, 399, 299, HTBOTTOMRIGHT, false},
        {all, 200, 290, HTBOTTOM, false},      {all, 1, 150, HTLEFT, false},
        {all, 200, 150, HTCLIENT, false},
        // A fixed-size dialog: no sizing edges, no maximize or minimize button.
        {WS_CAPTION | WS_SYSMENU, 1, 150, HTCLIENT, false}, {WS_CAPTION | WS_SYSMENU, 340, 10, HTCAPTION, false},
        {WS_CAPTION | WS_SYSMENU, 370, 10, HTCLOSE, false},
        {WS_CAPTION, 370, 10, HTCAPTION, false},   // no system menu: no buttons
    };
    for (const Case& c : cases) {
        FrameLayout f = BuiltInLayout(c.style);
        f.fixed = c.fixed;
        EXPECT_EQ(SkinFrameHitTest(f, c.x, c.y), c.hit) << c.x << "," << c.y << " style " << std::hex << c.style;
    }
}

TEST(SkinFrameArithmetic, ButtonPlacesSizesAndMinimum)
{
    CaptionButtonPlaces p = PlaceCaptionButtons(BuiltInLayout(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(p.close, 400 + 2 - 24 - 13 - 4);
    EXPECT_EQ(p.maximize, p.close - 28);
    EXPECT_EQ(p.minimize, p.close - 56);
    EXPECT_EQ(p.top, 4);
    p = PlaceCaptionButtons(BuiltInLayout(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(p.maximize, p.close - 28);   // the place of the missing maximize box
    p = PlaceCaptionButtons(BuiltInLayout(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(p.maximize, -1);
    EXPECT_EQ(p.minimize, -1);

    SkinFrameMetrics m{};
    m.nCaptionHeight = 34;
    m.nLeftBorder = m.nRightBorder = 13;
    m.nBottomHeight = 20;
    m.nWidthLeftTop = m.nWidthRightTop = m.nWidthLeftBottom = m.nWidthRightBottom = 48;
    SIZE least = SkinMinTrackSize(m);
    EXPECT_EQ(least.cx, 122);
    EXPECT_EQ(least.cy, 54);

    RECT window = {100, 100, 500, 400};
    RECT rc = SkinNcCalcSize(window, m, WS_OVERLAPPEDWINDOW, 0, false, 4);
    EXPECT_EQ(rc.top, 100 + 34 - 4);
    EXPECT_EQ(rc.left, 100 + 13 - 4);
    EXPECT_EQ(rc.right, 500 - 13 + 4);
    EXPECT_EQ(rc.bottom, 400 - 20 + 4);
    rc = SkinNcCalcSize(window, m, WS_OVERLAPPEDWINDOW, 0, true, 4);
    EXPECT_EQ(rc.top, 100 + 34 - 13);
    EXPECT_EQ(rc.left, 100);
    rc = SkinNcCalcSize(window, m, WS_POPUP | WS_BORDER, 0, false, 0);
    EXPECT_EQ(rc.top, 100 + 20);   // a bottom-height strip on top without a caption
    rc = SkinNcCalcSize(window, m, WS_POPUP, 0, false, 0);
    EXPECT_EQ(rc.top, 100);
    EXPECT_EQ(rc.left, 100);
}

// A top-level window drawn by the skin, with a skinned panel and a static text inside.
class SkinnedWnd : public CWnd {
public:
    CSkinFrame frame;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        LRESULT result = 0;
        if (frame.OnMessage(msg, w, l, result)) return result;
        if (msg == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(frame.OnCtlColor(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l), CTLCOLOR_STATIC));
        return CWnd::WindowProc(msg, w, l);
    }
};

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

struct Scene {
    SkinnedWnd wnd;
    CSkinPanelWnd panel;
    HWND label = nullptr;
    HWND panelLabel = nullptr;

    bool Make(CTypingAspect& aspect, const char* title, DWORD style = WS_OVERLAPPEDWINDOW, int x = 40, int y = 40)
    {
        wnd.frame.Attach(&wnd, &aspect);
        if (!wnd.CreateEx(0, nullptr, title, style, x, y, 460, 320, nullptr, nullptr)) return false;
        RECT rc = {16, 16, 250, 150};
        if (!panel.Create("Clock", WS_CAPTION | WS_VISIBLE, rc, &wnd, &aspect)) return false;
        panelLabel = CreateWindowA("STATIC", "A skinned panel", WS_CHILD | WS_VISIBLE, 12, 14, 200, 18, panel.m_hWnd,
                                   nullptr, nullptr, nullptr);
        label = CreateWindowA("STATIC", "Static text tinted by the skin", WS_CHILD | WS_VISIBLE, 16, 180, 300, 18,
                              wnd.m_hWnd, nullptr, nullptr, nullptr);
        HFONT font = static_cast<HFONT>(aspect.m_fontButton.GetSafeHandle());
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SendMessageA(panelLabel, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        wnd.ShowWindow(SW_SHOW);
        SetForegroundWindow(wnd.m_hWnd);
        Pump();
        return true;
    }
    LRESULT HitAt(int x, int y)
    {
        RECT wr;
        wnd.GetWindowRect(&wr);
        return wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y));
    }
};

TEST(SkinFrameWindow, CaptionIsTheFramesNotTheSystems)
{
    Aspect aspect;
    aspect.LoadDefaults();
    Scene s;
    ASSERT_TRUE(s.Make(aspect, "Skinned"));
    EXPECT_EQ(s.wnd.GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(s.wnd.frame.GetSavedStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    // The client lies inside the skin's borders.
    RECT wr, cr;
    s.wnd.GetWindowRect(&wr);
    s.wnd.GetClientRect(&cr);
    POINT origin = {0, 0};
    ClientToScreen(s.wnd.m_hWnd, &origin);
    EXPECT_EQ(origin.x - wr.left, 13);
    EXPECT_EQ(origin.y - wr.top, 34);
    EXPECT_EQ(wr.right - origin.x - cr.right, 13);
    EXPECT_EQ(wr.bottom - origin.y - cr.bottom, 20);

    const int W = wr.right - wr.left;
    EXPECT_EQ(s.HitAt(W / 2, 15), HTCAPTION);
    EXPECT_EQ(s.HitAt(W - 13 - 4 - 10, 10), HTCLOSE);
    EXPECT_NE(s.HitAt(W - 13 - 4 - 10, 60), HTCLOSE);
    s.wnd.frame.SetFixed(TRUE);
    EXPECT_EQ(s.HitAt(W / 2, 15), HTCLIENT);
    EXPECT_EQ(s.HitAt(W - 13 - 4 - 10, 10), HTCLOSE);
    s.wnd.frame.SetFixed(FALSE);

    MINMAXINFO info{};
    s.wnd.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 122);
    EXPECT_EQ(info.ptMinTrackSize.y, 54);

    // ModifyStyle treats the window as captioned: it stays so when other bits change.
    s.wnd.frame.ModifyStyle(WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(s.wnd.frame.GetSavedStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_EQ(s.wnd.GetStyle() & WS_CAPTION, 0u);
    s.wnd.frame.ModifyStyle(0, WS_MAXIMIZEBOX);

    // The maximize button maximizes without giving the caption back, and restores again.
    s.wnd.SendMessage(WM_NCLBUTTONDOWN, HTMAXBUTTON, 0);
    Pump();
    EXPECT_TRUE(IsZoomed(s.wnd.m_hWnd));
    EXPECT_EQ(s.wnd.GetStyle() & WS_CAPTION, 0u);
    s.wnd.SendMessage(WM_NCLBUTTONDOWN, HTMAXBUTTON, 0);
    Pump();
    EXPECT_FALSE(IsZoomed(s.wnd.m_hWnd));

    // The panel always draws its active look.
    EXPECT_TRUE(s.panel.Frame().IsActiveLook());
    s.wnd.DestroyWindow();
}

// The main window's way out: a skinned frame that deletes itself, closed by a click on the
// skin's close box (the frame sends WM_CLOSE from inside WM_NCLBUTTONDOWN). Its freed memory must
// stay untouched.
TEST(SkinFrameWindow, CloseBoxClickDeletesASelfDeletingFrameCleanly)
{
    class SkinnedFrame : public CFrameWnd, public PoisonedHeap {
    public:
        CSkinFrame frame;
        LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
        {
            LRESULT result = 0;
            if (frame.OnMessage(msg, w, l, result)) return result;
            return CFrameWnd::WindowProc(msg, w, l);
        }
    };
    Aspect aspect;
    aspect.LoadDefaults();
    PoisonedHeap::Reset();
    auto* wnd = new SkinnedFrame;
    wnd->frame.Attach(wnd, &aspect);
    ASSERT_TRUE(wnd->CreateEx(WS_EX_TOPMOST, nullptr, "Close me", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300,
                              200, nullptr, nullptr));
    HWND h = wnd->m_hWnd;
    SetForegroundWindow(h);
    Pump();
    RECT wr;
    GetWindowRect(h, &wr);
    POINT at = {wr.right - 13 - 4 - 10, wr.top + 10};
    ASSERT_EQ(HTCLOSE, SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)));

    INPUT in[3] = {};
    for (INPUT& i : in) i.type = INPUT_MOUSE;
    in[0].mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in[0].mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Other test programs share the display: click only while the close box is this window's.
    for (int attempt = 0; attempt < 5 && IsWindow(h); ++attempt) {
        SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(h);
        Pump();
        if (WindowFromPoint(at) != h) continue;
        SendInput(3, in, sizeof(INPUT));
        for (int i = 0; i < 5 && IsWindow(h); ++i) Pump();
    }

    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(1, PoisonedHeap::Freed());
    EXPECT_TRUE(PoisonedHeap::FreedIntact());
}

// A dialog made from a captioned template, its frame drawn by the skin.
class SkinnedDlg : public CFontAdjustDlg {
public:
    CSkinFrame frame;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        LRESULT result = 0;
        if (frame.OnMessage(msg, w, l, result)) return result;
        return CFontAdjustDlg::WindowProc(msg, w, l);
    }
};

TEST(SkinFrameWindow, CaptionedDialogTemplate)
{
    Aspect aspect;
    aspect.LoadDefaults();
    SkinnedDlg dlg;
    dlg.frame.Attach(&dlg, &aspect);
    ASSERT_TRUE(dlg.Create(200));
    EXPECT_EQ(dlg.GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(dlg.frame.GetSavedStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    RECT wr;
    dlg.GetWindowRect(&wr);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(wr.left + 60, wr.top + 15)), HTCAPTION);
    // Removing the caption takes the system menu with it.
    dlg.frame.ModifyStyle(WS_CAPTION, 0);
    EXPECT_EQ(dlg.frame.GetSavedStyle() & (WS_CAPTION | WS_SYSMENU), 0u);
    dlg.DestroyWindow();
}

TEST(SkinFrameWindow, BorderlessWindowKeepsTheSystemsFrame)
{
    Aspect aspect;
    aspect.LoadDefaults();
    SkinnedWnd wnd;
    wnd.frame.Attach(&wnd, &aspect);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    RECT cr;
    wnd.GetClientRect(&cr);
    EXPECT_EQ(cr.right, 200);
    EXPECT_EQ(cr.bottom, 100);
    wnd.DestroyWindow();
}

TEST(SkinFrameWindow, OwnRecordShapesTheWindow)
{
    Aspect aspect;
    aspect.LoadDefaults();
    Scene s;
    ASSERT_TRUE(s.Make(aspect, "Shaped"));
    EXPECT_EQ(GetWindowRgn(s.wnd.m_hWnd, nullptr), ERROR);   // the aspect's record asks for no outline
    SkinFrameMetrics shaped = aspect.m_frameWindow;
    shaped.bApplyRegion = 1;
    s.wnd.frame.SetFrameMetrics(&shaped, FALSE, TRUE);
    s.wnd.frame.ApplyFrame();
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(s.wnd.m_hWnd, probe), ERROR);
    EXPECT_FALSE(PtInRegion(probe, 0, 0));
    EXPECT_TRUE(PtInRegion(probe, 200, 10));
    DeleteObject(probe);
    s.wnd.frame.SetFrameMetrics(nullptr, FALSE, FALSE);
    s.wnd.DestroyWindow();
}

TEST(SkinFrameWindow, ScreenshotsOfBothLooksAndAColourShift)
{
    struct Look { const char* name; const char* title; bool skin; HlsShift shift; };
    const Look looks[] = {
        {"skin_builtin.bmp", "Keyloom - built-in look", false, {0, 0, 0}},
        {"skin_builtin_shift.bmp", "Keyloom - built-in look, start-up shift", false, {-75, 0, -74}},
        {"skin_builtin_hue.bmp", "Keyloom - built-in look, hue shift", false, {120, 10, 30}},
        {"skin_lagoon.bmp", "Keyloom - Lagoon skin", true, {0, 0, 0}},
    };
    TempDir dir;
    std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    for (const Look& look : looks) {
        Aspect aspect;
        aspect.SetHLSShift(look.shift.hue, look.shift.light, look.shift.sat);
        aspect.LoadDefaults();
        if (look.skin) {
            ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        }
        // Under Wine without a window manager, the X11 driver leaves the sizing frame of a
        // WS_THICKFRAME window to decorations nobody draws, so these windows have none.
        const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        Scene active, inactive;
        ASSERT_TRUE(inactive.Make(aspect, "An inactive window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 520, 40));
        ASSERT_TRUE(active.Make(aspect, look.title, style));
        // Hover the close button of the active window.
        RECT wr;
        active.wnd.GetWindowRect(&wr);
        active.wnd.SendMessage(WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(wr.right - 25, wr.top + 12));
        Pump();
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(active.wnd.m_hWnd, ShotPath(look.name)));
        std::string other = std::string("inactive_") + look.name;
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(inactive.wnd.m_hWnd, ShotPath(other.c_str())));
        active.wnd.DestroyWindow();
        inactive.wnd.DestroyWindow();
        Pump();
    }
}
}
