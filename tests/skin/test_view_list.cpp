// The icon view list: its rows, scrolling and key arithmetic, bounded item texts, and the list in
// a host window driven with the real mouse and keys (SendInput): scrolling by wheel, arrows,
// pages and thumb drag, then clicks that must hit the item drawn under the cursor; messages;
// screenshots in the built-in look and the default skin.
#include "controls/ViewListWnd.h"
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

// A 300 x 258 client (rows' area 250 high: five items of 50) holding count items.
ViewListLayout Rows(int count, int first = 0)
{
    ViewListLayout l;
    l.clientWidth = 300;
    l.clientHeight = 258;
    l.count = count;
    l.firstVisible = first;
    l.Arrange();
    return l;
}
}

TEST(ViewListLayoutTest, RowsBarAndPage)
{
    ViewListLayout fits = Rows(5);
    EXPECT_FALSE(fits.barShown);
    EXPECT_EQ(fits.innerWidth, 292);
    EXPECT_EQ(fits.page, 5);
    ViewListLayout scrolls = Rows(6);
    EXPECT_TRUE(scrolls.barShown);
    EXPECT_EQ(scrolls.innerWidth, 276);   // the bar's width is taken off
    EXPECT_EQ(scrolls.MaxFirst(), 1);

    // The first visible item stays where it can, no further than the last page.
    ViewListLayout l = Rows(20, 12);
    EXPECT_EQ(l.firstVisible, 12);
    l.count = 21;                       // an item added
    l.Arrange();
    EXPECT_EQ(l.firstVisible, 12);
    l.clientHeight = 508;               // taller: ten rows, the last page starts at 11
    l.Arrange();
    EXPECT_EQ(l.page, 10);
    EXPECT_EQ(l.firstVisible, 11);
    l.count = 10;                       // everything fits: back to the top
    l.Arrange();
    EXPECT_EQ(l.firstVisible, 0);
    ViewListLayout none = Rows(0, 3);
    EXPECT_EQ(none.firstVisible, 0);

    // A resize keeps the selection on the page.
    ViewListLayout r = Rows(20, 2);
    EXPECT_EQ(r.FirstKeeping(4), 2);
    EXPECT_EQ(r.FirstKeeping(9), 5);
    EXPECT_EQ(r.FirstKeeping(-1), 2);
    EXPECT_EQ(r.FirstKeeping(25), 2);
}

TEST(ViewListLayoutTest, HitTestFollowsTheFirstVisibleItem)
{
    struct Case { int count, first, x, y, hit; };
    const Case cases[] = {
        {20, 0, 10, 4, 0},     {20, 0, 10, 53, 0},   {20, 0, 10, 54, 1},   {20, 0, 10, 253, 4},
        {20, 7, 10, 4, 7},     {20, 7, 10, 130, 9},  {20, 15, 10, 253, 19},
        {20, 0, 3, 100, -1},   {20, 0, 10, 3, -1},   {20, 0, 10, 254, -1}, {20, 0, 280, 100, -1},  // margins, bar
        {3, 0, 10, 200, 2},    // below the last item: the last item
        {0, 0, 10, 20, -1},
    };
    for (const Case& c : cases) {
        const ViewListLayout l = Rows(c.count, c.first);
        EXPECT_EQ(l.HitTest(POINT{c.x, c.y}), c.hit) << c.count << " from " << c.first << " at " << c.x << "," << c.y;
    }
    const ViewListLayout l = Rows(20, 7);
    EXPECT_EQ(l.ItemTop(9), 104);
    EXPECT_EQ(l.ItemRect(7).right, 280);
}

