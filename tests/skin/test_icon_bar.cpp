/*
 * Checks an icon bar at two levels. The first tests call the frame, strip and layout arithmetic
 * directly, without a window. The others put a real bar inside a topmost host window, drive it
 * with real mouse and keyboard input, and compare its hot item, scroll offset and frames with the
 * click and hover messages the host has recorded. Bitmaps are drawn in memory or assembled from
 * the look's own icons. Items and strips go in first, then Relayout runs, and only then are item
 * places read or clicked.
 */
#include "controls/IconBarWnd.h"
#include "TypingAspect.h"
#include "KeyloomProcess.h"
#include "RealInput.h"
#include "TempDir.h"
#include "../../framework/WinApp.h"
#include "Screenshots.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {
using namespace realinput;

// Resources are looked up in the running test program, whose module handle is what
// GetModuleHandleA returns for a null name.
struct Aspect : CTypingAspect {
    Aspect() { m_hResModule = GetModuleHandleA(nullptr); }
};

// Handed to Pump, MoveTo and Key by the keyboard test, so its messages pass through the
// pre-translate chain; the mouse tests pump without it.
BOOL PreTranslate(MSG* msg) { return KlPreTranslateChain(msg); }

// A 24-bit bitmap filled with one colour; the caller owns it.
HBITMAP SolidBitmap(int w, int h, COLORREF color)
{
    CClientDC screen(nullptr);
    // Made from the screen DC, not from the memory DC: a new memory DC holds a 1 x 1 monochrome
    // bitmap, and anything compatible with it would be monochrome too.
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    // Declared after dc, so it is destroyed first, while dc still exists.
    CSelectObject sel(dc, bmp);
    dc.FillSolidRect(0, 0, w, h, color);
    return bmp;
}

// A frame strip of cells x cells pixels in columns columns and rows rows: each cell a disc of
// its own shade on a magenta key colour.
HBITMAP FrameStrip(int cell, int columns, int rows)
{
    CClientDC screen(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, cell * columns, cell * rows);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    CSelectObject sel(dc, bmp);
    // The key colour covers the whole strip first; the discs leave it showing in the corners of
    // their cells.
    dc.FillSolidRect(0, 0, cell * columns, cell * rows, RGB(255, 0, 255));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Column 5 of row 2 gets RGB(200, 160, 50), so a wrong column or row shows as a wrong
            // shade. RGB keeps only the low byte of each part: the green of row 5, 280, becomes
            // 24.
            CBrush brush(RGB(40 * c, 80 + 40 * r, 200 - 30 * c));
            CSelectObject b(dc, brush.GetSafeHandle());
            // Inset by 3 pixels on each side, so neighbouring discs do not touch: with a cell of
            // 32 the first one is bounded by 3 and 29.
            Ellipse(dc, c * cell + 3, r * cell + 3, (c + 1) * cell - 3, (r + 1) * cell - 3);
        }
    return bmp;
}

// The desk's icon-button strips of a look, one row each, in a frame strip of the same cells.
HBITMAP DeskIconStrip(const CTypingAspect& aspect, int* cell, int* columns, int* rows)
{
    std::vector<HBITMAP> strips;
    SIZE frame{};
    int frames = 0;
    // At most five strips are taken; the screenshot test has five captions and indexes them by
    // row.
    for (int id = 0; id <= ICON_BUTTON_MAX_ID && strips.size() < 5; ++id) {
        BITMAP bm{};
        SIZE f{};
        HBITMAP b = aspect.GetIconButton(id, &bm, &f, nullptr, nullptr, nullptr);
        if (!b || f.cy <= 0) continue;
        // The first usable strip fixes the cell size and the number of columns for the whole
        // result.
        if (strips.empty()) { frame = f; frames = bm.bmWidth / f.cx; }
        // A strip with another cell width, or with fewer frames than the first, could not fill its
        // row and is left out.
        if (f.cx != frame.cx || bm.bmWidth / f.cx < frames) continue;
        strips.push_back(b);
    }
    // The three output values stay unset here, so the caller must test the result before using
    // them.
    if (strips.empty()) return nullptr;
    *cell = frame.cx;
    *columns = frames;
    *rows = static_cast<int>(strips.size());
    CClientDC screen(nullptr);
    HBITMAP out = CreateCompatibleBitmap(screen, frame.cx * frames, frame.cy * *rows);
    CDC dst, src;
    dst.CreateCompatibleDC(screen);
    src.CreateCompatibleDC(screen);
    CSelectObject d(dst, out);
    for (int r = 0; r < *rows; ++r) {
        CSelectObject s(src, strips[r]);
        // Copies only as many frames as the first strip has; further frames of a longer strip are
        // cut off.
        BitBlt(dst, 0, r * frame.cy, frame.cx * frames, frame.cy, src, 0, 0, SRCCOPY);
    }
    return out;
}

