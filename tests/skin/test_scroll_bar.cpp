// The skinned scroll bar: its range, thumb and hit-test arithmetic, the message words, the
// off-screen DC, and the bar in a host window driven with the real mouse (SendInput) in the
// built-in look and in the default skin, with screenshots.
#include "controls/OffscreenDC.h"
#include "controls/SkinScrollBar.h"
#include "TypingAspect.h"
#include "KeyloomProcess.h"
#include "RealInput.h"
#include "TempDir.h"
#include "../../framework/WinApp.h"
#include "Screenshots.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using namespace realinput;

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

BOOL PreTranslate(MSG* msg) { return KlPreTranslateChain(msg); }

// A bar of range 0..99 with a page of 10 on a track of 200 pixels (B 16, M 6).
ScrollBarLayout Bar(bool homeEnd, int pos = 0)
{
    ScrollBarLayout l;
    l.vertical = true;
    l.homeEnd = homeEnd;
    l.length = 200 + 2 * (16 + 6) + (homeEnd ? 32 : 0);
    l.SetInfo(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, pos);
    return l;
}
}

TEST(ScrollBarLayoutTest, RangeIsBroughtIntoShape)
{
    struct Case { UINT mask; int min, max, page, pos; int wantMin, wantMax, wantPage, wantPos; };
    const Case cases[] = {
        {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50, 0, 99, 10, 50},
        {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0, 99, 10, 90},    // the last position is max - page + 1
        {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 0, 0, 0, 99, 1, 0},        // a page of at least 1
        {SIF_RANGE | SIF_PAGE | SIF_POS, 5, 2, 1, 0, 5, 5, 1, 5},          // max not below min, position not below it
        {SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 20, 4, 0, 9, 10, 0},        // a page over the whole range
        {SIF_RANGE | SIF_PAGE | SIF_POS, 10, 50, 5, -3, 10, 50, 5, 10},
        {SIF_RANGE | SIF_PAGE | SIF_POS, -100, 100, 50, -60, -100, 100, 50, -60},
        {SIF_RANGE | SIF_PAGE | SIF_POS, INT_MIN, INT_MAX, 10, 0, INT_MIN, INT_MAX, 10, 0},
    };
    for (const Case& c : cases) {
        ScrollBarLayout l;
        l.SetInfo(c.mask, c.min, c.max, c.page, c.pos);
        EXPECT_EQ(l.min, c.wantMin) << c.min << ".." << c.max;
        EXPECT_EQ(l.max, c.wantMax) << c.min << ".." << c.max;
        EXPECT_EQ(l.page, c.wantPage) << c.min << ".." << c.max;
        EXPECT_EQ(l.pos, c.wantPos) << c.min << ".." << c.max;
    }
    // Only the parts the mask names change.
    ScrollBarLayout l = Bar(false, 30);
    l.SetInfo(SIF_POS, 0, 0, 0, 40);
    EXPECT_EQ(l.max, 99);
    EXPECT_EQ(l.page, 10);
    EXPECT_EQ(l.pos, 40);
    l.SetInfo(SIF_PAGE, 0, 0, 50, 0);
    EXPECT_EQ(l.pos, 40);
    l.SetInfo(SIF_PAGE, 0, 0, 70, 0);
    EXPECT_EQ(l.pos, 30);   // a larger page pulls the position in
    EXPECT_EQ(l.ClampPos(-5), 0);
    EXPECT_EQ(l.ClampPos(1000), 30);
}