TEST(ViewListLayoutTest, ScrollTargetsKeysAndEnsureVisible)
{
    // code, position sent -> first visible asked for (then clamped), on a list showing 5 of 20 from 6
    const ViewListLayout l = Rows(20, 6);
    struct Scroll { int code, sent, target, clamped; };
    const Scroll scrolls[] = {
        {SB_LINEUP, 6, 5, 5},      {SB_LINEDOWN, 6, 7, 7},    {SB_PAGEUP, 1, 1, 1},      {SB_PAGEDOWN, 11, 11, 11},
        {SB_PAGEUP, 6, 1, 1},      {SB_PAGEDOWN, 6, 11, 11},  // repeats send the position shown: pages go on
        {SB_THUMBTRACK, 9, 9, 9},  {SB_THUMBPOSITION, 40, 40, 15}, {SB_TOP, 6, 0, 0}, {SB_BOTTOM, 6, 15, 15},
        {SB_THUMBTRACK, -3, -3, 0},
    };
    for (const Scroll& s : scrolls) {
        EXPECT_EQ(l.ScrollTarget(s.code, s.sent), s.target) << s.code << " " << s.sent;
        EXPECT_EQ(l.ClampFirst(l.ScrollTarget(s.code, s.sent)), s.clamped) << s.code << " " << s.sent;
    }
    EXPECT_EQ(l.WheelTarget(-120), 7);
    EXPECT_EQ(l.WheelTarget(0), 7);
    EXPECT_EQ(l.WheelTarget(120), 5);

    // key, selection -> selection, on a page of 5 (Page Up near the top stays at the top).
    struct Key { UINT vk; int sel, target; };
    const Key keys[] = {
        {VK_NEXT, 0, 4},    {VK_NEXT, 17, 19},  {VK_PRIOR, 2, 0},   {VK_PRIOR, 0, 0},   {VK_PRIOR, 10, 6},
        {VK_DOWN, -1, 0},   {VK_UP, -1, 0},     {VK_PRIOR, -1, 0},  {VK_NEXT, -1, 3},   {VK_UP, 0, 0},
        {VK_DOWN, 19, 19},  {VK_DOWN, 30, 19},  {VK_HOME, 5, -1},
    };
    for (const Key& k : keys) EXPECT_EQ(l.KeyTarget(k.vk, k.sel), k.target) << k.vk << " from " << k.sel;
    EXPECT_EQ(Rows(0).KeyTarget(VK_DOWN, -1), -1);
    ViewListLayout tiny = Rows(20);
    tiny.clientHeight = 60;   // one row: a page key still moves
    tiny.Arrange();
    EXPECT_EQ(tiny.KeyTarget(VK_NEXT, 3), 4);
    EXPECT_EQ(tiny.KeyTarget(VK_PRIOR, 3), 2);

    // index -> first visible that shows it (-1: nothing to do)
    struct Show { int index, first; };
    for (const Show s : {Show{6, -1}, Show{10, -1}, Show{11, 7}, Show{19, 15}, Show{5, 5}, Show{0, 0}, Show{20, -1},
                         Show{-1, -1}})
        EXPECT_EQ(l.FirstToShow(s.index), s.first) << s.index;
    EXPECT_EQ(Rows(4).FirstToShow(3), -1);   // nothing scrolls
}

TEST(ViewListItems, TextsAreBoundedAndColumnsFollowTheState)
{
    ASSERT_EQ(GetACP(), 936u);
    char text[VIEWLIST_TEXT_SIZE];
    memset(text, 'x', sizeof text);
    CopyViewListText(text, std::string(300, 'a').c_str());
    EXPECT_EQ(strlen(text), 259u);
    // A double-byte character that would end past 259 bytes is left out whole.
    std::string wide = std::string(258, 'a') + "\xD6\xD0";
    CopyViewListText(text, wide.c_str());
    EXPECT_EQ(strlen(text), 258u);
    wide = std::string(257, 'a') + "\xD6\xD0\xD6\xD0";
    CopyViewListText(text, wide.c_str());
    EXPECT_EQ(std::string(text), std::string(257, 'a') + "\xD6\xD0");
    CopyViewListText(text, "ab\xD6");   // a lead byte at the end
    EXPECT_STREQ(text, "ab");
    CopyViewListText(text, nullptr);
    EXPECT_STREQ(text, "");

    struct Case { BYTE enabled, marked; bool selected; int column; };
    for (const Case c : {Case{1, 0, false, 0}, Case{1, 0, true, 1}, Case{1, 1, false, 2}, Case{1, 1, true, 3},
                         Case{0, 0, false, 4}, Case{0, 1, true, 4}}) {
        ViewListItem item{};
        item.enabled = c.enabled;
        item.marked = c.marked;
        EXPECT_EQ(ViewListImageColumn(item, c.selected), c.column);
    }
}

// --- the list in a window --------------------------------------------------------------------------

namespace {

struct Heard { UINT msg; int index; LPARAM item; };

class HostWnd : public CWnd {
public:
    std::vector<Heard> heard;
    CViewListWnd* destroyOnDblClk = nullptr;

