// The column header and the animated popup menu: their geometry checked alone, and the windows
// driven by real mouse moves, clicks and keys (SendInput) in a host window, with screenshots of
// the menu in the built-in look and the default skin.
#include "controls/AniMenuWnd.h"
#include "controls/SkinHeaderCtrl.h"
#include "KeyloomProcess.h"
#include "PoisonedHeap.h"
#include "RealInput.h"
#include "TempDir.h"
#include "TypingAspect.h"
#include "../../framework/WinApp.h"
#include "Screenshots.h"
#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {
using namespace realinput;

struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

BOOL PreTranslate(MSG* msg) { return KlPreTranslateChain(msg); }

bool ScreenShot(const char* name)
{
    return KeyloomProcess::SaveScreenshot(GetDesktopWindow(), ShotPath(name));
}

void MoveScreen(POINT pt)
{
    MoveTo(GetDesktopWindow(), pt.x, pt.y, PreTranslate);
}

// --- header geometry -----------------------------------------------------------------------------

std::vector<HeaderSlot> Slots(std::initializer_list<int> widths)
{
    std::vector<HeaderSlot> s;
    for (int w : widths) s.push_back(HeaderSlot{w < 0 ? -w : w, w >= 0});   // a negative width: hidden
    return s;
}

TEST(HeaderGeometry, FrozenColumnsStayAndTheOthersScroll)
{
    const auto slots = Slots({60, 40, 80, 50, -30, 70});
    EXPECT_EQ(HeaderFrozenWidth(slots, 2), 100);
    EXPECT_EQ(HeaderTotalWidth(slots), 300);   // the hidden column takes no space
    // Two frozen columns, offset -50: the third starts 50 pixels left of the frozen edge.
    auto spans = HeaderPlaceColumns(slots, 2, -50);
    EXPECT_EQ(spans[0].left, 0);
    EXPECT_EQ(spans[1].right, 100);
    EXPECT_EQ(spans[2].left, 50);
    EXPECT_EQ(spans[2].right, 130);
    EXPECT_TRUE(spans[2].shown);
    EXPECT_FALSE(spans[4].shown);
    EXPECT_EQ(spans[5].left, 180);
    // Scrolled so far that the third column lies under the frozen ones: it is not shown.
    spans = HeaderPlaceColumns(slots, 2, -90);
    EXPECT_FALSE(spans[2].shown);
    EXPECT_TRUE(spans[3].shown);
    // Without frozen columns the offset moves them all.
    spans = HeaderPlaceColumns(slots, 0, -20);
    EXPECT_EQ(spans[0].left, -20);
}

TEST(HeaderGeometry, HotColumnsAndResizeZones)
{
    // 100, 100, 10 (narrow), 100; the narrow column's neighbours get one-sided zones.
    const auto slots = Slots({100, 100, 10, 100});
    struct Case { int frozen, offset, x, column, zone; };
    const Case cases[] = {
        {0, 0, 50, 0, 0},    {0, 0, 91, 0, 0},   {0, 0, 92, 0, 1},   {0, 0, 107, 0, 1},   {0, 0, 108, 1, 0},
        {0, 0, 150, 1, 0},   {0, 0, 192, 1, 1},  {0, 0, 200, 1, 1},   {0, 0, 201, 2, 0},   // zone ends at r + 1
        {0, 0, 210, 2, 1},   {0, 0, 209, 2, 1},   {0, 0, 201, 2, 0},  {0, 0, 217, 2, 1},   {0, 0, 400, -1, 0},
        // Scrolled with one frozen column: the second column's edge 20 px past the frozen edge.
        {1, -80, 111, 1, 0}, {1, -80, 112, 1, 1}, {1, -80, 120, 1, 1},
        // Its edge exactly on the frozen edge: the zone of a hidden column starts there.
        {1, -100, 99, 0, 1}, {1, -100, 100, 1, 2}, {1, -100, 101, 2, 0},
    };
    for (const Case& c : cases) {
        const HeaderHit hit = HeaderHitTest(slots, c.frozen, c.offset, c.x);
        EXPECT_EQ(hit.column, c.column) << c.frozen << " " << c.offset << " x " << c.x;
        EXPECT_EQ(hit.zone, c.zone) << c.frozen << " " << c.offset << " x " << c.x;
    }

    // A visible column of width 0 after the last one (the history's hidden content column): the
    // edge before it stays its neighbour's, just past it the hidden column can be pulled open. A
    // hidden column takes no part: its neighbour keeps the whole zone.
    const struct { std::vector<HeaderSlot> slots; std::vector<Case> cases; } tails[] = {
        {Slots({100, 100, 0}), {{0, 0, 195, 1, 1}, {0, 0, 200, 1, 1}, {0, 0, 201, 2, 2}, {0, 0, 207, 2, 2}, {0, 0, 208, -1, 0}}},
        {Slots({100, 100, -40}), {{0, 0, 195, 1, 1}, {0, 0, 200, 1, 1}, {0, 0, 201, 1, 1}, {0, 0, 207, 1, 1}, {0, 0, 208, -1, 0}}},
    };
    for (const auto& t : tails)
        for (const Case& c : t.cases) {
            const HeaderHit hit = HeaderHitTest(t.slots, c.frozen, c.offset, c.x);
            EXPECT_EQ(hit.column, c.column) << t.slots[2].visible << " x " << c.x;
            EXPECT_EQ(hit.zone, c.zone) << t.slots[2].visible << " x " << c.x;
        }
}