TEST(ScrollBarLayoutTest, TrackThumbAndDrag)
{
    for (bool homeEnd : {false, true}) {
        ScrollBarLayout l = Bar(homeEnd);
        EXPECT_EQ(l.TrackLength(), 200);
        EXPECT_EQ(l.TrackStart(), homeEnd ? 38 : 22);
        EXPECT_EQ(l.ThumbLength(), 20);
        EXPECT_EQ(l.ThumbOffset(), 0);
    }
    // Position -> thumb offset (rounded over max - page - min), and back from a drag offset.
    struct Case { int pos, offset; };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{45, 91}, Case{88, 178}, Case{89, 180}, Case{90, 180}}) {
        ScrollBarLayout l = Bar(false, c.pos);
        EXPECT_EQ(l.ThumbOffset(), c.offset) << c.pos;
    }
    ScrollBarLayout l = Bar(false, 45);
    EXPECT_EQ(l.ThumbOffset(30), 121);
    EXPECT_EQ(l.ThumbOffset(500), 180);    // a drag stays on the track
    EXPECT_EQ(l.ThumbOffset(-500), 0);
    EXPECT_EQ(l.PositionAt(0), 0);
    EXPECT_EQ(l.PositionAt(90), 45);
    EXPECT_EQ(l.PositionAt(180), 90);      // the end of the track is the last position

    // The page covers the range: the thumb fills the track and cannot move.
    ScrollBarLayout full = Bar(false);
    full.SetInfo(SIF_RANGE | SIF_PAGE, 0, 0, 10, 0);
    EXPECT_EQ(full.ThumbLength(), 200);
    EXPECT_EQ(full.ThumbOffset(40), 0);
    EXPECT_EQ(full.PositionAt(40), 0);

    // A range one position longer than the page: nothing to divide by, the thumb at one end.
    ScrollBarLayout one = Bar(false);
    one.SetInfo(SIF_RANGE | SIF_PAGE, 0, 10, 10, 0);
    EXPECT_EQ(one.MaxPos(), 1);
    EXPECT_EQ(one.ThumbLength(), 181);
    EXPECT_EQ(one.ThumbOffset(), 0);
    one.SetInfo(SIF_POS, 0, 0, 0, 1);
    EXPECT_EQ(one.ThumbOffset(), 19);
    EXPECT_EQ(one.PositionAt(19), 1);

    // A bar shorter than its buttons has no track.
    ScrollBarLayout tiny = Bar(true);
    tiny.length = 30;
    EXPECT_EQ(tiny.TrackLength(), 0);
    EXPECT_EQ(tiny.ThumbLength(), 0);
    EXPECT_EQ(tiny.PositionAt(0), 0);
}

TEST(ScrollBarLayoutTest, HitTestAlongTheBar)
{
    // Vertical, home/end, L = 276, thumb at offset 91 (position 45): thumb start 32 + 91.
    ScrollBarLayout l = Bar(true, 45);
    const int offset = l.ThumbOffset();
    ASSERT_EQ(offset, 91);
    struct Case { int along; ScrollBarPart part; };
    const Case withButtons[] = {
        {0, SBP_HOME},    {16, SBP_HOME},    {17, SBP_ARROW1},  {32, SBP_ARROW1},  {33, SBP_PAGE1},
        {122, SBP_PAGE1}, {123, SBP_THUMB},  {155, SBP_THUMB},  {156, SBP_PAGE2},  {243, SBP_PAGE2},
        {244, SBP_ARROW2}, {259, SBP_ARROW2}, {260, SBP_END},   {275, SBP_END},    {276, SBP_NONE},
        {-1, SBP_NONE},
    };
    for (const Case& c : withButtons) EXPECT_EQ(l.HitTest(POINT{8, c.along}, offset), c.part) << c.along;
    EXPECT_EQ(l.HitTest(POINT{16, 100}, offset), SBP_NONE);   // beside the bar
    EXPECT_EQ(l.HitTest(POINT{-1, 100}, offset), SBP_NONE);

    // Horizontal, no home/end, L = 244, thumb at 0: the thumb begins right after the arrow.
    ScrollBarLayout h = Bar(false);
    h.vertical = false;
    const Case without[] = {
        {0, SBP_ARROW1}, {16, SBP_ARROW1}, {17, SBP_THUMB}, {48, SBP_THUMB}, {49, SBP_PAGE2},
        {227, SBP_PAGE2}, {228, SBP_ARROW2}, {243, SBP_ARROW2},
    };
    for (const Case& c : without) EXPECT_EQ(h.HitTest(POINT{c.along, 5}, 0), c.part) << c.along;
    EXPECT_EQ(h.HitTest(POINT{100, 16}, 0), SBP_NONE);
}

