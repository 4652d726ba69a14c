/*
 * Puts a paged text viewer and the information panel around it into real windows and checks them
 * through their page state. A popup host carries two buttons; synthetic clicks on them arrive as
 * WM_COMMAND and turn the pages of whichever viewer the host points at. The tests follow a text
 * from the string handed over, through its page starts and lines, to the page that stays current
 * after clicks, a resize or a new text. The ANSI conversion in front of the panel is tested alone
 * with byte counts around its 2048 limit. Messages have to be pumped after window changes, before
 * their effects are looked at.
 */
#include "views/InfomationWnd.h"
#include "skin/controls/TextPageView.h"
#include "skin/TypingAspect.h"
#include "KeyloomProcess.h"
#include "RealInput.h"
#include "TempDir.h"
#include "Screenshots.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
using realinput::ClickCentre;
using realinput::Pump;

// GetModuleHandleA with null gives the running executable, so that is the resource module.
// Defaults are not loaded here: each test calls LoadDefaults itself and can change fields before a
// panel is created.
struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

// The button ids, which Windows sends back in the low word of WM_COMMAND's wParam.
enum { ID_PREV = 101, ID_NEXT = 102 };

// A host window with the page buttons of the desk, which turn the pages of whichever viewer
// it is given.
class HostWnd : public CWnd {
public:
    // Borrowed, never deleted here. While it is null, WM_COMMAND goes on to the base class, so it
    // can be set after the host is made.
    CTextPageView* view = nullptr;
    HWND prev = nullptr, next = nullptr;

    // The buttons sit at the lower right, measured from the given size: for 420 by 240 the back
    // button starts at (340, 200), clear of the viewers placed at the top. The window is topmost
    // and brought to the foreground because real clicks go to whatever window lies under the
    // pointer.
    bool Make(const char* title, int width = 420, int height = 240)
    {
        if (!CreateEx(WS_EX_TOPMOST, nullptr, title, WS_POPUP | WS_VISIBLE | WS_BORDER, 580, 480, width, height, nullptr, nullptr))
            return false;
        prev = CreateWindowA("BUTTON", "<", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, width - 80, height - 40, 30, 24,
                             m_hWnd, reinterpret_cast<HMENU>(ID_PREV), nullptr, nullptr);
        next = CreateWindowA("BUTTON", ">", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, width - 45, height - 40, 30, 24,
                             m_hWnd, reinterpret_cast<HMENU>(ID_NEXT), nullptr, nullptr);
        SetForegroundWindow();
        Pump();
        return prev && next;
    }
    // With a viewer set, every WM_COMMAND is answered here with 0, whatever control sent it. The
    // page limits are not checked here; the viewer has to hold them itself.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_COMMAND && view) {
            if (LOWORD(w) == ID_PREV) view->PrevPage();
            if (LOWORD(w) == ID_NEXT) view->NextPage();
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

std::string ToAnsi(const std::wstring& text)
{
    // A length of -1 makes the count include the ending 0, so a text of two ASCII letters gives n
    // = 3. The last character is cut off again below, as std::string keeps its own.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(n - 1);
    return out;
}

// Mixes wide and Latin characters, both \r\n and a bare \n, and a tab, so line breaking meets each
// of them. Its length matters too: the viewer test needs three pages of it and the panel test two.
const wchar_t kTip[] =
    L"\x6253\x5B57\x65F6\x624B\x6307\x653E\x5728\x57FA\x51C6\x952E\x4E0A\xFF0C\x4E0D\x8981\x770B\x952E\x76D8\x3002"
    L"\x6BCF\x6B21\x51FB\x952E\x540E\xFF0C\x624B\x6307\x90FD\x8981\x56DE\x5230\x57FA\x51C6\x952E\x4F4D\x3002\r\n"
    L"Tip: keep your fingers on the home row (A S D F and J K L ;) and look at the screen, not at the keys. "
    L"Accuracy first, speed will follow. See help/typing.html for more.\n"
    L"\t\x4E94\x7B14\x8F93\x5165\x6CD5\xFF1A\x5148\x7EC3\x5B57\x6839\xFF0C\x518D\x7EC3\x5355\x5B57\x548C\x8BCD\x7EC4\x3002"
    L" Wubi 86 codes come from the first, second, third and last roots of a character.";
}