    bool Make(const char* title, int w = 360, int h = 330)
    {
        if (!CreateEx(WS_EX_TOPMOST, nullptr, title, WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 200, w, h, nullptr, nullptr))
            return false;
        SetForegroundWindow();
        Pump(PreTranslate);
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_LISTITEMDBLCLK || msg == WM_LISTSELCHANGE || msg == WM_LISTITEMCLICK) {
            heard.push_back({msg, static_cast<int>(w), l});
            if (msg == WM_LISTITEMDBLCLK && destroyOnDblClk) destroyOnDblClk->DestroyWindow();
            return msg == WM_LISTITEMDBLCLK;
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
    size_t Count(UINT msg) const
    {
        size_t n = 0;
        for (const Heard& h : heard) n += h.msg == msg;
        return n;
    }
};

// The colour of row r's images: every item shows its own, so the screen tells which is drawn.
COLORREF RowColour(int row) { return RGB(20 + row * 7, 230 - row * 6, (row * 53) % 200 + 30); }

// Five columns of 36 x 36 images, one row per item, each a square of its row's colour on a
// magenta key.
HBITMAP ColourStrip(int rows)
{
    CClientDC screen(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 36 * 5, 36 * rows);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    CSelectObject sel(dc, bmp);
    dc.FillSolidRect(0, 0, 36 * 5, 36 * rows, RGB(255, 0, 255));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 5; ++c) dc.FillSolidRect(c * 36 + 4, r * 36 + 4, 28, 28, RowColour(r));
    return bmp;
}

void Fill(CViewListWnd& list, int count)
{
    for (int i = 0; i < count; ++i) {
        char title[32], subtitle[32];
        wsprintfA(title, "Item %d", i);
        wsprintfA(subtitle, "the item numbered %d", i);
        ViewListItem* item = list.AddItem(title, subtitle, i, TRUE);
        ASSERT_NE(item, nullptr);
        item->userData = 1000 + i;
    }
}

// The row of the list's client area whose image is drawn at a point: -1 when none is.
int DrawnRowAt(const CViewListWnd& list, int y, int rows)
{
    const COLORREF c = KeyloomProcess::ClientPixel(list.m_hWnd, list.Layout().margin + 25, y);
    for (int r = 0; r < rows; ++r)
        if (c == RowColour(r)) return r;
    return -1;
}

// Clicks the middle of the list's k-th row in view and checks that the item selected is the one
// whose image was drawn there.
void ClickRowAndCheck(CViewListWnd& list, int k, int rows, const char* what)
{
    const ViewListLayout& l = list.Layout();
    const int y = l.margin + k * l.itemHeight + l.itemHeight / 2;
    const int drawn = DrawnRowAt(list, y, rows);
    EXPECT_EQ(drawn, list.GetFirstVisible() + k) << what;
    Click(list.m_hWnd, 150, y, PreTranslate);
    EXPECT_EQ(list.GetSel(), drawn) << what;
    EXPECT_EQ(list.ScrollBar().GetScrollPos(), list.GetFirstVisible()) << what;
}

void Wheel(int notches)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-120 * (notches < 0 ? -1 : 1));
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        SendInput(1, &in, sizeof in);
        Pump(PreTranslate);
    }
}

// A point of the list's bar in list client coordinates, along it.
POINT BarPoint(const CViewListWnd& list, int along)
{
    RECT wr;
    GetWindowRect(list.ScrollBar().m_hWnd, &wr);
    POINT p = {wr.left + list.ScrollBar().GetThickness() / 2, wr.top + along};
    ScreenToClient(list.m_hWnd, &p);
    return p;
}

void ClickBar(const CViewListWnd& list, int along)
{
    const POINT p = BarPoint(list, along);
    Click(list.m_hWnd, p.x, p.y, PreTranslate);
}

}  // namespace

