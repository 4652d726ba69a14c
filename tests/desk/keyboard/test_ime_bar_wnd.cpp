// The input-method bar as a window: a child of a frame stand-in that offers it key messages as the
// main frame does, typed on with real key strokes and clicked with the real mouse; what reaches
// the frame, the bar's size, its cursors, screenshots in the built-in look and the default skin,
// and its destruction paths.
#include "ImeBarTestUtil.h"
#include "../PanelTestHost.h"
#include "keyboard/ImeBarWnd.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

ShippedQuillet& Quillet()
{
    static ShippedQuillet q;
    return q;
}

// The main frame's part: characters the bar commits and characters typed past it.
class CFrameStandIn : public CPanelHost {
public:
    std::string received;
    int messages = 0;
    bool badLParam = false;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        switch (msg) {
        case WM_IMEBAR_CHAR:
            AppendImeChar(received, static_cast<WORD>(w));
            if (l != 1) badLParam = true;
            ++messages;
            return 1;
        case WM_CHAR:
            received += static_cast<char>(w);
            ++messages;
            return 0;
        }
        return CPanelHost::WindowProc(msg, w, l);
    }
};

struct Scene {
    TestAspect aspect;
    TempDir dir;
    CFrameStandIn host;
    CImeBarWnd* bar = new CImeBarWnd;
    enum { kWidth = 800, kHeight = 572 };