TEST(TextPageView, PagesTurnWithRealClicksAndResizeKeepsTheLastPage)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Text viewer"));
    CTextPageView view;
    // 300 by 80. The later move keeps the width and changes only the height, so the pages differ
    // by how many lines they hold.
    RECT rc = {10, 10, 310, 90};
    ASSERT_TRUE(view.Create(WS_VISIBLE, rc, &host, 1));
    host.view = &view;
    view.SetMargins(6, 6, 6, 6);
    const std::wstring text = kTip;
    // Allocated with new[] and one extra unit for the ending 0. The TRUE below hands the buffer to
    // the viewer, so the test does not delete it and reads it only until the next SetText.
    wchar_t* owned = new wchar_t[text.size() + 1];
    wcscpy(owned, text.c_str());
    view.SetText(owned, static_cast<int>(text.size()), TRUE);
    const int pages = view.GetPageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(view.GetCurrentPage(), 0);

    // Every page starts where the lines of the page before it stopped.
    const TextPageLayout& l = view.Layout();
    // The offset the next page must start at. Each line moves it to line.next, which already lies
    // behind any line break, so a skipped or repeated character shows up as a mismatch.
    int pos = 0;
    for (int p = 0; p < pages; ++p) {
        EXPECT_EQ(view.PageStarts()[p].offset, pos);
        for (const TextLine& line : l.PageLines(owned, static_cast<int>(text.size()), view.PageStarts(), p)) pos = line.next;
    }
    // The last line ends exactly at the end of the text, so no character is left off the pages.
    EXPECT_EQ(pos, static_cast<int>(text.size()));

    for (int p = 1; p < pages; ++p) {
        ClickCentre(host.next);
        EXPECT_EQ(view.GetCurrentPage(), p);
    }
    ClickCentre(host.next);   // the last page stays
    EXPECT_EQ(view.GetCurrentPage(), pages - 1);
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath("textview_last_page.bmp")));

    // Taller, the last page is still shown (it now holds the offset shown before).
    view.MoveWindow(10, 10, 300, 120);
    Pump();
    EXPECT_LT(view.GetPageCount(), pages);
    EXPECT_EQ(view.GetCurrentPage(), view.GetPageCount() - 1);
    ClickCentre(host.prev);
    EXPECT_EQ(view.GetCurrentPage(), view.GetPageCount() - 2);

    // A new text starts at its first page; none leaves no pages, and turning does nothing.
    view.SetText(const_cast<wchar_t*>(L"one\r\ntwo\r\nthree"), 15, FALSE);
    EXPECT_EQ(view.GetCurrentPage(), 0);
    view.SetText(nullptr, 0, FALSE);
    EXPECT_EQ(view.GetPageCount(), 0);
    EXPECT_EQ(view.NextPage(), 0);
    EXPECT_EQ(view.PrevPage(), 0);
    host.DestroyWindow();
    Pump();
}