TEST(ViewListWindow, ScrolledByWheelArrowsPagesAndThumbAClickHitsTheItemDrawn)
{
    Aspect aspect;
    aspect.LoadDefaults();
    HostWnd host;
    ASSERT_TRUE(host.Make("View list scrolling"));
    CViewListWnd list;
    // Bordered: a 302 x 260 window has the 300 x 258 client of five rows.
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 312, 270}, &host, 20, &aspect));
    const int rows = 40;
    list.SetImageStrip(ColourStrip(rows), 36, TRUE);
    Fill(list, 30);
    Pump(PreTranslate);
    RECT client;
    list.GetClientRect(&client);
    ASSERT_EQ(client.bottom, 258);
    ASSERT_TRUE(list.Layout().barShown);
    ASSERT_EQ(list.Layout().page, 5);
    ASSERT_TRUE(list.ScrollBar().IsWindowVisible());
    ClickRowAndCheck(list, 1, rows, "at the top");
    EXPECT_EQ(GetFocus(), list.m_hWnd);

    // The wheel: one item a notch, down and up; past the end the last page stays.
    Wheel(3);
    EXPECT_EQ(list.GetFirstVisible(), 3);
    Wheel(-1);
    EXPECT_EQ(list.GetFirstVisible(), 2);
    ClickRowAndCheck(list, 3, rows, "after the wheel");
    Wheel(40);
    EXPECT_EQ(list.GetFirstVisible(), 25);
    ClickRowAndCheck(list, 4, rows, "wheeled past the end");

    // The bar's arrows and home button (bar 258 long: home 0-16, up 17-32, down 226-241, end 242-257).
    ClickBar(list, 5);
    EXPECT_EQ(list.GetFirstVisible(), 0);
    ClickBar(list, 234);
    ClickBar(list, 234);
    EXPECT_EQ(list.GetFirstVisible(), 2);
    ClickBar(list, 24);
    EXPECT_EQ(list.GetFirstVisible(), 1);
    ClickRowAndCheck(list, 0, rows, "after the arrows");

    // A page click below the thumb, then another above it.
    ClickBar(list, 200);
    EXPECT_EQ(list.GetFirstVisible(), 6);
    ClickRowAndCheck(list, 2, rows, "after a page down");
    const int thumbStart = list.ScrollBar().Layout().TrackStart() + list.ScrollBar().GetThumbOffset();
    ClickBar(list, thumbStart - 8);
    EXPECT_EQ(list.GetFirstVisible(), 1);

    // Holding the page area keeps paging until the thumb reaches the cursor.
    POINT p = BarPoint(list, 215);
    MoveTo(list.m_hWnd, p.x, p.y, PreTranslate);
    Button(true, PreTranslate);
    WaitUntil([&] { return list.GetFirstVisible() >= 16; }, 8000);
    Button(false, PreTranslate);
    EXPECT_GE(list.GetFirstVisible(), 16);
    ClickRowAndCheck(list, 1, rows, "after a held page");

    // The thumb dragged: the rows follow it while it moves, and the release leaves bar and rows
    // on the same item.
    const CSkinScrollBar& bar = list.ScrollBar();
    ClickBar(list, 5);
    const int grab = bar.Layout().TrackStart() + bar.GetThumbOffset() + bar.Layout().ThumbLength() / 2;
    p = BarPoint(list, grab);
    MoveTo(list.m_hWnd, p.x, p.y, PreTranslate);
    Button(true, PreTranslate);
    MoveTo(list.m_hWnd, p.x, p.y + 60, PreTranslate);
    const int tracked = list.GetFirstVisible();
    EXPECT_GT(tracked, 5);
    EXPECT_EQ(bar.GetScrollPos(), 0);   // the bar's own position waits for the release
    MoveTo(list.m_hWnd, p.x, p.y + 61, PreTranslate);
    Button(false, PreTranslate);
    EXPECT_EQ(bar.GetScrollPos(), list.GetFirstVisible());
    EXPECT_GE(list.GetFirstVisible(), tracked);
    ClickRowAndCheck(list, 3, rows, "after a thumb drag");

    // Items added while scrolled, and a resize: drawing, hit test and bar stay on one item.
    const int before = list.GetFirstVisible();
    for (int i = 30; i < 34; ++i) list.AddItem("Added", "", i, TRUE);
    Pump(PreTranslate);
    EXPECT_EQ(list.GetFirstVisible(), before);
    ClickRowAndCheck(list, 2, rows, "after adding items");
    ClickBar(list, 250);   // the end
    EXPECT_EQ(list.GetFirstVisible(), 29);
    list.MoveWindow(10, 10, 302, 310);   // six rows
    Pump(PreTranslate);
    EXPECT_EQ(list.Layout().page, 6);
    EXPECT_EQ(list.GetFirstVisible(), 28);
    ClickRowAndCheck(list, 5, rows, "after a resize");
    EXPECT_EQ(list.GetItemData(list.GetSel()), 0);    // an added item has no data
    ClickRowAndCheck(list, 1, rows, "after a resize");
    EXPECT_EQ(list.GetItemData(list.GetSel()), 1029);
    host.DestroyWindow();
    Pump(PreTranslate);
}