// A host that records what its bar tells it.
class HostWnd : public CWnd {
public:
    // The raw message parameters: the item's id, then the item's address for a mouse click or 0
    // for a choice by keyboard.
    std::vector<std::pair<WPARAM, LPARAM>> clicks;
    // Each entry is the address of the hot item's caption, or 0 once no item is hot. The text is
    // read only while the bar still exists.
    std::vector<LPARAM> hovers;
    // When set, this bar is destroyed from inside its own click message.
    CIconBarWnd* destroyOnClick = nullptr;

    bool Make(const char* title, int w = 400, int h = 200)
    {
        // Topmost, so that ordinary windows do not cover the points the real mouse is sent to.
        if (!CreateEx(WS_EX_TOPMOST, nullptr, title, WS_POPUP | WS_VISIBLE | WS_BORDER, 580, 480, w, h, nullptr, nullptr)) return false;
        SetForegroundWindow();
        Pump();
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_ICONBAR_CLICK) {
            // Recorded before the bar is destroyed, so the click that ends the bar is counted as
            // well.
            clicks.push_back({w, l});
            if (destroyOnClick) destroyOnClick->DestroyWindow();
            return 0;
        }
        if (msg == WM_ICONBAR_HOVER) { hovers.push_back(l); return 0; }
        return CWnd::WindowProc(msg, w, l);
    }
};

// The centre of an item in the bar's client coordinates, as MoveTo and Click take them together
// with the bar's handle. Valid only after a Relayout has placed the items.
POINT CentreOf(const CIconBarWnd& bar, int index)
{
    const RECT rc = bar.Layout().ItemRect(*bar.Items()[index]);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Gives item i the id 100 + i and row i of a six-column strip. Frames are numbered along the rows,
// so item 1 has id 101 and frames 6 to 11.
void Fill(CIconBarWnd& bar, int count, const char* const* captions = nullptr)
{
    for (int i = 0; i < count; ++i) bar.AddItem(100 + i, i * 6, 6, captions ? captions[i] : "");
    bar.SetFrameBitmap(FrameStrip(32, 6, count), 32, 32, 6, TRUE);
    bar.Relayout();
}
}