TEST(TextPageView, ThreeLinesInTwoLinePagesMakeTwoPages)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Two lines"));
    CTextPageView view;
    RECT rc = {10, 10, 210, 60};
    ASSERT_TRUE(view.Create(WS_VISIBLE, rc, &host, 1));
    // The line height is read before any text is set; the window height is then derived from it,
    // so the test does not depend on the font's real size.
    const int line = view.Layout().lineHeight;
    ASSERT_GT(line, 0);
    // Two whole lines and one pixel: "one" and "two" fill the first page and "three" goes to the
    // second.
    view.MoveWindow(10, 10, 200, 2 * line + 1);
    Pump();
    view.SetText(const_cast<wchar_t*>(L"one\ntwo\nthree"), 13, FALSE);
    EXPECT_EQ(view.GetPageCount(), 2);
    // The calls return the page that is then current, held within 0 and 1: a second step forward
    // stays at 1, page 7 becomes 1 and page -3 becomes 0.
    EXPECT_EQ(view.NextPage(), 1);
    EXPECT_EQ(view.NextPage(), 1);
    EXPECT_EQ(view.GotoPage(7), 1);
    EXPECT_EQ(view.GotoPage(-3), 0);
    // The viewer is destroyed with its parent and frees nothing it borrowed.
    host.DestroyWindow();
    Pump();
    EXPECT_FALSE(view.IsWindow());
}

TEST(InfomationPanel, CutsA2048ByteTextBetweenCharacters)
{
    const std::string zhong = "\xD6\xD0";   // one double-byte character of code page 936
    // units is the expected length without the ending 0, last the final character before it.
    struct Case { std::string text; int units; wchar_t last; };
    // Two limits meet here: 2048 bytes are read, and 2048 units are written including the 0. 2046
    // letters and one double-byte character are 2048 bytes but 2047 units, which just fits. 1100
    // double-byte characters are 2200 bytes, cut to 2048, which leaves 1024 units.
    const Case cases[] = {
        {std::string(2046, 'a') + zhong, 2047, 0x4E2D},              // ends with a whole character
        {std::string(2046, 'a') + zhong + "tail", 2047, 0x4E2D},
        {std::string(2047, 'a') + zhong, 2047, L'a'},                // a character split by the cut is dropped
        {std::string(2047, 'a') + zhong + "tail", 2047, L'a'},
        {std::string(2045, 'a') + zhong + "b", 2047, L'b'},
        {std::string(2048, 'a'), 2047, L'a'},                        // the buffer keeps its final 0
        {std::string(3000, 'a'), 2047, L'a'},
        {[&] { std::string s; for (int i = 0; i < 1100; ++i) s += zhong; return s; }(), 1024, 0x4E2D},
        {std::string(10, 'a') + "\xD6", 10, L'a'},                   // a lead byte at the text's end
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Eight guard units follow the buffer, and the filler is a value none of the results
        // contain.
        std::vector<wchar_t> out(2048 + 8, 0x7777);
        const int n = AnsiToPanelText(c.text.c_str(), 2048, 936, out.data(), 2048);
        EXPECT_EQ(n, c.units) << c.text.size();
        // The empty text has no last character, and out[n - 1] would lie before the buffer.
        if (n > 0) {
            EXPECT_EQ(out[n - 1], c.last) << c.text.size();
        }
        EXPECT_EQ(out[n], 0);
        // The buffer's last unit is 0 for short texts too, although it started as filler.
        EXPECT_EQ(out[2047], 0);
        EXPECT_EQ(out[2048], 0x7777);   // nothing written beyond the buffer
    }
    // Room for three characters and the 0: null gives an empty text, and "abcdef" is cut to "abc".
    wchar_t small[4];
    EXPECT_EQ(AnsiToPanelText(nullptr, 2048, 936, small, 4), 0);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(AnsiToPanelText("abcdef", 2048, 936, small, 4), 3);
    EXPECT_EQ(std::wstring(small), L"abc");
}