TEST(HeaderGeometry, ResizeLimitsRevealAndCaptions)
{
    struct Resize { int start, moved, min, max; bool scrolling; int left, frozen, width; };
    const Resize resizes[] = {
        {80, 30, 0, 0, false, 0, 0, 110},   {80, -100, 20, 0, false, 0, 0, 20},  {80, 300, 0, 150, false, 0, 0, 150},
        {80, -90, 0, 0, false, 0, 0, 0},    {80, -70, 0, 0, true, 60, 100, 40},  {80, 5, 30, 20, false, 0, 0, 20},
    };
    for (const Resize& r : resizes)
        EXPECT_EQ(HeaderResizeWidth(r.start, r.moved, r.min, r.max, r.scrolling, r.left, r.frozen), r.width)
            << r.start << "+" << r.moved;

    const auto slots = Slots({100, 60, 80, 50});
    EXPECT_EQ(HeaderRevealWidth(slots, 1, 0), 0);
    EXPECT_EQ(HeaderRevealWidth(slots, 1, -20), 20);    // the cut part of the first scrolling column
    EXPECT_EQ(HeaderRevealWidth(slots, 1, -60), 60);    // it is wholly under: the next is cut by 0 -> the one before
    EXPECT_EQ(HeaderRevealWidth(slots, 1, -70), 10);

    // Captions: inset 8, the sort column keeps room for its mark, a pressed caption moves 2 px.
    struct Caption { int align; bool sort, pressed; int text, left, right, markX; };
    const Caption captions[] = {
        {0, false, false, 30, 108, 138, 146}, {1, false, false, 30, 135, 165, 173}, {2, false, false, 30, 162, 192, 200},
        {2, true, false, 30, 145, 175, 183},  {0, false, true, 30, 110, 140, 148},  {0, false, false, 500, 108, 192, 200},
    };
    for (const Caption& c : captions) {
        const HeaderCaptionPlace p = HeaderPlaceCaption(100, 100, 20, c.text, 14, c.align, c.sort, c.pressed, 5);
        EXPECT_EQ(p.text.left, c.left) << c.align << c.sort << c.pressed;
        EXPECT_EQ(p.text.right, c.right) << c.align << c.sort << c.pressed;
        EXPECT_EQ(p.markX, c.markX) << c.align << c.sort << c.pressed;
    }

    CSkinHeaderCtrl header;
    std::string long64(64, 'x');
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(header.AddColumn(long64.c_str(), i, 50, 0, TRUE, -1, TRUE, 0, 0, TRUE));
    EXPECT_EQ(strlen(header.FindColumn(0)->text), 63u);
    header.SetFrozenColumns(10, TRUE);
    EXPECT_EQ(header.GetFrozenCount(), 5);
    EXPECT_EQ(header.GetFrozenWidth(), 250);
    EXPECT_FALSE(header.SetSortColumn(9, 0, FALSE));
    EXPECT_TRUE(header.SetSortColumn(3, 1, FALSE));
    header.RemoveAllColumns();
    EXPECT_EQ(header.GetSortColumn(), nullptr);
    EXPECT_EQ(header.GetSortDirection(), 0);
}

// --- header window -------------------------------------------------------------------------------

class HeaderHost : public CWnd {
public:
    struct Note { UINT code; int id; int width; };
    std::vector<Note> notes;
    bool Make(int w, int h)
    {
        if (!CreateEx(WS_EX_TOPMOST, nullptr, "Header host", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, w, h, nullptr,
                      nullptr))
            return false;
        SetForegroundWindow();
        Pump();
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_NOTIFY) {
            const HeaderNotify* n = reinterpret_cast<const HeaderNotify*>(l);
            notes.push_back({n->hdr.code, n->column ? n->column->id : -1, n->column ? n->column->width : -1});
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (const Note& x : notes) n += x.code == code;
        return n;
    }
};