TEST(ScrollBarLayoutTest, StatesStripsAndMessageWords)
{
    // part, disabled, active, hot, button down -> cell
    struct Case { ScrollBarPart part; bool disabled; ScrollBarPart active, hot; bool down; int cell; };
    const Case cases[] = {
        {SBP_ARROW1, false, SBP_NONE, SBP_ARROW1, false, 0},
        {SBP_ARROW1, false, SBP_ARROW1, SBP_ARROW1, false, 1},
        {SBP_ARROW1, false, SBP_ARROW1, SBP_ARROW1, true, 2},
        {SBP_ARROW1, false, SBP_ARROW1, SBP_PAGE1, true, 1},     // pressed, the cursor moved off
        {SBP_HOME, true, SBP_HOME, SBP_HOME, true, 3},
        {SBP_END, false, SBP_HOME, SBP_END, true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollButtonState(c.part, c.disabled, c.active, c.hot, c.down), c.cell);

    struct Strip { int across, along; bool fits; };
    for (const Strip s : {Strip{32, 176, true}, Strip{32, 175, false}, Strip{1, 176, false}, Strip{0, 0, false}})
        EXPECT_EQ(ScrollStripFits(s.across, s.along, 16, 6), s.fits) << s.across << "x" << s.along;
    EXPECT_TRUE(ScrollStripFits(32, 8 * 16 + 1, 16, 0));   // without thumb ends: track and middle rows
    EXPECT_FALSE(ScrollStripFits(32, 8 * 16, 16, 0));

    // Positions travel as signed 16-bit numbers.
    for (int pos : {0, 1, -1, -10, 300, 32767, -32768}) {
        const WPARAM w = MakeSkinScrollWParam(SB_PAGEUP, pos);
        EXPECT_EQ(SkinScrollCode(w), SB_PAGEUP);
        EXPECT_EQ(SkinScrollPos(w), pos);
    }
}

TEST(OffscreenDCTest, CopiesBackOnlyWhenAsked)
{
    CClientDC screen(nullptr);
    CBitmap targetBitmap;
    ASSERT_TRUE(targetBitmap.CreateCompatibleBitmap(screen, 40, 30));
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(screen));
    CSelectObject sel(target, targetBitmap);
    target.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    {
        COffscreenDC off(&target, FALSE);
        ASSERT_TRUE(off.IsBuffered());
        EXPECT_EQ(off.GetRect().right, 40);
        off.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
        off.FillSolidRect(5, 5, 10, 10, RGB(255, 0, 0));
        EXPECT_EQ(target.GetPixel(8, 8), RGB(255, 255, 255));   // not yet on the target
        off.CopyToTarget();
        EXPECT_EQ(target.GetPixel(8, 8), RGB(255, 0, 0));
        off.FillSolidRect(20, 5, 10, 10, RGB(0, 255, 0));
    }
    EXPECT_EQ(target.GetPixel(22, 8), RGB(255, 255, 255));      // no copy-back
    {
        COffscreenDC off(&target);
        off.FillSolidRect(20, 5, 10, 10, RGB(0, 0, 255));
    }
    EXPECT_EQ(target.GetPixel(22, 8), RGB(0, 0, 255));
    {
        // Nothing to buffer: drawing goes straight to the target.
        const int saved = target.SaveDC();
        target.IntersectClipRect(0, 0, 0, 0);
        COffscreenDC off(&target);
        EXPECT_FALSE(off.IsBuffered());
        EXPECT_EQ(off.GetSafeHdc(), target.GetSafeHdc());
        target.RestoreDC(saved);
    }
    COffscreenDC none(nullptr);
    EXPECT_FALSE(none.IsBuffered());
}

// --- the bar in a window, real mouse -------------------------------------------------------------

namespace {

struct Heard { UINT msg; int code, pos; };

// A parent that records what its bars tell it and, when asked, follows them as a list does.
class HostWnd : public CWnd {
public:
    std::vector<Heard> heard;
    bool follow = true;
    bool destroyOnMessage = false;
    bool pageFromBar = false;   // pages from the bar's position instead of the one sent