TEST(IconBarFrames, RestAnimationAndStrips)
{
    struct Rest { BYTE first; DWORD flags; int frame; };
    // An enabled item rests on its first frame, or one further with the second-frame flag. A
    // disabled item rests two further, and that wins over the second-frame flag: from 4 the
    // results are 4, 6, 5 and 6.
    for (const Rest r : {Rest{4, ICONITEM_ENABLED | ICONITEM_VISIBLE, 4}, Rest{4, ICONITEM_VISIBLE, 6},
                         Rest{4, ICONITEM_ENABLED | ICONITEM_SECONDFRAME, 5}, Rest{4, ICONITEM_SECONDFRAME, 6}}) {
        IconBarItem item;
        item.firstFrame = r.first;
        item.flags = r.flags;
        EXPECT_EQ(IconItemRestFrame(item), r.frame) << r.flags;
    }

    // Six frames from 2: one round runs 5, 6, 7 and ends.
    IconBarItem item;
    item.firstFrame = 2;
    item.frameCount = 6;
    item.curFrame = 2;
    std::vector<int> round;
    // Each result is written back as the current frame, so the next call continues from it: 2
    // leads to 5, then 6, then 7, then -1. The limit of 10 ends the loop if a round should fail to
    // finish.
    for (int next; (next = IconItemNextAnimFrame(item)) >= 0 && round.size() < 10; item.curFrame = static_cast<BYTE>(next))
        round.push_back(next);
    EXPECT_EQ(round, (std::vector<int>{5, 6, 7}));
    item.frameCount = 4;
    item.curFrame = 2;
    EXPECT_EQ(IconItemNextAnimFrame(item), -1);   // too few frames to animate

    struct Strip { int w, h, cell, columns; bool usable; };
    // Six cells of 32 need exactly 192 pixels, so 191 fails, as does a height of 31. Five pixels
    // cannot hold six columns even with a cell of 1, and a zero cell, zero columns or an empty
    // bitmap is refused.
    for (const Strip s : {Strip{192, 32, 32, 6, true}, Strip{191, 32, 32, 6, false}, Strip{5, 32, 1, 6, false},
                          Strip{192, 31, 32, 6, false}, Strip{192, 32, 0, 6, false}, Strip{192, 32, 32, 0, false},
                          Strip{0, 0, 32, 1, false}})
        EXPECT_EQ(IconStripUsable(s.w, s.h, s.cell, s.cell, s.columns), s.usable) << s.w << "x" << s.h;
    // Four pixels is the least in each direction; one case fails by its width, the other by its
    // height.
    EXPECT_FALSE(ArrowStripUsable(3, 40));
    EXPECT_FALSE(ArrowStripUsable(40, 3));
    EXPECT_TRUE(ArrowStripUsable(4, 4));
}

TEST(IconBarFrames, PlacementAndScrollRange)
{
    IconBarLayout l;
    l.clientWidth = 200;
    l.clientHeight = 40;
    std::vector<IconBarItem> store(3);
    // The layout works on pointers into store, which must not grow while they are in use.
    std::vector<IconBarItem*> items = {&store[0], &store[1], &store[2]};
    store[1].flags = ICONITEM_ENABLED;   // not visible: takes no place
    l.Place(items);
    EXPECT_EQ(store[0].x, 3);
    // One step is the 32-pixel cell plus a gap of 6, and the first item starts half a gap in. The
    // hidden item is skipped, so the third takes the second place, at 41.
    EXPECT_EQ(store[2].x, 3 + 38);
    // Centred across the bar: (40 - 32) / 2.
    EXPECT_EQ(store[0].y, 4);
    // Two items need 76 of the 200 pixels, and the range stops at 0 instead of going negative.
    EXPECT_EQ(l.MaxOffset(2), 0);
    l.arrows = true;
    l.arrowWidth = 12;
    l.arrowHeight = 40;
    // Ten items need 10 * 38 = 380 pixels, and the two arrows leave 200 - 2 * 12 = 176 of the
    // width, so the last offset is 204.
    EXPECT_EQ(l.MaxOffset(10), 380 - 176);
    EXPECT_EQ(l.ArrowAt(POINT{5, 20}), 1);
    EXPECT_EQ(l.ArrowAt(POINT{195, 20}), 2);
    EXPECT_EQ(l.ArrowAt(POINT{100, 20}), 0);

    IconBarLayout v;
    v.vertical = true;
    v.captions = true;
    v.captionLineHeight = 14;
    v.clientWidth = 60;
    v.clientHeight = 300;
    // With captions a vertical step also holds the text line and 4 more pixels, 56 in all.
    EXPECT_EQ(v.Step(), 32 + 6 + 14 + 4);
    v.Place(items);
    // Now the width is what centres the items: (60 - 32) / 2. The hidden item still takes no
    // place, so the third lies one step down, at 59.
    EXPECT_EQ(store[0].x, 14);
    EXPECT_EQ(store[2].y, 3 + v.Step());
}