TEST(InfomationPanel, ShowsTipsInBothLooksAndPagesWithRealClicks)
{
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    struct Look { const char* shot; bool skin; };
    for (const Look look : {Look{"infopanel_builtin.bmp", false}, Look{"infopanel_lagoon.bmp", true}}) {
        Aspect aspect;
        // The built-in values come first and the skin, when there is one, is loaded over them.
        aspect.LoadDefaults();
        if (look.skin) {
            ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        }
        HostWnd host;
        ASSERT_TRUE(host.Make(look.shot, 330, 150));
        CInfomationWnd panel;
        RECT rc = {10, 10, 290, 88};   // the built-in look's place on the desk, moved to the host
        ASSERT_TRUE(panel.Create("Message", WS_VISIBLE, rc, &host, &aspect));
        // The host's buttons now turn the pages of the viewer inside the panel.
        host.view = &panel.m_textView;
        EXPECT_EQ(panel.m_iconBar.GetDlgCtrlID(), CInfomationWnd::ID_ICONBAR);
        EXPECT_EQ(panel.m_textView.GetDlgCtrlID(), CInfomationWnd::ID_TEXTVIEW);
        EXPECT_EQ(panel.m_textView.m_crBackground, aspect.m_crInfoBack);

        // The ANSI string is a temporary that dies with this statement, so the panel cannot lean
        // on it for the pages shown later.
        ASSERT_TRUE(panel.SetText(ToAnsi(kTip).c_str(), TRUE));
        Pump();
        RECT client, viewRect;
        panel.GetClientRect(&client);
        panel.m_textView.GetClientRect(&viewRect);
        // Client rectangles start at 0, 0, so this compares sizes: the viewer fills the whole
        // panel.
        EXPECT_TRUE(EqualRect(&client, &viewRect));
        const int pages = panel.m_textView.GetPageCount();
        ASSERT_GE(pages, 2);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath((std::string("first_") + look.shot).c_str())));
        ClickCentre(host.next);
        EXPECT_EQ(panel.m_textView.GetCurrentPage(), 1);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath(look.shot)));
        // A new text starts again at its first page; none empties the panel.
        ASSERT_TRUE(panel.SetText(ToAnsi(kTip).c_str(), TRUE));
        EXPECT_EQ(panel.m_textView.GetCurrentPage(), 0);
        ASSERT_TRUE(panel.SetText(nullptr, TRUE));
        EXPECT_EQ(panel.m_textView.GetPageCount(), 0);
        host.DestroyWindow();
        Pump();
        EXPECT_FALSE(panel.IsWindow());
    }
}

// Sizes are in tenths of a point. 70 and 200 are still accepted, while 69 and 250 fall back to 90.
TEST(InfomationPanel, FontSizeOutOfRangeIsNinePointsAndTheDeskSkinIsNeeded)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Font sizes"));
    // The reference is a real 90-tenths font, read back for its height, so the comparison holds at
    // any screen resolution.
    LOGFONTA nine{};
    {
        CPointFont f;
        f.CreatePointFont(90, "Tahoma", FALSE);
        f.GetLogFont(&nine);
    }
    struct Case { int size; bool nine; };
    for (const Case c : {Case{50, true}, Case{250, true}, Case{69, true}, Case{70, false}, Case{200, false}, Case{90, true}}) {
        Aspect aspect;
        aspect.LoadDefaults();
        // Set after LoadDefaults and before Create, so the panel builds its font from this value.
        aspect.m_nInfoFontSize = c.size;
        CInfomationWnd panel;
        RECT rc = {0, 0, 200, 80};
        ASSERT_TRUE(panel.Create("Message", WS_VISIBLE, rc, &host, &aspect));
        LOGFONTA lf{};
        panel.m_textView.m_font.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight == nine.lfHeight, c.nine) << c.size;
        panel.DestroyWindow();
    }
    // Without the desk's skin object the panel is not made.
    struct PlainAspect : CControlAspect {
        // Derives from the general control skin and not from CTypingAspect, which is the only
        // difference that matters to Create here.
        PlainAspect() { m_hResModule = GetModuleHandleA(nullptr); }
    } plain;
    plain.LoadDefaults();
    CInfomationWnd refused;
    RECT rc = {0, 0, 200, 80};
    EXPECT_FALSE(refused.Create("Message", WS_VISIBLE, rc, &host, &plain));
    EXPECT_FALSE(refused.IsWindow());
    host.DestroyWindow();
    Pump();
}