TEST(HeaderWindow, ResizeWithinLimitsClicksAndHover)
{
    HeaderHost host;
    ASSERT_TRUE(host.Make(500, 80));
    CSkinHeaderCtrl header;
    ASSERT_TRUE(header.Create(RECT{0, 0, 480, 24}, &host, 7));
    header.SetHeight(24);
    header.AddColumn("Date", 0, 100, 0, TRUE, -1, TRUE, 40, 150, FALSE);
    header.AddColumn("Speed", 1, 80, 2, TRUE, -1, TRUE, 0, 0, FALSE);
    header.AddColumn("A caption much wider than its column", 2, 90, 1, TRUE, -1, TRUE, 0, 0, TRUE);
    header.SetSortColumn(1, 0, TRUE);
    Pump();
    HCURSOR sizeCursor = LoadCursor(nullptr, IDC_SIZEWE);
    header.SetCursors(sizeCursor, nullptr);

    // Hovering a column makes it hot; a resize zone shows the resize cursor.
    MoveTo(header.m_hWnd, 50, 12, PreTranslate);
    EXPECT_EQ(header.GetHotColumn(), header.FindColumn(0));
    MoveTo(header.m_hWnd, 98, 12, PreTranslate);
    EXPECT_EQ(header.GetZone(), 1);
    EXPECT_EQ(GetCursor(), sizeCursor);

    // Dragging the edge 200 px right stops at the max width, 200 px left at the min width.
    Button(true, PreTranslate);
    MoveTo(header.m_hWnd, 298, 12, PreTranslate);
    EXPECT_EQ(header.FindColumn(0)->width, 150);
    EXPECT_EQ(header.GetTotalWidth(), 150 + 80 + 90);
    MoveTo(header.m_hWnd, 0, 12, PreTranslate);
    EXPECT_EQ(header.FindColumn(0)->width, 40);
    Button(false, PreTranslate);
    EXPECT_GT(host.Count(HDN_COLUMNRESIZE), 0);
    EXPECT_EQ(host.notes.back().width, 40);
    EXPECT_EQ(host.Count(NM_CLICK), 0);   // a resize is no click

    // A click on a column: one NM_CLICK; a press that moves one pixel before the release: none.
    Click(header.m_hWnd, 80, 12, PreTranslate);
    ASSERT_EQ(host.Count(NM_CLICK), 1);
    EXPECT_EQ(host.notes.back().id, 1);
    MoveTo(header.m_hWnd, 200, 12, PreTranslate);
    Button(true, PreTranslate);
    EXPECT_EQ(header.GetPressedColumn(), header.FindColumn(2));
    MoveTo(header.m_hWnd, 201, 12, PreTranslate);
    Button(false, PreTranslate);
    EXPECT_EQ(host.Count(NM_CLICK), 1);
    EXPECT_EQ(header.GetPressedColumn(), nullptr);
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath("header.bmp")));

    // Leaving the header clears the hot column within a tick of its timer.
    MoveTo(host.m_hWnd, 250, 70, PreTranslate);
    EXPECT_TRUE(WaitUntil([&] { return header.GetHotColumn() == nullptr; }, 2000));
    host.DestroyWindow();
    Pump();
}

// --- menu geometry -------------------------------------------------------------------------------

// A list of items made from a table; text "-" is a separator.
struct ItemList {
    std::deque<AniMenuItem> items;
    AniMenuItem* first() { return items.empty() ? nullptr : &items.front(); }
    AniMenuItem* Add(int id, const char* text, bool enabled = true, bool visible = true)
    {
        AniMenuItem item{};
        item.id = id;
        strncpy(item.text, text, sizeof item.text - 1);
        snprintf(item.tip, sizeof item.tip, "Tip of %s", text);
        item.enabled = enabled;
        item.visible = visible;
        if (!items.empty()) item.previous = &items.back();
        items.push_back(item);
        if (item.previous) item.previous->next = &items.back();
        return &items.back();
    }
    AniMenuItem* operator[](size_t i) { return &items[i]; }
};

int CharWidths(const char*, int length) { return 7 * length; }