    bool Make(const char* title, int w = 420, int h = 340)
    {
        if (!CreateEx(WS_EX_TOPMOST, nullptr, title, WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 200, w, h, nullptr, nullptr))
            return false;
        SetForegroundWindow();
        Pump(PreTranslate);
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_SKINVSCROLL || msg == WM_SKINHSCROLL) {
            const int code = SkinScrollCode(w), pos = SkinScrollPos(w);
            heard.push_back({msg, code, pos});
            CSkinScrollBar* bar = reinterpret_cast<CSkinScrollBar*>(l);
            if (destroyOnMessage) {
                bar->DestroyWindow();
                return 1;
            }
            if (follow) {
                int target = pos;
                if (code == SB_LINEUP) target = pos - 1;
                else if (code == SB_LINEDOWN) target = pos + 1;
                else if (code == SB_TOP) target = bar->Layout().min;
                else if (code == SB_BOTTOM) target = bar->Layout().max;
                else if (pageFromBar && code == SB_PAGEUP) target = bar->GetScrollPos() - bar->Layout().page;
                else if (pageFromBar && code == SB_PAGEDOWN) target = bar->GetScrollPos() + bar->Layout().page;
                bar->SetScrollPos(target);
            }
            return 1;
        }
        if (msg == WM_ERASEBKGND) {
            RECT rc;
            GetClientRect(&rc);
            CDC dc;
            dc.Attach(reinterpret_cast<HDC>(w));
            dc.FillSolidRect(rc, RGB(240, 240, 240));
            return 1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    size_t Count(int code) const
    {
        size_t n = 0;
        for (const Heard& h : heard) n += h.code == code;
        return n;
    }
};

void SetRange(CSkinScrollBar& bar, int max, int page, int pos)
{
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, static_cast<UINT>(page), pos};
    bar.SetScrollInfo(&si, TRUE);
}

// A point along the bar, in the middle across it.
POINT At(const CSkinScrollBar& bar, int along)
{
    const int across = bar.GetThickness() / 2;
    return bar.IsVertical() ? POINT{across, along} : POINT{along, across};
}

int ThumbMiddle(const CSkinScrollBar& bar)
{
    const ScrollBarLayout& l = bar.Layout();
    return l.TrackStart() + bar.GetThumbOffset() + l.ThumbLength() / 2;
}

void MoveOn(const CSkinScrollBar& bar, int along)
{
    const POINT p = At(bar, along);
    MoveTo(bar.m_hWnd, p.x, p.y, PreTranslate);
}

void ClickOn(const CSkinScrollBar& bar, int along)
{
    MoveOn(bar, along);
    Button(true, PreTranslate);
    Button(false, PreTranslate);
}

}  // namespace