TEST(ViewListWindow, KeysMoveTheSelectionAndTellTheParent)
{
    Aspect aspect;
    aspect.LoadDefaults();
    // key -> selection, first visible; a list of 12 showing 5.
    struct Step { WORD vk; int sel, first; };
    const Step steps[] = {
        {VK_DOWN, 0, 0},  {VK_NEXT, 4, 0},  {VK_NEXT, 8, 4}, {VK_DOWN, 9, 5}, {VK_PRIOR, 5, 5}, {VK_PRIOR, 1, 1},
        {VK_PRIOR, 0, 0}, {VK_UP, 0, 0},    {VK_NEXT, 4, 0}, {VK_NEXT, 8, 4}, {VK_NEXT, 11, 7}, {VK_DOWN, 11, 7},
    };
    std::vector<int> sels, firsts, want;
    for (const Step& s : steps) want.push_back(s.sel * 100 + s.first);
    size_t changes = 0;
    // Other programs may take the foreground away: a run that lost the focus is done again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        HostWnd host;
        ASSERT_TRUE(host.Make("View list keys"));
        CViewListWnd list;
        ASSERT_TRUE(list.Create(WS_VISIBLE, RECT{10, 10, 310, 268}, &host, 20, &aspect));
        Fill(list, 12);
        MoveTo(host.m_hWnd, 340, 300, PreTranslate);
        list.SetFocus();
        Pump(PreTranslate);
        bool kept = GetFocus() == list.m_hWnd;
        sels.clear();
        for (const Step& s : steps) {
            Key(list.m_hWnd, s.vk, PreTranslate);
            kept = kept && GetFocus() == list.m_hWnd;
            sels.push_back(list.GetSel() * 100 + list.GetFirstVisible());
            EXPECT_EQ(list.ScrollBar().GetScrollPos(), list.GetFirstVisible());
        }
        changes = host.Count(WM_LISTSELCHANGE);
        if (!host.heard.empty()) {
            EXPECT_EQ(host.heard.back().index, 11);
            EXPECT_EQ(host.heard.back().item, reinterpret_cast<LPARAM>(list.GetItem(11)));
        }
        // With the focus on the list's own bar the keys still move the selection.
        ClickBar(list, 24);
        kept = kept && GetFocus() == list.ScrollBar().m_hWnd;
        Key(list.ScrollBar().m_hWnd, VK_UP, PreTranslate);
        EXPECT_EQ(list.GetSel(), 10);
        host.DestroyWindow();
        Pump(PreTranslate);
        if (kept) break;
    }
    EXPECT_EQ(sels, want);
    EXPECT_EQ(changes, 10u);
}