TEST(IconBarWindow, HoverClickAndReleaseOutsideWithRealMouse)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Icon bar"));
    CIconBarWnd bar;
    RECT rc = {10, 10, 310, 58};
    ASSERT_TRUE(bar.Create(WS_VISIBLE, rc, &host, 2));
    const char* captions[] = {"Lesson", "Test", "Game", "Off"};
    Fill(bar, 4, captions);
    // Replaces all the flags: the item keeps its place because it is still visible, but it is no
    // longer enabled.
    bar.Items()[3]->flags = ICONITEM_VISIBLE;   // disabled
    bar.Relayout();
    Pump();

    // Hover: the item becomes hot, the parent hears its caption.
    POINT p = CentreOf(bar, 1);
    MoveTo(bar.m_hWnd, p.x, p.y);
    ASSERT_EQ(bar.GetHotItem(), bar.Items()[1]);
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(host.hovers.empty());
    EXPECT_STREQ(reinterpret_cast<const char*>(host.hovers.back()), "Test");

    // The hot item animates one round and comes back to its first frame.
    std::vector<int> seen;
    // Item 1 starts at frame 6, so its round is 9, 10, 11 and then 6 again. Asking for more than
    // five samples keeps the wait from ending at once on the 6 shown before the animation starts.
    WaitUntil([&] {
        seen.push_back(bar.Items()[1]->curFrame);
        return seen.size() > 1 && seen.back() == 6 && seen.size() > 5;
    }, 1500);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 9), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 11), seen.end());
    EXPECT_EQ(bar.Items()[1]->curFrame, 6);

    // A click sends the item's id and the item.
    Button(true);
    Button(false);
    ASSERT_EQ(host.clicks.size(), 1u);
    EXPECT_EQ(host.clicks[0].first, 101u);
    EXPECT_EQ(host.clicks[0].second, reinterpret_cast<LPARAM>(bar.Items()[1]));

    // Released outside the pressed item, or on a disabled one: nothing.
    Button(true);
    p = CentreOf(bar, 2);
    MoveTo(bar.m_hWnd, p.x, p.y);
    Button(false);
    p = CentreOf(bar, 3);
    Click(bar.m_hWnd, p.x, p.y);
    EXPECT_EQ(host.clicks.size(), 1u);

    // Leaving the bar clears the hot item, and the parent hears of it.
    MoveTo(host.m_hWnd, 200, 150);
    WaitUntil([&] { return bar.GetHotItem() == nullptr; }, 1000);
    EXPECT_EQ(bar.GetHotItem(), nullptr);
    EXPECT_EQ(host.hovers.back(), 0);

    // A parent that destroys the bar while it clicks.
    host.destroyOnClick = &bar;
    p = CentreOf(bar, 0);
    Click(bar.m_hWnd, p.x, p.y);
    EXPECT_EQ(host.clicks.size(), 2u);
    EXPECT_FALSE(bar.IsWindow());
    host.DestroyWindow();
    Pump();
}

TEST(IconBarWindow, KeysMoveTheHotItemAndEnterClicks)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Icon bar keys"));
    CIconBarWnd bar;
    RECT rc = {10, 10, 310, 58};
    ASSERT_TRUE(bar.Create(WS_VISIBLE, rc, &host, 2));
    Fill(bar, 3);
    MoveTo(host.m_hWnd, 200, 150, PreTranslate);   // the mouse away from the bar
    // The hot item after gaining the focus and after each key. Other window tests running at
    // the same time can take the foreground away: a run that lost the focus is done again.
    const WORD keys[] = {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP, VK_DOWN, VK_RETURN, VK_SPACE};
    std::vector<int> hot;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Both records start afresh, so only the last attempt is judged.
        host.clicks.clear();
        hot.clear();
        SetForegroundWindow(host.m_hWnd);
        // The focus goes to the host first, so that the bar gains it anew in every attempt and
        // starts again from its first item.
        host.SetFocus();
        bar.SetFocus();
        Pump(PreTranslate);
        // The position of the hot item in the list, or -1 when no item is hot.
        auto index = [&] {
            auto at = std::find(bar.Items().begin(), bar.Items().end(), bar.GetHotItem());
            return at == bar.Items().end() ? -1 : static_cast<int>(at - bar.Items().begin());
        };
        hot.push_back(index());
        // Sampled here and around every key; one sample without the focus spoils the whole run.
        bool kept = GetFocus() == bar.m_hWnd;
        for (WORD vk : keys) {
            kept = kept && GetFocus() == bar.m_hWnd;
            Key(bar.m_hWnd, vk, PreTranslate);
            kept = kept && GetFocus() == bar.m_hWnd;
            hot.push_back(index());
        }
        if (kept) break;
    }
    // The focus makes the first item hot; the arrows stop at the ends of the list.
    EXPECT_EQ(hot, (std::vector<int>{0, 1, 2, 2, 1, 0, 0, 1, 1, 1}));
    ASSERT_EQ(host.clicks.size(), 2u);
    EXPECT_EQ(host.clicks[0].first, 101u);
    EXPECT_EQ(host.clicks[0].second, 0);   // chosen with the keyboard
    host.SetFocus();
    Pump(PreTranslate);
    EXPECT_EQ(bar.GetHotItem(), nullptr);   // losing the focus clears it
    host.DestroyWindow();
    Pump();
}