TEST(SkinScrollBarWindow, ArrowsPagesHomeAndEndWithRealMouse)
{
    Aspect aspect;
    aspect.LoadDefaults();
    HostWnd host;
    ASSERT_TRUE(host.Make("Scroll bar clicks"));
    CSkinScrollBar bar;
    ASSERT_TRUE(bar.Create(SSB_VERTICAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, &host, 7, &aspect));
    EXPECT_EQ(bar.GetThickness(), 16);   // half the strip's width
    bar.MoveBar(20, 20, 99, 276);
    RECT rc;
    bar.GetClientRect(&rc);
    EXPECT_EQ(rc.right, 16);
    EXPECT_EQ(rc.bottom, 276);
    SetRange(bar, 99, 10, 0);
    MoveTo(host.m_hWnd, 300, 300, PreTranslate);

    // The down arrow: code 1 with the position; the bar waits for its parent to move it.
    ClickOn(bar, 250);
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].msg, static_cast<UINT>(WM_SKINVSCROLL));
    EXPECT_EQ(host.heard[0].code, SB_LINEDOWN);
    EXPECT_EQ(host.heard[0].pos, 0);
    EXPECT_EQ(bar.GetScrollPos(), 1);
    EXPECT_EQ(GetFocus(), bar.m_hWnd);   // a press takes the focus
    host.follow = false;
    ClickOn(bar, 250);
    EXPECT_EQ(bar.GetScrollPos(), 1);
    host.follow = true;

    // A page click above the thumb near the start: the position is sent signed, and the parent's
    // answer is clamped to the start.
    bar.SetScrollPos(3);
    host.heard.clear();
    ClickOn(bar, 36);
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].code, SB_PAGEUP);
    EXPECT_EQ(host.heard[0].pos, -7);
    EXPECT_EQ(bar.GetScrollPos(), 0);

    // Page down, then the end and home buttons, which answer at the release.
    host.heard.clear();
    ClickOn(bar, 200);
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].code, SB_PAGEDOWN);
    EXPECT_EQ(host.heard[0].pos, 10);
    MoveOn(bar, 268);
    Button(true, PreTranslate);
    EXPECT_EQ(host.heard.size(), 1u);
    Button(false, PreTranslate);
    ASSERT_EQ(host.heard.size(), 2u);
    EXPECT_EQ(host.heard[1].code, SB_BOTTOM);
    EXPECT_EQ(bar.GetScrollPos(), 90);
    // Home pressed, released elsewhere: nothing.
    MoveOn(bar, 5);
    Button(true, PreTranslate);
    MoveTo(host.m_hWnd, 300, 300, PreTranslate);
    Button(false, PreTranslate);
    EXPECT_EQ(host.heard.size(), 2u);
    EXPECT_EQ(bar.GetActivePart(), SBP_NONE);   // nothing stays lit once the cursor is away
    ClickOn(bar, 5);
    ASSERT_EQ(host.heard.size(), 3u);
    EXPECT_EQ(host.heard[2].code, SB_TOP);
    EXPECT_EQ(bar.GetScrollPos(), 0);

    // A click on the thumb without moving sends nothing.
    ClickOn(bar, ThumbMiddle(bar));
    EXPECT_EQ(host.heard.size(), 3u);

    // A disabled bar sends nothing.
    SCROLLINFO off = {sizeof off, SIF_DISABLENOSCROLL};
    bar.SetScrollInfo(&off, TRUE);
    ClickOn(bar, 250);
    ClickOn(bar, 200);
    EXPECT_EQ(host.heard.size(), 3u);
    host.DestroyWindow();
    Pump(PreTranslate);
}

TEST(SkinScrollBarWindow, HeldArrowsAndPagesRepeatUntilTheThumbReachesTheCursor)
{
    Aspect aspect;
    aspect.LoadDefaults();
    HostWnd host;
    ASSERT_TRUE(host.Make("Scroll bar repeats"));
    CSkinScrollBar bar;
    ASSERT_TRUE(bar.Create(SSB_HORIZONTAL, RECT{20, 20, 264, 36}, &host, 7, &aspect));
    bar.MoveBar(20, 20, 244, 99);
    SetRange(bar, 99, 10, 0);
    MoveTo(host.m_hWnd, 300, 300, PreTranslate);

    // Held on the right arrow: one step at once, then nothing for the double-click time, then
    // a step every 100 ms.
    MoveOn(bar, 236);
    const DWORD start = GetTickCount();
    Button(true, PreTranslate);
    EXPECT_EQ(host.Count(SB_LINEDOWN), 1u);
    WaitUntil([&] { return host.Count(SB_LINEDOWN) >= 4; }, 10000);
    const DWORD elapsed = GetTickCount() - start;
    Button(false, PreTranslate);
    EXPECT_GE(host.Count(SB_LINEDOWN), 4u);
    EXPECT_GE(elapsed, GetDoubleClickTime() - 50);
    const size_t steps = host.Count(SB_LINEDOWN);
    Pump(PreTranslate, 400);
    EXPECT_EQ(host.Count(SB_LINEDOWN), steps);   // the release stops it
    EXPECT_EQ(bar.GetScrollPos(), static_cast<int>(steps));

    // Held in the page area right of the thumb: a page at once, then repeats until the thumb
    // is under the cursor. This parent pages from the bar's own position, as the repeats carry it.
    bar.SetScrollPos(0);
    host.heard.clear();
    host.pageFromBar = true;
    MoveOn(bar, 170);
    Button(true, PreTranslate);
    EXPECT_EQ(host.heard.size(), 1u);
    WaitUntil([&] { return bar.GetScrollPos() == 70; }, 8000);
    Pump(PreTranslate, 600);
    const size_t pages = host.heard.size();
    Pump(PreTranslate, 400);
    EXPECT_EQ(host.heard.size(), pages);   // the timer stopped with the thumb under the cursor
    Button(false, PreTranslate);
    EXPECT_EQ(bar.GetScrollPos(), 70);
    EXPECT_EQ(pages, 7u);                  // 10, 20 .. 70: the next tick found the thumb there
    for (const Heard& h : host.heard) EXPECT_EQ(h.code, SB_PAGEDOWN);
    host.DestroyWindow();
    Pump(PreTranslate);
}