TEST(ViewListWindow, ClicksDragsAndDoubleClicksTellTheParent)
{
    Aspect aspect;
    aspect.LoadDefaults();
    HostWnd host;
    ASSERT_TRUE(host.Make("View list clicks"));
    CViewListWnd list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, RECT{10, 10, 310, 268}, &host, 20, &aspect));
    Fill(list, 3);
    list.GetItem(1)->enabled = 0;
    Pump(PreTranslate);
    ASSERT_FALSE(list.Layout().barShown);
    EXPECT_FALSE(list.ScrollBar().IsWindowVisible());

    // A click below the last item selects the last item.
    Click(list.m_hWnd, 150, 220, PreTranslate);
    EXPECT_EQ(list.GetSel(), 2);
    ASSERT_EQ(host.heard.size(), 2u);
    EXPECT_EQ(host.heard[0].msg, static_cast<UINT>(WM_LISTSELCHANGE));
    EXPECT_EQ(host.heard[0].index, 2);
    EXPECT_EQ(host.heard[1].msg, static_cast<UINT>(WM_LISTITEMCLICK));
    EXPECT_EQ(host.heard[1].index, 2);

    // Dragging with the button down moves the selection without a message; the release clicks.
    host.heard.clear();
    MoveTo(list.m_hWnd, 150, 29, PreTranslate);
    Button(true, PreTranslate);
    EXPECT_EQ(list.GetSel(), 0);
    MoveTo(list.m_hWnd, 150, 79, PreTranslate);
    EXPECT_EQ(list.GetSel(), 1);
    MoveTo(list.m_hWnd, 150, 129, PreTranslate);
    EXPECT_EQ(list.GetSel(), 2);
    Button(false, PreTranslate);
    ASSERT_EQ(host.heard.size(), 2u);
    EXPECT_EQ(host.heard[0].msg, static_cast<UINT>(WM_LISTSELCHANGE));
    EXPECT_EQ(host.heard[0].index, 0);
    EXPECT_EQ(host.heard[1].msg, static_cast<UINT>(WM_LISTITEMCLICK));
    EXPECT_EQ(host.heard[1].index, 2);
    // Moves without the button change nothing.
    MoveTo(list.m_hWnd, 150, 29, PreTranslate);
    EXPECT_EQ(list.GetSel(), 2);

    // A double-click on the disabled item selects it but means nothing; on an enabled one it is
    // the parent's OK, and the parent may destroy the list there.
    host.heard.clear();
    Click(list.m_hWnd, 150, 79, PreTranslate);
    Click(list.m_hWnd, 150, 79, PreTranslate);
    EXPECT_EQ(list.GetSel(), 1);
    EXPECT_EQ(host.Count(WM_LISTITEMDBLCLK), 0u);
    EXPECT_EQ(host.Count(WM_LISTSELCHANGE), 1u);
    EXPECT_GE(host.Count(WM_LISTITEMCLICK), 2u);
    host.heard.clear();
    host.destroyOnDblClk = &list;
    Click(list.m_hWnd, 150, 29, PreTranslate);
    Click(list.m_hWnd, 150, 29, PreTranslate);
    ASSERT_EQ(host.Count(WM_LISTITEMDBLCLK), 1u);
    EXPECT_EQ(host.heard.back().msg, static_cast<UINT>(WM_LISTITEMDBLCLK));
    EXPECT_EQ(host.heard.back().index, 0);
    EXPECT_FALSE(list.IsWindow());
    host.DestroyWindow();
    Pump(PreTranslate);
}

TEST(ViewListWindow, ScreenshotsWithTheSkinIconsInBothLooks)
{
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    struct Look { const char* shot; bool skin; };
    for (const Look look : {Look{"viewlist_builtin.bmp", false}, Look{"viewlist_lagoon.bmp", true}}) {
        Aspect aspect;
        aspect.LoadDefaults();
        if (look.skin) {
            ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        }
        int iconHeight = 0;
        HBITMAP icons = aspect.GetViewListIcons(&iconHeight);
        ASSERT_NE(icons, nullptr);
        HostWnd host;
        ASSERT_TRUE(host.Make(look.shot, 420, 330));
        CViewListWnd list;
        ASSERT_TRUE(list.Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 410, 320}, &host, 20, &aspect));
        ApplyMenuColors(list, aspect);
        list.SetImageStrip(icons, iconHeight, FALSE);
        const char* titles[] = {"Hit rats", "Alien attack", "Rescue", "Balloon", "Card", "Typing board", "Free typing"};
        const char* subtitles[] = {"Type the letter on a rat before it hides again.",
                                   "Shoot the falling ships by typing their letters.",
                                   "Type the words that carry the swimmers to the boat.",
                                   "Pop the balloons with their letters before they fly away.",
                                   "Turn the cards over in order by typing them.",
                                   "Lessons and texts on the board.",
                                   "free typing you want to typing."};
        for (int i = 0; i < 7; ++i) list.AddItem(titles[i], subtitles[i], i % 6, i != 2);
        list.GetItem(0)->separator = 1;
        list.GetItem(4)->marked = 1;
        list.AddItem(std::string(300, 'W').c_str(), "A title of 300 characters keeps 259 and ends in an ellipsis.", 5, TRUE);
        EXPECT_EQ(strlen(list.GetItem(7)->title), 259u);
        list.SetSel(1);
        list.SetFocus();
        Pump(PreTranslate);
        MoveTo(host.m_hWnd, 415, 325, PreTranslate);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath(look.shot)));
        // Scrolled to the end, the disabled item selected, the focus elsewhere.
        list.SetSel(7);
        list.SetSel(2);
        host.SetFocus();
        Pump(PreTranslate);
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath((std::string("end_") + look.shot).c_str())));
        host.DestroyWindow();
        Pump(PreTranslate);
    }
}