TEST(MenuGeometry, SizesKeysAndScrolling)
{
    ItemList list;
    list.Add(1, "Open");
    list.Add(0, "-");
    list.Add(2, "Save\tCtrl+S");
    list.Add(3, "Hidden", true, false);
    list.Add(4, "Properties\tAlt+Enter", false);
    AniMenuMetrics m;
    m.captionHeight = 24;
    m.leftBorder = m.rightBorder = m.bottomHeight = 9;
    m.itemHeight = 20;
    m.shadow = 4;
    AniMenuSize s = AniMenuMeasure(list.first(), m, CharWidths);
    EXPECT_EQ(s.shortcutX, 7 * 10 + 28);                  // widest first part, then four blanks
    EXPECT_EQ(s.textWidth, 7 * 10 + 28 + 7 * 9 + 12);
    EXPECT_EQ(s.longest, 20 + 4);
    EXPECT_EQ(s.contentHeight, 20 + 10 + 20 + 20 + 8);   // the separator half, the hidden one nothing
    EXPECT_FALSE(s.scrolls);
    EXPECT_EQ(s.width, s.textWidth + 9 + 9 + 20 + 4 + 16);
    EXPECT_EQ(s.height, 24 + 9 + 4 + s.contentHeight);

    // Down and Up wrap and skip separators and hidden items; disabled ones are reached.
    EXPECT_EQ(AniMenuStep(list.first(), list[4], 1), list[0]);
    EXPECT_EQ(AniMenuStep(list.first(), list[0], 1), list[2]);
    EXPECT_EQ(AniMenuStep(list.first(), list[2], 1), list[4]);
    EXPECT_EQ(AniMenuStep(list.first(), list[0], -1), list[4]);
    EXPECT_EQ(AniMenuStep(list.first(), nullptr, -1), list[4]);
    EXPECT_EQ(AniMenuFirstSelectable(list.first()), list[0]);
    // Hit tests: the separator is not hit.
    EXPECT_EQ(AniMenuItemAt(list.first(), 2, s, m, 0), list[0]);
    EXPECT_EQ(AniMenuItemAt(list.first(), 25, s, m, 0), nullptr);
    EXPECT_EQ(AniMenuItemAt(list.first(), 33, s, m, 0), list[2]);
    EXPECT_EQ(AniMenuItemAt(list.first(), 55, s, m, 0), list[4]);

    // Forty items on a 600-pixel screen: two thirds of it, with arrows and a scroll range.
    ItemList tall;
    for (int i = 0; i < 40; ++i) tall.Add(100 + i, "Item");
    m.screenHeight = 600;
    s = AniMenuMeasure(tall.first(), m, CharWidths);
    EXPECT_EQ(s.visibleHeight, 400);
    EXPECT_TRUE(s.scrolls);
    const int view = AniMenuViewHeight(s, m);
    EXPECT_EQ(view, 400 - 32);
    EXPECT_EQ(AniMenuMinOffset(s, m), view - 808);
    EXPECT_EQ(AniMenuArrowAt(POINT{10, 5}, s, m), 1);
    EXPECT_EQ(AniMenuArrowAt(POINT{10, 395}, s, m), 2);
    EXPECT_EQ(AniMenuItemAt(tall.first(), 5, s, m, 0), nullptr);   // under the arrow
    // Showing the last item scrolls it just into view; the first goes back to offset 0.
    const int last = AniMenuOffsetToShow(tall.first(), tall[39], s, m, 0);
    EXPECT_EQ(last, view - (2 + 40 * 20));
    EXPECT_EQ(AniMenuItemTop(tall.first(), tall[39], s, m, last) + 20, 16 + view);
    EXPECT_EQ(AniMenuOffsetToShow(tall.first(), tall[0], s, m, last), 0);
    EXPECT_EQ(AniMenuScrolled(0, 20, s, m), 0);
    EXPECT_EQ(AniMenuScrolled(-20, -10000, s, m), AniMenuMinOffset(s, m));
    m.maxHeight = 100;
    EXPECT_EQ(AniMenuMeasure(tall.first(), m, CharWidths).visibleHeight, 100);

    // Placement: against the right edge, up by its height at the bottom, never off the screen;
    // a submenu at its parent's right edge, or left of the parent when there is no room.
    m.screenWidth = 800;
    m.maxHeight = 0;
    s = AniMenuMeasure(list.first(), m, CharWidths);
    struct Place { int x, y; bool sub; int px, py; };
    const RECT parent{100, 100, 300, 300};
    const Place places[] = {
        {-5, -5, false, 0, 0},
        {790, 10, false, 800 - s.width, 10},
        {10, 590, false, 10, 590 - s.height},
        {0, 0, true, 300 - 4 - 9, 100 + 60 - 24},
    };
    for (const Place& p : places) {
        const POINT at = AniMenuPlace(p.x, p.y, s, m, p.sub ? &parent : nullptr, 4, 60);
        EXPECT_EQ(at.x, p.px) << p.x << "," << p.y;
        EXPECT_EQ(at.y, p.py) << p.x << "," << p.y;
    }
    const RECT right{600, 100, 790, 300};
    EXPECT_EQ(AniMenuPlace(0, 0, s, m, &right, 4, 0).x, 600 - s.width + 4);
    const RECT low{100, 500, 300, 590};
    EXPECT_EQ(AniMenuPlace(0, 0, s, m, &low, 4, 60).y, 500 + 60 - 24 - s.height);

    // Icon frames: 0 normal, 1 disabled, 2 onwards cycling while hot.
    EXPECT_EQ(AniMenuIconFrame(5, true, false, 7), 0);
    EXPECT_EQ(AniMenuIconFrame(5, false, true, 7), 1);
    EXPECT_EQ(AniMenuIconFrame(5, true, true, 0), 2);
    EXPECT_EQ(AniMenuIconFrame(5, true, true, 4), 3);
    EXPECT_EQ(AniMenuIconFrame(2, true, true, 4), 0);
    EXPECT_EQ(AniMenuIconFrame(0, true, true, 4), -1);
}