    ~Scene()
    {
        SetCapsLock(false);
        delete bar;
    }
    bool Make(bool skin, const char* title)
    {
        if (!LoadLook(aspect, skin, dir)) return false;
        if (!host.Make(aspect, title, kWidth, kHeight, 0, 0)) return false;
        if (!bar->Create(&host, 2)) return false;
        bar->SetSkin(&aspect);
        bar->m_pfnFeedKey = Quillet().binding.feedKey;
        bar->SetCodeLimits(Quillet().binding.getCodeLimits);
        bar->SetCaption("\xCE\xE5\xB1\xCA");   // 五笔
        bar->ShowBar(SW_SHOW, 30, kHeight - 30);
        return Focus();
    }
    // Typed keys go to the focused window: the frame's.
    bool Focus()
    {
        return WaitUntil([&] {
            SetForegroundWindow(host.m_hWnd);
            ::SetFocus(host.m_hWnd);
            return GetForegroundWindow() == host.m_hWnd && GetFocus() == host.m_hWnd;
        }, 3000);
    }
    // Pumps as the program's message loop does, the frame offering key messages to the visible bar.
    void PumpFor(DWORD ms)
    {
        const DWORD start = GetTickCount();
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if ((msg.message == WM_KEYDOWN || msg.message == WM_CHAR) && bar->IsWindow() &&
                    bar->IsWindowVisible() && bar->OnImeKey(&msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(10);
        } while (GetTickCount() - start < ms);
    }
    void Send(std::vector<INPUT>& in)
    {
        SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
        PumpFor(60);
    }
    static INPUT Key(WORD vk, bool up)
    {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return i;
    }
    void Type(const std::string& chars)
    {
        for (char c : chars) {
            SHORT scan = VkKeyScanA(c);
            ASSERT_NE(-1, scan) << c;
            const WORD vk = LOBYTE(scan);
            const bool shift = (HIBYTE(scan) & 1) != 0;
            std::vector<INPUT> in;
            if (shift) in.push_back(Key(VK_SHIFT, false));
            in.push_back(Key(vk, false));
            in.push_back(Key(vk, true));
            if (shift) in.push_back(Key(VK_SHIFT, true));
            Send(in);
        }
        PumpFor(100);
    }
    void PressCapsLock()
    {
        std::vector<INPUT> in{Key(VK_CAPITAL, false), Key(VK_CAPITAL, true)};
        Send(in);
        PumpFor(100);
    }
    void SetCapsLock(bool on)
    {
        if (((GetKeyState(VK_CAPITAL) & 1) != 0) != on) PressCapsLock();
    }
    // The real mouse at a point of the bar's client area.
    static INPUT Mouse(POINT screen, DWORD flags)
    {
        INPUT i{};
        i.type = INPUT_MOUSE;
        i.mi.dx = screen.x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 1;
        i.mi.dy = screen.y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 1;
        i.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        return i;
    }
    POINT OnBar(int x, int y) const
    {
        POINT p{x, y};
        ClientToScreen(bar->m_hWnd, &p);
        return p;
    }
    void Click(int x, int y)
    {
        const POINT p = OnBar(x, y);
        std::vector<INPUT> in{Mouse(p, 0), Mouse(p, MOUSEEVENTF_LEFTDOWN), Mouse(p, MOUSEEVENTF_LEFTUP)};
        Send(in);
        PumpFor(150);
    }
    SIZE BarSize() const
    {
        RECT rc;
        bar->GetWindowRect(&rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    std::u16string Received() const { return Wide(host.received); }
    void Shot(const std::string& name)
    {
        PumpFor(150);
        EXPECT_TRUE(Screenshot(host.m_hWnd, name.c_str())) << name;
    }
};

}  // namespace

TEST(ImeBarWindow, TypedOnForReal)
{
    ASSERT_EQ(CodeModuleResult::Bound, Quillet().result);
    for (bool skin : {false, true}) {
        const std::string look = skin ? "lagoon" : "builtin";
        Scene s;
        ASSERT_TRUE(s.Make(skin, skin ? "Input-method bar - Lagoon" : "Input-method bar - built-in look"));
        s.SetCapsLock(false);
        s.PumpFor(100);
        EXPECT_TRUE(s.bar->IsWindowVisible());
        EXPECT_EQ(IMEBAR_NARROW_WIDTH, s.BarSize().cx);
        EXPECT_EQ(IMEBAR_HEIGHT, s.BarSize().cy);

        // A code with candidates: the bar widens and keeps its place.
        RECT before;
        s.bar->GetWindowRect(&before);
        s.Type("wqvb");
        EXPECT_STREQ("wqvb", s.bar->State().Code());
        EXPECT_EQ(IMEBAR_WIDE_WIDTH, s.BarSize().cx);
        RECT after;
        s.bar->GetWindowRect(&after);
        EXPECT_EQ(before.left, after.left);
        EXPECT_EQ(before.top, after.top);
        EXPECT_EQ(0, s.host.messages);                      // code letters do not reach the frame
        s.Shot("imebar_" + look + "_word.bmp");
        s.Type("2");
        EXPECT_EQ(u"您好", s.Received());
        EXPECT_EQ(2, s.host.messages);                      // one message a character
        EXPECT_FALSE(s.host.badLParam);
        EXPECT_EQ(IMEBAR_NARROW_WIDTH, s.BarSize().cx);

        // Space, paging and a digit, an automatic commit, then keys past the bar.
        s.host.received.clear();
        s.Type("trnt ");
        s.Type("g=");
        s.Shot("imebar_" + look + "_page2.bmp");
        s.Type("=1");
        s.Type("ggll");
        s.Type("5\b");
        EXPECT_EQ(u"我平一5\b", s.Received());

        // Caps Lock pressed for real: English letters pass, the bar shows it.
        s.PressCapsLock();
        EXPECT_TRUE(s.bar->IsCapsLock());
        s.Shot("imebar_" + look + "_capslock.bmp");
        s.host.received.clear();
        s.Type("ab");
        EXPECT_EQ(u"AB", s.Received());
        s.PressCapsLock();
        EXPECT_FALSE(s.bar->IsCapsLock());

        // The width box and the punctuation box, clicked.
        s.Click(95, 13);
        EXPECT_TRUE(s.bar->IsFullWidth());
        s.Shot("imebar_" + look + "_fullwidth.bmp");
        s.host.received.clear();
        s.Type("5A,");
        EXPECT_EQ(u"５Ａ，", s.Received());
        s.Click(95, 13);
        EXPECT_FALSE(s.bar->IsFullWidth());
        s.Click(120, 13);
        EXPECT_TRUE(s.bar->IsPunctuationMode());
        s.Type("g");
        s.Shot("imebar_" + look + "_punctuation.bmp");
        s.host.received.clear();
        s.Type(" ,.''\"\"\\");
        EXPECT_EQ(u"一，。‘’“”、", s.Received());
        s.Click(120, 13);
        EXPECT_FALSE(s.bar->IsPunctuationMode());
        s.host.received.clear();
        s.Type(",");
        EXPECT_EQ(u",", s.Received());
    }
}

TEST(ImeBarWindow, MouseOnTheBar)
{
    ASSERT_EQ(CodeModuleResult::Bound, Quillet().result);
    Scene s;
    ASSERT_TRUE(s.Make(false, "Input-method bar - mouse"));
    s.SetCapsLock(false);

    // The Caps Lock box presses Caps Lock.
    s.Click(15, 13);
    EXPECT_TRUE(s.bar->IsCapsLock());
    EXPECT_TRUE(GetKeyState(VK_CAPITAL) & 1);
    s.Click(15, 13);
    EXPECT_FALSE(s.bar->IsCapsLock());
    EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 1);

    // The hand over the mode boxes, the class cursor elsewhere.
    const HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_IMEBAR_HAND));
    const HCURSOR arrow = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_IMEBAR_ARROW));
    ASSERT_NE(nullptr, hand);
    ASSERT_NE(nullptr, arrow);
    std::vector<INPUT> in{Scene::Mouse(s.OnBar(95, 13), 0)};
    s.Send(in);
    in = {Scene::Mouse(s.OnBar(96, 13), 0)};
    s.Send(in);
    EXPECT_EQ(hand, GetCursor());
    in = {Scene::Mouse(s.OnBar(160, 13), 0)};
    s.Send(in);
    in = {Scene::Mouse(s.OnBar(161, 13), 0)};
    s.Send(in);
    EXPECT_EQ(arrow, GetCursor());

    // Anywhere else the bar is dragged.
    RECT before;
    s.bar->GetWindowRect(&before);
    const POINT from = s.OnBar(160, 13);
    const POINT to{from.x + 60, from.y - 40};
    in = {Scene::Mouse(from, 0), Scene::Mouse(from, MOUSEEVENTF_LEFTDOWN), Scene::Mouse(POINT{from.x + 30, from.y - 20}, 0),
          Scene::Mouse(to, 0), Scene::Mouse(to, MOUSEEVENTF_LEFTUP)};
    s.Send(in);
    s.PumpFor(300);
    RECT after;
    s.bar->GetWindowRect(&after);
    EXPECT_EQ(before.left + 60, after.left);
    EXPECT_EQ(before.top - 40, after.top);
}