TEST(IconBarWindow, ArrowsScrollToTheEndsAndTheBarTakesTheirHeight)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Icon bar arrows"));
    CIconBarWnd bar;
    RECT rc = {10, 10, 210, 60};
    ASSERT_TRUE(bar.Create(WS_VISIBLE, rc, &host, 2));
    // The strip is two arrow cells high, so its 88 pixels give the bar a height of 44 in place of
    // the 50 it was created with.
    HBITMAP arrows = SolidBitmap(28, 88, RGB(90, 120, 160));
    ASSERT_TRUE(bar.SetArrowBitmap(arrows));
    // Seven items need 7 * 38 = 266 pixels in a bar 200 wide, which is what brings up the arrows.
    Fill(bar, 7);
    Pump();
    RECT client;
    bar.GetClientRect(&client);
    EXPECT_EQ(client.bottom, 44);   // the arrow cell's height
    ASSERT_TRUE(bar.Layout().arrows);
    const int max = bar.Layout().MaxOffset(7);
    ASSERT_GT(max, 0);

    MoveTo(bar.m_hWnd, client.right - 5, 20);
    // A single press is held down: the bar keeps scrolling by itself until it reaches the end.
    Button(true);
    WaitUntil([&] { return bar.GetScrollOffset() == max; }, 8000);
    EXPECT_EQ(bar.GetScrollOffset(), max);
    Button(false);
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath("iconbar_scrolled.bmp")));
    MoveTo(bar.m_hWnd, 5, 20);
    Button(true);
    // Waits only for the first movement, so that the release catches the bar between its two ends.
    WaitUntil([&] { return bar.GetScrollOffset() < max; }, 3000);
    Button(false);
    const int partway = bar.GetScrollOffset();
    EXPECT_LT(partway, max);
    EXPECT_GT(partway, 0);
    // Time in which a scroll that was still running would show itself.
    Pump(nullptr, 150);
    EXPECT_EQ(bar.GetScrollOffset(), partway);   // released early: it stops where it was
    // The mouse has not left the left arrow, so this press carries on from the place where the bar
    // stopped.
    Button(true);
    WaitUntil([&] { return bar.GetScrollOffset() == 0; }, 8000);
    Button(false);
    EXPECT_EQ(bar.GetScrollOffset(), 0);
    host.DestroyWindow();
    Pump();
    // Deleted only once the host is gone, and the bar's window with it.
    DeleteObject(arrows);
}