TEST(MenuGeometry, TheLookComesFromTheStyleOrTheSkin)
{
    Aspect aspect;
    aspect.LoadDefaults();
    LOGBRUSH lb{};
    ASSERT_TRUE(aspect.m_frameMenu.hBackBrush);   // the menu background of the look
    GetObjectA(aspect.m_frameMenu.hBackBrush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, aspect.m_crMenuBack);
    CAniMenuStyle skinned(&aspect, nullptr);
    AniMenuLook look = skinned.Look();
    EXPECT_EQ(look.frameBitmap, aspect.m_frameMenu.hFrameBitmap);
    EXPECT_EQ(look.captionHeight, 24);
    EXPECT_EQ(look.itemHeight, aspect.m_nMenuItemHeight);
    EXPECT_EQ(look.backBrush, aspect.m_frameMenu.hBackBrush);
    EXPECT_EQ(look.normalText, aspect.m_crMenuNormalItem);

    // An own frame bitmap: every value is the style's own; missing handles have stand-ins.
    CBitmap frame;
    CClientDC screen(nullptr);
    frame.CreateCompatibleBitmap(screen, 30, 30);
    CAniMenuStyle own(&aspect, nullptr);
    own.m_hOwnFrame = frame;
    own.m_nOwnCaptionHeight = 6;
    own.m_nOwnLeftBorder = -3;
    own.m_nOwnItemHeight = 0;
    own.m_crOwnNormal = RGB(1, 2, 3);
    look = own.Look();
    EXPECT_EQ(look.frameBitmap, static_cast<HBITMAP>(frame));
    EXPECT_EQ(look.captionHeight, 6);
    EXPECT_EQ(look.leftBorder, 0);
    EXPECT_EQ(look.itemHeight, 20);
    EXPECT_EQ(look.normalText, RGB(1, 2, 3));
    EXPECT_TRUE(look.backBrush && look.selectionBrush && look.iconBrush && look.font && look.borderPen);
    EXPECT_EQ(look.region, nullptr);
}

// --- menu window ---------------------------------------------------------------------------------