TEST(SkinScrollBarWindow, ThumbDragTracksSnapsBackAndEndsWithThePosition)
{
    Aspect aspect;
    aspect.LoadDefaults();
    HostWnd host;
    ASSERT_TRUE(host.Make("Scroll bar drag"));
    CSkinScrollBar bar;
    ASSERT_TRUE(bar.Create(SSB_VERTICAL, RECT{0, 0, 0, 0}, &host, 7, &aspect));
    bar.MoveBar(20, 20, 0, 244);
    SetRange(bar, 99, 10, 0);
    MoveTo(host.m_hWnd, 300, 300, PreTranslate);

    const int grab = ThumbMiddle(bar);
    MoveOn(bar, grab);
    Button(true, PreTranslate);
    ASSERT_TRUE(bar.IsThumbDragging());
    MoveOn(bar, grab + 60);
    ASSERT_FALSE(host.heard.empty());
    EXPECT_EQ(host.heard.back().code, SB_THUMBTRACK);
    EXPECT_EQ(host.heard.back().pos, 30);        // 90 positions over 180 pixels
    EXPECT_EQ(bar.GetScrollPos(), 0);            // the parent's SetScrollPos waits for the release
    EXPECT_EQ(bar.GetThumbOffset(), 60);

    // More than 100 pixels across: the thumb goes back where it started; within 100 it follows.
    POINT p = At(bar, grab + 60);
    MoveTo(bar.m_hWnd, p.x + 101, p.y, PreTranslate);
    EXPECT_EQ(host.heard.back().pos, 0);
    EXPECT_EQ(bar.GetThumbOffset(), 0);
    MoveTo(bar.m_hWnd, p.x + 100, p.y + 20, PreTranslate);
    EXPECT_EQ(host.heard.back().pos, 40);
    EXPECT_EQ(bar.GetThumbOffset(), 80);
    MoveTo(bar.m_hWnd, p.x - 90, p.y + 500, PreTranslate);   // far past the end, still within reach
    EXPECT_EQ(host.heard.back().pos, 90);
    EXPECT_EQ(bar.GetThumbOffset(), 180);
    for (const Heard& h : host.heard) EXPECT_EQ(h.code, SB_THUMBTRACK);
    Button(false, PreTranslate);
    EXPECT_EQ(host.heard.back().code, SB_THUMBPOSITION);
    EXPECT_EQ(host.heard.back().pos, 90);
    EXPECT_EQ(bar.GetScrollPos(), 90);
    EXPECT_FALSE(bar.IsThumbDragging());

    // A drag back to where it began ends without a position message.
    host.heard.clear();
    const int again = ThumbMiddle(bar);
    MoveOn(bar, again);
    Button(true, PreTranslate);
    MoveOn(bar, again - 40);
    MoveOn(bar, again);
    Button(false, PreTranslate);
    ASSERT_EQ(host.heard.size(), 2u);
    EXPECT_EQ(host.heard[1].code, SB_THUMBTRACK);
    EXPECT_EQ(host.heard[1].pos, 90);            // back where it started, at the same position
    EXPECT_EQ(bar.GetScrollPos(), 90);

    // A cancelled drag tells the parent to go back to the bar's position.
    host.heard.clear();
    MoveOn(bar, again);
    Button(true, PreTranslate);
    MoveOn(bar, again - 50);
    bar.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(host.heard.back().code, SB_THUMBPOSITION);
    EXPECT_EQ(host.heard.back().pos, 90);
    EXPECT_FALSE(bar.IsThumbDragging());
    Button(false, PreTranslate);
    host.DestroyWindow();
    Pump(PreTranslate);
}