TEST(IconBarWindow, TooSmallStripsAndEmptyBarsDrawThePlainLook)
{
    HostWnd host;
    ASSERT_TRUE(host.Make("Icon bar plain"));
    CIconBarWnd bar;
    RECT rc = {10, 10, 310, 58};
    ASSERT_TRUE(bar.Create(WS_VISIBLE, rc, &host, 2));
    bar.SetBackground(RGB(250, 230, 200), nullptr, FALSE, FALSE);
    bar.Relayout();
    Pump();
    // Without items only the background.
    EXPECT_EQ(KeyloomProcess::ClientPixel(bar.m_hWnd, 20, 20), RGB(250, 230, 200));

    // A strip with fewer pixels than frames, or no cell size, is refused; so is a 3-pixel arrow strip.
    EXPECT_FALSE(bar.SetFrameBitmap(SolidBitmap(5, 32, 0), 1, 32, 6, TRUE));
    EXPECT_FALSE(bar.SetFrameBitmap(SolidBitmap(64, 32, 0), 0, 0, 2, TRUE));
    HBITMAP thin = SolidBitmap(3, 48, 0);
    EXPECT_FALSE(bar.SetArrowBitmap(thin));
    // Twelve items need 456 pixels in a bar 300 wide, so arrows are required although their bitmap
    // was refused.
    for (int i = 0; i < 12; ++i) bar.AddItem(i, 0, 6, "");
    bar.Relayout();
    Pump();
    EXPECT_TRUE(bar.Layout().arrows);   // plain arrows
    RECT client;
    bar.GetClientRect(&client);
    EXPECT_EQ(client.bottom, 48);       // and no strip to take the height of
    EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath("iconbar_plain.bmp")));

    // The panel's bar: created empty with no size, it shows and sends nothing.
    CIconBarWnd empty;
    RECT none = {0, 0, 0, 0};
    ASSERT_TRUE(empty.Create(WS_VISIBLE, none, &host, 3));
    // Even with an item added, the bar has no client area to draw it in.
    empty.AddItem(1, 0, 6, "x");
    empty.Relayout();
    Pump();
    RECT emptyClient;
    empty.GetClientRect(&emptyClient);
    EXPECT_TRUE(IsRectEmpty(&emptyClient));
    host.DestroyWindow();
    Pump();
    DeleteObject(thin);
}

TEST(IconBarWindow, ScreenshotsWithTheDeskIconsOfBothLooks)
{
    TempDir dir;
    const std::string folder = dir.path() + "Lagoon\\";
    // The skin is loaded from a copy in the temporary folder, which keeps the original folder out
    // of the test.
    ASSERT_TRUE(CopyTree(KL_DEFAULT_SKIN_DIR, folder));
    struct Look { const char* shot; bool skin; bool vertical; };
    for (const Look look : {Look{"iconbar_builtin.bmp", false, false}, Look{"iconbar_lagoon.bmp", true, false},
                            Look{"iconbar_lagoon_vertical.bmp", true, true}}) {
        Aspect aspect;
        aspect.LoadDefaults();
        if (look.skin) {
            ASSERT_TRUE(aspect.LoadSkin((folder + "skin.ini").c_str()));
        }
        int cell = 0, columns = 0, rows = 0;
        HBITMAP strip = DeskIconStrip(aspect, &cell, &columns, &rows);
        ASSERT_TRUE(strip);
        HostWnd host;
        ASSERT_TRUE(host.Make(look.shot, 420, 260));
        CIconBarWnd bar;
        // The horizontal bar is 60 pixels higher than a cell, which leaves room for the captions.
        RECT rc = look.vertical ? RECT{10, 10, 110, 250} : RECT{10, 10, 410, 30 + cell + 40};
        ASSERT_TRUE(bar.Create(WS_VISIBLE, rc, &host, 2));
        bar.SetVertical(look.vertical);
        bar.ShowCaptions(TRUE);
        bar.SetItemSize(cell, cell, 12);
        bar.SetBackground(aspect.m_crInfoBack, nullptr, FALSE, FALSE);
        const char* names[] = {"Keyboard lessons", "Wubi lessons", "Tests", "Games", "Options"};
        // Row r of the strip begins at frame r * columns, so each item animates within its own
        // row.
        for (int r = 0; r < rows; ++r) bar.AddItem(r, r * columns, columns, names[r]);
        ASSERT_TRUE(bar.SetFrameBitmap(strip, cell, cell, columns, TRUE));
        bar.Relayout();
        Pump();
        const POINT p = CentreOf(bar, rows > 1 ? 1 : 0);
        // First to a corner of the host outside the bar, so the step onto the item is a real
        // movement even if the mouse already rested there after the previous look.
        MoveTo(host.m_hWnd, 415, 255);
        MoveTo(bar.m_hWnd, p.x, p.y);
        // Time passes before the messages are handled, so the hover can take effect before the
        // picture is taken.
        Sleep(250);
        Pump();
        EXPECT_NE(bar.GetHotItem(), nullptr) << look.shot << " " << p.x << "," << p.y << " cell " << cell;
        EXPECT_TRUE(KeyloomProcess::SaveScreenshot(host.m_hWnd, ShotPath(look.shot)));
        host.DestroyWindow();
        Pump();
    }
}