// The host: a top-level window with a child the menus are owned by; commands reach the host.
class MenuHost : public CWnd {
public:
    std::vector<WPARAM> commands;
    CWnd child;
    bool Make(const char* title)
    {
        if (!CreateEx(WS_EX_TOPMOST, nullptr, title, WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 300, 200, nullptr,
                      nullptr))
            return false;
        child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, m_hWnd, nullptr);
        SetForegroundWindow();
        Pump();
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_COMMAND) {
            commands.push_back(w);
            return 0;
        }
        if (msg == WM_ERASEBKGND) {
            RECT rc;
            GetClientRect(&rc);
            CDC dc;
            dc.Attach(reinterpret_cast<HDC>(w));
            dc.FillSolidRect(rc, RGB(236, 236, 230));
            dc.Detach();
            return 1;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

// Menus whose objects are watched: a write into a deleted menu or a second delete shows.
class WatchedMenu : public CAniMenuWnd, public PoisonedHeap {
public:
    WatchedMenu(CAniMenuWnd* parent, CAniMenuStyle* style, AniMenuItem* first)
        : CAniMenuWnd(parent, style, first, TRUE), m_style(style) {}
    using PoisonedHeap::operator new;
    using PoisonedHeap::operator delete;
    static WatchedMenu* Make(CAniMenuStyle* style, AniMenuItem* first) { return new WatchedMenu(nullptr, style, first); }
protected:
    CAniMenuWnd* NewSubmenu(AniMenuItem* first) override { return new WatchedMenu(this, m_style, first); }
private:
    CAniMenuStyle* m_style;
};

// File > Recent > {a, b}, Edit, a disabled item with a submenu, Exit.
struct Tree {
    ItemList top, recent, deeper, locked;
    Tree()
    {
        AniMenuItem* file = top.Add(10, "Open file\tCtrl+O");
        AniMenuItem* rec = top.Add(11, "Recent files");
        top.Add(0, "-");
        AniMenuItem* lockedItem = top.Add(12, "Locked", false);
        top.Add(13, "Exit\tAlt+F4");
        (void)file;
        recent.Add(20, "notes.txt");
        AniMenuItem* more = recent.Add(21, "More");
        recent.Add(22, "lesson.btf");
        deeper.Add(30, "Archive");
        locked.Add(40, "Never");
        rec->submenu = recent.first();
        more->submenu = deeper.first();
        lockedItem->submenu = locked.first();
        recent[1]->checked = 1;
    }
};

POINT ItemScreenPoint(CAniMenuWnd* menu, const AniMenuItem* item)
{
    POINT pt{40, menu->ItemTop(item) + menu->Metrics().itemHeight / 2};
    ClientToScreen(menu->m_hWnd, &pt);
    return pt;
}

bool AllMenusGone()
{
    return FindWindowA("KeyloomAniMenu", nullptr) == nullptr;
}

TEST(MenuWindow, HoverCascadesAndAClickInASubmenuPostsOneCommand)
{
    PoisonedHeap::Reset();
    Aspect aspect;
    aspect.LoadDefaults();
    MenuHost host;
    ASSERT_TRUE(host.Make("Menu host"));
    Tree tree;
    CAniMenuStyle style(&aspect, host.child.m_hWnd);
    WatchedMenu* top = WatchedMenu::Make(&style, tree.top.first());
    ASSERT_TRUE(top->Popup(100, 80, host.child.m_hWnd, FALSE));
    Pump(PreTranslate);
    EXPECT_EQ(style.m_pOpenTop, top);

    // Resting on "Recent files" opens its submenu, level with the item.
    MoveScreen(ItemScreenPoint(top, tree.top[1]));
    ASSERT_TRUE(WaitUntil([&] { Pump(PreTranslate, 10); return top->GetOpenSubmenu() != nullptr; }, 3000));
    CAniMenuWnd* sub = top->GetOpenSubmenu();
    RECT topRect, subRect;
    top->GetWindowRect(&topRect);
    sub->GetWindowRect(&subRect);
    EXPECT_GT(subRect.left, topRect.left + 100);
    EXPECT_EQ(ItemScreenPoint(sub, tree.recent[0]).y, ItemScreenPoint(top, tree.top[1]).y);
    // The disabled item with a submenu neither opens it nor sends anything.
    MoveScreen(ItemScreenPoint(top, tree.top[3]));
    Pump(PreTranslate, 600);
    Button(true, PreTranslate);
    Button(false, PreTranslate);
    EXPECT_EQ(top->GetSubmenuItem(), tree.top[1]);
    EXPECT_TRUE(host.commands.empty());

    // Into the submenu, on to "More" and its own submenu, then a click on "Archive".
    MoveScreen(ItemScreenPoint(top, tree.top[1]));
    MoveScreen(ItemScreenPoint(sub, tree.recent[0]));
    MoveScreen(ItemScreenPoint(sub, tree.recent[1]));
    EXPECT_EQ(top->GetHotItem(), tree.top[1]);   // the parent shows what the submenu hangs from
    ASSERT_TRUE(WaitUntil([&] { Pump(PreTranslate, 10); return sub->GetOpenSubmenu() != nullptr; }, 3000));
    CAniMenuWnd* deepest = sub->GetOpenSubmenu();
    EXPECT_TRUE(ScreenShot("menu_cascade_builtin.bmp"));
    const POINT archive = ItemScreenPoint(deepest, tree.deeper[0]);
    MoveScreen(archive);
    Button(true, PreTranslate);
    Button(false, PreTranslate);
    Pump(PreTranslate, 100);
    // One command, to the top-level window; every menu of the tree is gone and deleted once.
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], 30u);
    EXPECT_TRUE(AllMenusGone());
    EXPECT_EQ(style.m_pOpenTop, nullptr);
    EXPECT_EQ(style.m_pHotMenu, nullptr);
    EXPECT_EQ(PoisonedHeap::Freed(), 3);
    EXPECT_TRUE(PoisonedHeap::FreedIntact());
    EXPECT_EQ(PoisonedHeap::DoubleDeletes(), 0);

    // A click outside the tree closes it and sends nothing.
    top = WatchedMenu::Make(&style, tree.top.first());
    ASSERT_TRUE(top->Popup(100, 80, host.child.m_hWnd, FALSE));
    Pump(PreTranslate);
    ClickScreen(POINT{700, 600});
    Pump(PreTranslate, 100);
    EXPECT_TRUE(AllMenusGone());
    EXPECT_EQ(host.commands.size(), 1u);
    host.DestroyWindow();
    Pump();
}

TEST(MenuWindow, KeysMoveOpenCloseAndChoose)
{
    Aspect aspect;
    aspect.LoadDefaults();
    MenuHost host;
    ASSERT_TRUE(host.Make("Menu keys"));
    Tree tree;
    CAniMenuStyle style(&aspect, host.child.m_hWnd);
    MoveScreen(POINT{900, 700});   // the mouse away from where the menu opens
    auto* top = new CAniMenuWnd(nullptr, &style, tree.top.first(), FALSE);
    ASSERT_TRUE(top->Popup(100, 80, host.child.m_hWnd, TRUE));
    Pump(PreTranslate);
    ASSERT_EQ(top->GetHotItem(), tree.top[0]);
    auto key = [&](WORD vk) { Key(nullptr, vk, PreTranslate); };
    key(VK_UP);   // wraps to the last item
    EXPECT_EQ(top->GetHotItem(), tree.top[4]);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(top->GetHotItem(), tree.top[1]);
    key(VK_DOWN);   // the separator is skipped, the disabled item is reached
    EXPECT_EQ(top->GetHotItem(), tree.top[3]);
    key(VK_RIGHT);
    EXPECT_EQ(top->GetOpenSubmenu(), nullptr);
    key(VK_UP);
    key(VK_RIGHT);   // opens "Recent files" with its first item hot
    CAniMenuWnd* sub = top->GetOpenSubmenu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetHotItem(), tree.recent[0]);
    key(VK_LEFT);    // closes the submenu only
    EXPECT_EQ(top->GetOpenSubmenu(), nullptr);
    EXPECT_TRUE(top->IsWindow());
    key(VK_RETURN);  // Enter on an item with a submenu opens it
    sub = top->GetOpenSubmenu();
    ASSERT_NE(sub, nullptr);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    Pump(PreTranslate, 100);
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], 22u);
    EXPECT_TRUE(AllMenusGone());

    // Esc closes the menu without a command.
    top = new CAniMenuWnd(nullptr, &style, tree.top.first(), FALSE);
    ASSERT_TRUE(top->Popup(100, 80, host.child.m_hWnd, TRUE));
    Pump(PreTranslate);
    key(VK_ESCAPE);
    EXPECT_TRUE(AllMenusGone());
    EXPECT_EQ(host.commands.size(), 1u);
    host.DestroyWindow();
    Pump();
}