TEST(ImeBarWindow, ShowHideAndDestruction)
{
    ASSERT_EQ(CodeModuleResult::Bound, Quillet().result);
    {
        Scene s;
        ASSERT_TRUE(s.Make(false, "Input-method bar - lifetime"));
        s.SetCapsLock(false);
        s.Type("wq");
        // Hidden and shown again with -1, -1: the place, the code and the list survive.
        RECT placed;
        s.bar->GetWindowRect(&placed);
        EXPECT_TRUE(s.bar->ShowBar(SW_HIDE, -1, -1));
        EXPECT_FALSE(s.bar->IsWindowVisible());
        EXPECT_FALSE(s.bar->ShowBar(SW_SHOW, -1, -1));
        RECT again;
        s.bar->GetWindowRect(&again);
        EXPECT_EQ(placed.left, again.left);
        EXPECT_EQ(placed.top, again.top);
        EXPECT_STREQ("wq", s.bar->State().Code());
        EXPECT_EQ(13, s.bar->State().CandidateCount());
        ASSERT_TRUE(s.Focus());
        // While hidden the frame keeps its keys; shown, the list takes the digit.
        s.bar->ShowBar(SW_HIDE, 0, 0);
        ASSERT_TRUE(s.Focus());
        s.Type("3");
        EXPECT_EQ(u"3", s.Received());
        s.bar->ShowBar(SW_SHOW, 30, 500);
        ASSERT_TRUE(s.Focus());
        s.Type("3");
        EXPECT_EQ(u"3爷", s.Received());
        // The frame goes first, with the bar showing a code: the bar's window goes with it.
        s.Type("g");
        s.host.DestroyWindow();
        s.PumpFor(50);
        EXPECT_FALSE(s.bar->IsWindow());
    }
    {
        // The bar object goes while its window lives.
        Scene s;
        ASSERT_TRUE(s.Make(false, "Input-method bar - deleted"));
        s.Type("g");
        HWND wnd = s.bar->m_hWnd;
        delete s.bar;
        s.bar = new CImeBarWnd;
        EXPECT_FALSE(IsWindow(wnd));
        s.PumpFor(50);
    }
}