TEST(SkinScrollBarWindow, AParentMayDestroyTheBarWhileItAnswers)
{
    Aspect aspect;
    aspect.LoadDefaults();
    HostWnd host;
    ASSERT_TRUE(host.Make("Scroll bar destroyed"));
    struct Case { int along; };
    for (const Case c : {Case{250}, Case{200}}) {   // an arrow (repeating), a page area
        CSkinScrollBar bar;
        ASSERT_TRUE(bar.Create(SSB_VERTICAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, &host, 7, &aspect));
        const HWND wnd = bar.m_hWnd;
        bar.MoveBar(20, 20, 0, 276);
        SetRange(bar, 99, 10, 0);
        host.destroyOnMessage = true;
        host.heard.clear();
        MoveOn(bar, c.along);
        Button(true, PreTranslate);
        Pump(PreTranslate, 700);   // past the first repeat interval
        Button(false, PreTranslate);
        EXPECT_EQ(host.heard.size(), 1u);
        EXPECT_FALSE(bar.IsWindow());
        EXPECT_FALSE(IsWindow(wnd));
        EXPECT_EQ(GetCapture(), nullptr);
    }
    host.DestroyWindow();
    Pump(PreTranslate);
}

TEST(SkinScrollBarWindow, ScreenshotsOfBothBarsInBothLooks)
{
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    struct Look { const char* shot; bool skin; };
    for (const Look look : {Look{"scrollbar_builtin.bmp", false}, Look{"scrollbar_lagoon.bmp", true}}) {
        Aspect aspect;
        aspect.LoadDefaults();
        if (look.skin) {
            ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        }
        HostWnd host;
        ASSERT_TRUE(host.Make(look.shot, 340, 300));
        CSkinScrollBar vertical, homeEnd, horizontal, disabled;
        ASSERT_TRUE(vertical.Create(SSB_VERTICAL, RECT{0, 0, 0, 0}, &host, 1, &aspect));
        ASSERT_TRUE(homeEnd.Create(SSB_VERTICAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, &host, 2, &aspect));
        ASSERT_TRUE(horizontal.Create(SSB_HORIZONTAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, &host, 3, &aspect));
        ASSERT_TRUE(disabled.Create(SSB_HORIZONTAL, RECT{0, 0, 0, 0}, &host, 4, &aspect));
        vertical.MoveBar(20, 20, 0, 250);
        homeEnd.MoveBar(60, 20, 0, 250);
        horizontal.MoveBar(100, 20, 220, 0);
        disabled.MoveBar(100, 60, 220, 0);
        SetRange(vertical, 99, 10, 0);
        SetRange(homeEnd, 99, 30, 40);
        SetRange(horizontal, 49, 20, 30);
        SetRange(disabled, 49, 20, 10);
        SCROLLINFO off = {sizeof off, SIF_DISABLENOSCROLL};
        disabled.SetScrollInfo(&off, TRUE);
        Pump(PreTranslate);
        // The cursor over the vertical bar's down arrow lights it; the home/end bar's end button
        // is held down (it answers only at the release).
        MoveOn(vertical, 240);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath(look.shot)));
        host.follow = false;
        MoveOn(horizontal, 215);
        Button(true, PreTranslate);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath((std::string("pressed_") + look.shot).c_str())));
        MoveTo(host.m_hWnd, 330, 290, PreTranslate);
        Button(false, PreTranslate);
        EXPECT_TRUE(host.heard.empty());
        host.DestroyWindow();
        Pump(PreTranslate);
    }
}