TEST(MenuWindow, AMenuTallerThanTheScreenScrollsToItsLastItem)
{
    Aspect aspect;
    aspect.LoadDefaults();
    MenuHost host;
    ASSERT_TRUE(host.Make("Tall menu"));
    ItemList list;
    char text[32];
    for (int i = 0; i < 60; ++i) {
        snprintf(text, sizeof text, "Lesson %02d", i + 1);
        list.Add(100 + i, text);
    }
    CAniMenuStyle style(&aspect, host.child.m_hWnd);
    // Not animated: scrolling does not depend on the icon animation.
    auto* menu = new CAniMenuWnd(nullptr, &style, list.first(), FALSE);
    ASSERT_TRUE(menu->Popup(300, 20, host.child.m_hWnd, FALSE));
    Pump(PreTranslate);
    RECT wr;
    menu->GetWindowRect(&wr);
    EXPECT_LE(wr.bottom, GetSystemMetrics(SM_CYSCREEN));
    ASSERT_TRUE(menu->HasScrollArrows());
    const int minOffset = AniMenuMinOffset(menu->Size(), menu->Metrics());
    ASSERT_LT(minOffset, 0);

    // Holding the button on the down arrow scrolls an item at a time until the last one shows.
    POINT down{menu->Size().clientWidth / 2, menu->Size().visibleHeight - menu->Metrics().arrowBox / 2};
    ClientToScreen(menu->m_hWnd, &down);
    MoveScreen(down);
    Button(true, PreTranslate);
    std::vector<int> offsets;
    EXPECT_TRUE(WaitUntil([&] {
        Pump(PreTranslate, 10);
        if (offsets.empty() || offsets.back() != menu->GetScrollOffset()) offsets.push_back(menu->GetScrollOffset());
        return menu->GetScrollOffset() == minOffset;
    }, 20000));
    Button(false, PreTranslate);
    ASSERT_GT(offsets.size(), 2u);
    EXPECT_EQ(offsets[1] - offsets[0], -menu->Metrics().itemHeight);
    const int lastBottom = menu->ItemTop(list[59]) + menu->Metrics().itemHeight;
    EXPECT_LE(lastBottom, menu->Size().visibleHeight - menu->Metrics().arrowBox);
    // The last item is hot under the mouse and chosen with a click.
    const POINT last = ItemScreenPoint(menu, list[59]);
    MoveScreen(last);
    EXPECT_EQ(menu->GetHotItem(), list[59]);
    EXPECT_TRUE(ScreenShot("menu_scrolled.bmp"));
    Button(true, PreTranslate);
    Button(false, PreTranslate);
    Pump(PreTranslate, 100);
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0], 159u);

    // The keyboard scrolls too: Up from the first item wraps to the last and shows it.
    MoveScreen(POINT{900, 700});
    menu = new CAniMenuWnd(nullptr, &style, list.first(), FALSE);
    ASSERT_TRUE(menu->Popup(300, 20, host.child.m_hWnd, TRUE));
    Pump(PreTranslate);
    Key(nullptr, VK_UP, PreTranslate);
    EXPECT_EQ(menu->GetHotItem(), list[59]);
    EXPECT_LT(menu->GetScrollOffset(), 0);
    EXPECT_EQ(menu->ItemTop(list[59]) + menu->Metrics().itemHeight,
              menu->Size().visibleHeight - menu->Metrics().arrowBox);
    menu->CloseTree();
    host.DestroyWindow();
    Pump();
}

TEST(MenuWindow, TreesCloseDepthFirstWhateverEndsThem)
{
    Aspect aspect;
    aspect.LoadDefaults();
    Tree tree;
    // 0: the owner's window is destroyed; 1: the style goes; 2: the application is deactivated;
    // 3: Alt; 4: Esc in the deepest menu closes it alone; 5: the owner goes (its top-level
    // window stays) and an item is chosen: nothing is posted, the tree closes.
    for (int way = 0; way < 6; ++way) {
        PoisonedHeap::Reset();
        MenuHost host;
        ASSERT_TRUE(host.Make("Menu tree"));
        auto* style = new CAniMenuStyle(&aspect, host.child.m_hWnd);
        WatchedMenu* top = WatchedMenu::Make(style, tree.top.first());
        ASSERT_TRUE(top->Popup(100, 80, host.child.m_hWnd, FALSE));
        ASSERT_TRUE(top->OpenSubmenu(tree.top[1], TRUE));
        CAniMenuWnd* sub = top->GetOpenSubmenu();
        ASSERT_TRUE(sub->OpenSubmenu(tree.recent[1], TRUE));
        CAniMenuWnd* deepest = sub->GetOpenSubmenu();
        ASSERT_NE(deepest, nullptr);
        Pump(PreTranslate);
        switch (way) {
        case 0: host.DestroyWindow(); break;
        case 1: delete style; style = nullptr; break;
        case 2: top->SendMessage(WM_ACTIVATEAPP, FALSE, 0); sub->SendMessage(WM_ACTIVATEAPP, FALSE, 0); break;
        case 3: {
            INPUT in[2]{};
            in[0].type = in[1].type = INPUT_KEYBOARD;
            in[0].ki.wVk = in[1].ki.wVk = VK_MENU;
            in[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, in, sizeof in[0]);
            break;
        }
        case 4: Key(nullptr, VK_ESCAPE, PreTranslate); break;
        case 5: host.child.DestroyWindow(); Key(nullptr, VK_RETURN, PreTranslate); break;
        }
        Pump(PreTranslate, 100);
        if (way == 4) {
            EXPECT_TRUE(sub->IsWindow());
            EXPECT_EQ(sub->GetOpenSubmenu(), nullptr);
            EXPECT_EQ(PoisonedHeap::Freed(), 1);
            sub->SendMessage(WM_CLOSE);   // the rest of the tree from the middle: its parent stays
            EXPECT_TRUE(top->IsWindow());
            EXPECT_EQ(top->GetOpenSubmenu(), nullptr);
            top->CloseTree();
        }
        EXPECT_TRUE(AllMenusGone()) << way;
        EXPECT_EQ(PoisonedHeap::Freed(), 3) << way;
        EXPECT_TRUE(PoisonedHeap::FreedIntact()) << way;
        EXPECT_EQ(PoisonedHeap::DoubleDeletes(), 0) << way;
        if (style) EXPECT_EQ(style->m_pOpenTop, nullptr) << way;
        EXPECT_TRUE(host.commands.empty()) << way;
        delete style;
        if (host.IsWindow()) host.DestroyWindow();
        Pump();
    }
}

TEST(MenuWindow, ScreenshotsWithASubmenuOpenInBothLooks)
{
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    Tree tree;
    // An icon strip: normal, disabled and two animation frames.
    CClientDC screen(nullptr);
    HBITMAP icon = CreateCompatibleBitmap(screen, 64, 16);
    {
        CDC dc;
        dc.CreateCompatibleDC(screen);
        CSelectObject sel(dc, icon);
        dc.FillSolidRect(0, 0, 64, 16, RGB(255, 0, 255));
        const COLORREF colours[] = {RGB(40, 120, 200), RGB(170, 170, 170), RGB(230, 120, 30), RGB(30, 170, 90)};
        for (int f = 0; f < 4; ++f) {
            CBrush b(colours[f]);
            CSelectObject bs(dc, b.GetSafeHandle());
            Ellipse(dc, f * 16 + 2, 2, f * 16 + 14, 14);
        }
    }
    tree.top[0]->icon = icon;
    tree.recent[0]->icon = icon;
    for (const bool skin : {false, true}) {
        Aspect aspect;
        aspect.LoadDefaults();
        if (skin) ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        LOGBRUSH lb{};
        ASSERT_TRUE(GetObjectA(aspect.m_frameMenu.hBackBrush, sizeof lb, &lb));
        EXPECT_EQ(lb.lbColor, aspect.m_crMenuBack);   // Color_MenuBack of the skin
        MenuHost host;
        ASSERT_TRUE(host.Make("Menu look"));
        CAniMenuStyle style(&aspect, host.child.m_hWnd);
        auto* top = new CAniMenuWnd(nullptr, &style, tree.top.first(), TRUE);
        ASSERT_TRUE(top->Popup(200, 150, host.child.m_hWnd, FALSE));
        MoveScreen(ItemScreenPoint(top, tree.top[1]));
        ASSERT_TRUE(WaitUntil([&] { Pump(PreTranslate, 10); return top->GetOpenSubmenu() != nullptr; }, 3000));
        MoveScreen(ItemScreenPoint(top->GetOpenSubmenu(), tree.recent[0]));
        Pump(PreTranslate, 300);
        EXPECT_TRUE(ScreenShot(skin ? "menu_lagoon.bmp" : "menu_builtin.bmp"));
        top->CloseTree();
        host.DestroyWindow();
        Pump();
    }
    DeleteObject(icon);
}
}  // namespace
