/*
 * Shows a tree of skinned popup menus and reports the chosen command to the owner window. Free
 * functions work out sizes, hits, scrolling and placement from plain numbers, and the window class
 * feeds them its measured metrics. Popup creates the window, then measures, places, captures the
 * screen beneath and shows it, in that order. The menus of a tree share one style object, which
 * names the open top menu, the hot menu and item, and a tick count driven by the top menu's timer.
 * Closing runs from the innermost submenu outwards, and each menu removes itself from its parent
 * and the style.
 */
#include "AniMenuWnd.h"
#include "../../app/DrawHelpers.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
const char kMenuClass[] = "KeyloomAniMenu";

// Id 0 marks a separator. A disabled item still counts as selectable, so the arrow keys can rest
// on it; callers that need an enabled one test that themselves.
bool Selectable(const AniMenuItem* item) { return item->visible && item->id != 0; }

std::vector<AniMenuItem*> SelectableItems(AniMenuItem* first)
{
    std::vector<AniMenuItem*> items;
    for (AniMenuItem* i = first; i; i = i->next)
        if (Selectable(i)) items.push_back(i);
    return items;
}

// The content y (from the top of the item list, before scrolling) of an item, or -1.
int ContentTop(const AniMenuItem* first, const AniMenuItem* item, int itemHeight)
{
    // The list starts 2 pixels down. With 20-pixel items, a visible item followed by a separator
    // puts the third entry at 2 + 20 + 10 = 32.
    int y = 2;
    for (const AniMenuItem* i = first; i; i = i->next) {
        if (i == item) return i->visible ? y : -1;
        y += AniMenuItemHeight(i, itemHeight);
    }
    return -1;
}

// The casts to short keep the sign: a captured mouse can be left of or above the client area,
// where a low word of 0xFFF6 must read as -10 and not 65526.
POINT LParamPoint(LPARAM l) { return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))}; }
}  // namespace

// --- geometry ------------------------------------------------------------------------------------

int AniMenuItemHeight(const AniMenuItem* item, int itemHeight)
{
    // Hidden items take no room and separators half a row. Measuring, drawing and hit testing all
    // step through the list with this height, which keeps them in agreement.
    if (!item || !item->visible) return 0;
    return item->id == 0 ? itemHeight / 2 : itemHeight;
}

// Works without a window or a DC: the caller supplies the text width function. Plain texts and
// texts with a tab are tracked apart, because the part after the tab is aligned in its own column.
AniMenuSize AniMenuMeasure(const AniMenuItem* first, const AniMenuMetrics& m,
                           const std::function<int(const char*, int)>& textWidth)
{
    AniMenuSize s;
    int plainWidest = 0, firstWidest = 0, shortcutWidest = 0, items = 0;
    bool shortcuts = false;
    for (const AniMenuItem* i = first; i; i = i->next) {
        items += AniMenuItemHeight(i, m.itemHeight);
        if (!i->visible || i->id == 0) continue;
        // The length is bounded by the array, so a text that fills it without a terminator is
        // still read correctly.
        const int length = static_cast<int>(strnlen(i->text, sizeof i->text));
        const char* tab = static_cast<const char*>(memchr(i->text, '\t', length));
        if (tab) {
            const int head = static_cast<int>(tab - i->text);
            shortcuts = true;
            firstWidest = std::max(firstWidest, textWidth(i->text, head));
            shortcutWidest = std::max(shortcutWidest, textWidth(tab + 1, length - head - 1));
            s.longest = std::max(s.longest, length + 4);
        } else {
            plainWidest = std::max(plainWidest, textWidth(i->text, length));
            s.longest = std::max(s.longest, length);
        }
    }
    // Every shortcut part starts four blanks after the widest first part.
    s.shortcutX = shortcuts ? firstWidest + textWidth("    ", 4) : 0;
    // The two-column width competes with the widest plain text. With first parts up to 80, blanks
    // of 12 and shortcuts up to 40, the columns need 80 + 12 + 40 = 132, so a plain text of 100
    // does not widen the menu.
    const int widest = std::max(plainWidest, shortcuts ? s.shortcutX + shortcutWidest : 0);
    s.textWidth = widest + 12;
    s.contentHeight = items + 8;
    s.visibleHeight = s.contentHeight;
    if (m.maxHeight > 0 && m.maxHeight < s.visibleHeight) s.visibleHeight = m.maxHeight;
    // The height is capped at two thirds of the screen even without a maxHeight, for example 720
    // on a screen 1080 high. The inner max keeps the cap at 1 or more.
    s.visibleHeight = std::min(s.visibleHeight, std::max(1, m.screenHeight * 2 / 3));
    s.scrolls = s.visibleHeight < s.contentHeight;
    // The extra 16 pixels match the drawing: text runs from itemHeight + 12 to clientWidth - 4.
    // For a widest text of 100 and items of 20, textWidth is 112, clientWidth is 148 and the text
    // gets 32 to 144, again 112.
    s.width = s.textWidth + m.leftBorder + m.rightBorder + m.itemHeight + m.shadow + 16;
    s.height = m.captionHeight + m.bottomHeight + m.shadow + s.visibleHeight;
    s.clientWidth = s.width - m.leftBorder - m.rightBorder - m.shadow;
    return s;
}

// A scrolling menu gives up its first arrowBox pixels to the top arrow; otherwise the items start
// at the client's top.
int AniMenuViewTop(const AniMenuSize& s, const AniMenuMetrics& m) { return s.scrolls ? m.arrowBox : 0; }

// Both arrow boxes come off the visible height, and the result stops at 0 when the menu is lower
// than its two arrows.
int AniMenuViewHeight(const AniMenuSize& s, const AniMenuMetrics& m)
{
    return std::max(0, s.visibleHeight - (s.scrolls ? 2 * m.arrowBox : 0));
}

// Offsets run from this value up to 0. With a content height of 500, a visible height of 300 and
// arrow boxes of 16, the view is 268 and the lowest offset is -232, which brings the content's end
// to the view's end.
int AniMenuMinOffset(const AniMenuSize& s, const AniMenuMetrics& m)
{
    return std::min(0, AniMenuViewHeight(s, m) - s.contentHeight);
}

int AniMenuItemTop(const AniMenuItem* first, const AniMenuItem* item, const AniMenuSize& s, const AniMenuMetrics& m,
                   int offset)
{
    // ContentTop's -1 is tested before the offset is added, because a scrolled item above the view
    // can have a negative position of its own.
    const int top = ContentTop(first, item, m.itemHeight);
    return top < 0 ? -1 : AniMenuViewTop(s, m) + top + offset;
}

// Only y is looked at, so the caller decides whether x matters. A separator, the margins and the
// arrow boxes give null, while a disabled item is returned like an enabled one.
AniMenuItem* AniMenuItemAt(AniMenuItem* first, int y, const AniMenuSize& s, const AniMenuMetrics& m, int offset)
{
    const int viewTop = AniMenuViewTop(s, m);
    if (y < viewTop || y >= viewTop + AniMenuViewHeight(s, m)) return nullptr;
    // This start and the steps below must match those in Draw, or a click would land on another
    // item than the one shown under the mouse.
    int top = viewTop + 2 + offset;
    for (AniMenuItem* i = first; i; i = i->next) {
        const int h = AniMenuItemHeight(i, m.itemHeight);
        if (h > 0 && y >= top && y < top + h) return i->id == 0 ? nullptr : i;
        top += h;
    }
    return nullptr;
}

// Returns 1 for the top arrow, 2 for the bottom one and 0 for neither. The same codes are kept in
// m_nHotArrow and used by DrawArrows and OnTick.
int AniMenuArrowAt(POINT pt, const AniMenuSize& s, const AniMenuMetrics& m)
{
    if (!s.scrolls || pt.x < 0 || pt.x >= s.clientWidth) return 0;
    if (pt.y >= 0 && pt.y < m.arrowBox) return 1;
    if (pt.y >= s.visibleHeight - m.arrowBox && pt.y < s.visibleHeight) return 2;
    return 0;
}

AniMenuItem* AniMenuStep(AniMenuItem* first, AniMenuItem* from, int dir)
{
    const std::vector<AniMenuItem*> items = SelectableItems(first);
    if (items.empty()) return nullptr;
    auto at = std::find(items.begin(), items.end(), from);
    // With nothing selected yet, Down starts at the first item and Up at the last.
    if (at == items.end()) return dir > 0 ? items.front() : items.back();
    const int n = static_cast<int>(items.size());
    const int index = static_cast<int>(at - items.begin());
    // Adding n before the second modulo makes stepping back from the first item wrap: with 5
    // items, index 0 and dir -1 give (-1 + 5) % 5 = 4.
    return items[static_cast<size_t>(((index + (dir > 0 ? 1 : -1)) % n + n) % n)];
}

// Unlike AniMenuStep this skips disabled items, so a menu opened by keyboard starts on one that
// can be activated. Null when there is none.
AniMenuItem* AniMenuFirstSelectable(AniMenuItem* first)
{
    for (AniMenuItem* i = first; i; i = i->next)
        if (Selectable(i) && i->enabled) return i;
    return nullptr;
}

int AniMenuOffsetToShow(const AniMenuItem* first, const AniMenuItem* item, const AniMenuSize& s,
                        const AniMenuMetrics& m, int offset)
{
    const int top = ContentTop(first, item, m.itemHeight);
    if (top < 0) return offset;
    const int bottom = top + AniMenuItemHeight(item, m.itemHeight);
    const int view = AniMenuViewHeight(s, m);
    // An item above the view is moved to its top, keeping the 2-pixel margin; one below is moved
    // so that its bottom meets the view's end. With a view of 100, an item from 102 to 122 at
    // offset 0 gives -22. An item already in view leaves the offset alone.
    if (top - 2 + offset < 0) offset = -(top - 2);
    else if (bottom + offset > view) offset = view - bottom;
    // The clamp keeps the result within the scroll range, so a menu that does not scroll stays at
    // 0 if its content fits the view.
    return std::max(AniMenuMinOffset(s, m), std::min(0, offset));
}

// A positive delta moves the items down, towards the start of the list; a negative one moves them
// up. Both ends are clamped, so callers can compare old and new offset to see whether anything
// moved.
int AniMenuScrolled(int offset, int delta, const AniMenuSize& s, const AniMenuMetrics& m)
{
    return std::max(AniMenuMinOffset(s, m), std::min(0, offset + delta));
}

// A null parentWindow places a top menu at x, y. For a submenu the incoming x and y are ignored
// and the position comes from the parent's rectangle.
POINT AniMenuPlace(int x, int y, const AniMenuSize& s, const AniMenuMetrics& m, const RECT* parentWindow,
                   int parentShadow, int parentHotY)
{
    if (parentWindow) {
        // The submenu's left border overlaps the parent, so its client area begins where the
        // parent's visible frame ends. The parent's shadow is left out of that edge.
        x = parentWindow->right - parentShadow - m.leftBorder;
        y = parentWindow->top + parentHotY - m.captionHeight;
        // Without room on the right the submenu goes to the left side. Adding its own shadow width
        // makes its visible right edge meet the parent's left edge.
        if (x + s.width > m.screenWidth) x = parentWindow->left - s.width + m.shadow;
    } else {
        x = std::max(0, x);
        y = std::max(0, y);
        if (x + s.width > m.screenWidth) x = m.screenWidth - s.width;
    }
    // A menu that would pass the screen's bottom opens upwards from the same point: y 700 with
    // height 100 on a screen 768 high becomes 600. The final clamp keeps the top left corner on
    // the screen if it is too large either way.
    if (y + s.height > m.screenHeight) y -= s.height;
    return POINT{std::max(0, x), std::max(0, y)};
}

// Frame 0 is the normal picture, 1 the disabled one and those from 2 on the hot animation. With 5
// frames and counter 4 the hot item shows 2 + 4 % 3 = 3. Strips too short for a state fall back to
// frame 0, and -1 means there is nothing to draw.
int AniMenuIconFrame(int frames, bool enabled, bool hotAnimating, int counter)
{
    if (frames <= 0) return -1;
    if (!enabled) return frames > 1 ? 1 : 0;
    if (hotAnimating && frames > 2) return 2 + (counter % (frames - 2) + (frames - 2)) % (frames - 2);
    return 0;
}

// --- the style -----------------------------------------------------------------------------------

CAniMenuStyle::CAniMenuStyle(CControlAspect* aspect, HWND owner) : m_pAspect(aspect), m_hOwner(owner)
{
    m_fallbackBrush.CreateSolidBrush(0xFFFFFF);
}

// The open menus point to this style, so they are taken down, and thereby unlinked, before it
// goes.
CAniMenuStyle::~CAniMenuStyle() { CloseTree(); }

void CAniMenuStyle::CloseTree()
{
    // The pointer is taken into a local first, because closing the top menu makes its Unlink clear
    // m_pOpenTop.
    if (CAniMenuWnd* top = m_pOpenTop) top->CloseTree();
    m_pOpenTop = nullptr;
    m_pHotMenu = nullptr;
    m_pHotItem = nullptr;
}

// Needs to run again after the own frame bitmap or its sizes change, since Look hands out the
// region built here. Without an own frame the region is freed and FALSE returned.
BOOL CAniMenuStyle::BuildOwnRegion()
{
    if (!m_hOwnFrame) {
        m_ownRegion.Free();
        return FALSE;
    }
    SkinFrameMetrics f{};
    f.hFrameBitmap = m_hOwnFrame;
    f.nWidthLeftTop = m_nOwnWidthLeftTop;
    f.nWidthRightTop = m_nOwnWidthRightTop;
    f.nCaptionHeight = m_nOwnCaptionHeight;
    f.nLeftBorder = m_nOwnLeftBorder;
    f.nRightBorder = m_nOwnRightBorder;
    f.nBottomHeight = m_nOwnBottomHeight;
    return m_ownRegion.Build(&f);
}

// Collects one consistent set of drawing values for measuring and painting. The handles are
// borrowed from the style, the aspect or the system's stock, so users of the look must not delete
// them.
AniMenuLook CAniMenuStyle::Look() const
{
    AniMenuLook look{};
    // The choice is all or nothing: with an aspect present, the own font, brushes or colours count
    // only once an own frame bitmap is set.
    if (m_hOwnFrame || !m_pAspect) {
        look.frameBitmap = m_hOwnFrame;
        look.widthLeftTop = m_nOwnWidthLeftTop;
        look.widthRightTop = m_nOwnWidthRightTop;
        look.captionHeight = m_nOwnCaptionHeight;
        look.leftBorder = m_nOwnLeftBorder;
        look.rightBorder = m_nOwnRightBorder;
        look.bottomHeight = m_nOwnBottomHeight;
        look.font = m_hOwnFont;
        look.backBrush = m_hOwnBackBrush;
        look.backBitmap = m_hOwnBackBitmap;
        look.selectionBrush = m_hOwnSelectionBrush;
        look.iconBrush = m_hOwnIconBrush;
        look.activeText = m_crOwnActive;
        look.normalText = m_crOwnNormal;
        look.disabledText = m_crOwnDisabled;
        look.borderPen = m_hOwnBorderPen;
        look.itemHeight = m_nOwnItemHeight;
        look.region = m_ownRegion.HasRegions() ? const_cast<CSkinRegion*>(&m_ownRegion) : nullptr;
    } else {
        const CControlAspect& a = *m_pAspect;
        const SkinFrameMetrics& f = a.m_frameMenu;
        look.frameBitmap = f.hFrameBitmap;
        look.widthLeftTop = f.nWidthLeftTop;
        look.widthRightTop = f.nWidthRightTop;
        look.captionHeight = f.nCaptionHeight;
        look.leftBorder = f.nLeftBorder;
        look.rightBorder = f.nRightBorder;
        look.bottomHeight = f.nBottomHeight;
        look.font = f.hFont;
        look.backBrush = f.hBackBrush;
        look.selectionBrush = static_cast<HBRUSH>(a.m_brushActiveItemBack.GetSafeHandle());
        look.iconBrush = static_cast<HBRUSH>(a.m_brushIconArea.GetSafeHandle());
        look.activeText = a.m_crMenuActiveItem;
        look.normalText = a.m_crMenuNormalItem;
        look.disabledText = a.m_crMenuDisableItem;
        look.borderPen = static_cast<HPEN>(a.m_penMenuBorder.GetSafeHandle());
        look.itemHeight = a.m_nMenuItemHeight;
        look.region = a.m_rgnMenu.HasRegions() ? const_cast<CSkinRegion*>(&a.m_rgnMenu) : nullptr;
    }
    // Whatever the chosen source leaves out is filled in here, so the drawing code can select
    // every brush, pen and font without testing it. Only the bitmaps and the region may still be
    // null.
    const HBRUSH white = static_cast<HBRUSH>(m_fallbackBrush.GetSafeHandle());
    if (!look.backBrush) look.backBrush = white;
    if (!look.selectionBrush) look.selectionBrush = white;
    if (!look.iconBrush) look.iconBrush = white;
    if (!look.font) look.font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!look.borderPen) look.borderPen = static_cast<HPEN>(::GetStockObject(BLACK_PEN));
    // A row height of zero or less would give items that can be neither seen nor hit.
    if (look.itemHeight <= 0) look.itemHeight = 20;
    for (int* v : {&look.widthLeftTop, &look.widthRightTop, &look.captionHeight, &look.leftBorder, &look.rightBorder,
                   &look.bottomHeight})
        *v = std::max(0, *v);
    return look;
}

void CAniMenuStyle::Choose(int id)
{
    HWND target = m_hOwner;
    // If the owner window is already gone the command is dropped, but the tree still closes.
    if (target && ::IsWindow(target)) {
        // The command goes to the top-level window the owner lives in.
        while ((::GetWindowLongA(target, GWL_STYLE) & WS_CHILD) && ::GetParent(target)) target = ::GetParent(target);
        ::PostMessageA(target, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    // The command was posted, not sent, so its handler runs later from the message queue and not
    // inside this call. Callers must not use the menu they came from after this.
    CloseTree();
}

// --- the menu window -----------------------------------------------------------------------------

CAniMenuWnd::CAniMenuWnd(CAniMenuWnd* parentMenu, CAniMenuStyle* style, AniMenuItem* first, BOOL animated)
    : m_pFirst(first), m_bAnimated(animated), m_pParentMenu(parentMenu), m_pStyle(style)
{
}

// m_bClosing is set before the submenus close, so their Unlink finds a closing parent and neither
// activates nor redraws it.
CAniMenuWnd::~CAniMenuWnd()
{
    // Deleted with its window still up (a caller's object whose popup it ends itself): the tree
    // below goes and the links are cleared here, then CWnd's destructor takes the window down
    // without reaching this object again.
    if (IsWindow() && !m_bClosing) {
        m_bClosing = true;
        if (m_bTimers) {
            KillTimer(IDT_ANIMENU_TICK);
            KillTimer(IDT_ANIMENU_ICON);
        }
        if (m_pSubmenu) m_pSubmenu->CloseTree();
        Unlink();
    }
    // This is the private copy made in MakeBuffers. The region given to SetWindowRgn belongs to
    // the system and is not deleted here.
    if (m_hRegion) ::DeleteObject(m_hRegion);
}

// The window starts with no size; Popup measures it and gives it its place afterwards.
BOOL CAniMenuWnd::Create(DWORD style, HWND owner)
{
    if (!RegisterWindowClass(kMenuClass, CS_SAVEBITS)) return FALSE;
    HWND ownerOfMenu = owner;
    // A child window cannot own a popup, so its parent is named instead.
    if (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) && ::GetParent(owner)) ownerOfMenu = ::GetParent(owner);
    // A submenu is owned by its parent menu's window, which makes Windows keep it above that menu
    // and destroy it along with it.
    if (m_pParentMenu && m_pParentMenu->IsWindow()) ownerOfMenu = m_pParentMenu->m_hWnd;
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", style, 0, 0, 0, 0, ownerOfMenu, nullptr);
}

// Has to run before the window gets its real size: WM_NCCALCSIZE, the region, the shadow and the
// placement all read the metrics set here.
void CAniMenuWnd::Measure()
{
    const AniMenuLook look = m_pStyle->Look();
    m_metrics.captionHeight = look.captionHeight;
    m_metrics.leftBorder = look.leftBorder;
    m_metrics.rightBorder = look.rightBorder;
    m_metrics.bottomHeight = look.bottomHeight;
    m_metrics.itemHeight = look.itemHeight;
    m_metrics.shadow = std::max(0, m_pStyle->m_nShadow);
    // A minimum of 8 pixels keeps the scroll arrows large enough to hit.
    m_metrics.arrowBox = std::max(8, m_pStyle->m_nArrowBox);
    m_metrics.maxHeight = m_pStyle->m_nMaxHeight;
    m_metrics.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    m_metrics.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    CClientDC screen(nullptr);
    // The texts are measured with the font Draw selects; another one would put the shortcut column
    // and the menu width out of step with what is drawn.
    CSelectObject font(screen, look.font);
    m_size = AniMenuMeasure(m_pFirst, m_metrics, [&](const char* text, int length) {
        SIZE sz{};
        if (length > 0) ::GetTextExtentPoint32A(screen, text, length, &sz);
        return static_cast<int>(sz.cx);
    });
    m_nTextWidth = m_size.textWidth;
    m_nLongest = m_size.longest;
    m_nContentHeight = m_size.contentHeight;
    m_nVisibleHeight = m_size.visibleHeight;
    m_bScrollArrows = m_size.scrolls;
    m_nWidth = m_size.width;
    m_nHeight = m_size.height;
}

int CAniMenuWnd::ItemTop(const AniMenuItem* item) const
{
    return AniMenuItemTop(m_pFirst, item, m_size, m_metrics, m_nScrollOffset);
}

// Makes the shadow: a darkened copy of the screen under the whole menu, of which PaintFrame shows
// only the strips on the right and at the bottom. It must be taken before the menu is shown there,
// or the menu would photograph itself. It is a still picture and does not follow later changes
// beneath.
void CAniMenuWnd::CaptureScreenUnder(const RECT& rc)
{
    m_shadowImage.DeleteObject();
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (m_metrics.shadow <= 0 || w <= 0 || h <= 0) return;
    CClientDC screen(nullptr);
    void* bits = nullptr;
    if (!m_shadowImage.CreateDIBSection(screen, w, h, 32, nullptr, 0, &bits) || !bits) return;
    {
        CDC mem;
        mem.CreateCompatibleDC(screen);
        CSelectObject sel(mem, m_shadowImage.GetSafeHandle());
        ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    }
    ::GdiFlush();
    // The flush above makes GDI finish the copy before the bits are touched directly. Rows of
    // 32-bit pixels have no padding, so the image is one run of w * h * 4 bytes. Each byte drops
    // to 70 percent, for example 200 to 140.
    BYTE* p = static_cast<BYTE*>(bits);
    for (size_t i = 0, n = static_cast<size_t>(w) * h * 4; i < n; ++i) p[i] = static_cast<BYTE>(p[i] * 7 / 10);
}

// Runs on each WM_SIZE, because both the off-screen bitmap and the window's outline depend on the
// size. An empty client area leaves no bitmap, and WM_PAINT then draws directly.
void CAniMenuWnd::MakeBuffers()
{
    m_buffer.DeleteObject();
    RECT client;
    GetClientRect(&client);
    if (client.right > 0 && client.bottom > 0) {
        CClientDC dc(m_hWnd);
        m_buffer.CreateCompatibleBitmap(dc, client.right, client.bottom);
    }
    // The outline: the frame's corners cut away, the shadow strips kept.
    RECT wr;
    GetWindowRect(&wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top, s = m_metrics.shadow;
    if (w <= 0 || h <= 0) return;
    const AniMenuLook look = m_pStyle->Look();
    HRGN region = look.region ? look.region->WindowRegion(w - s, h - s) : nullptr;
    // Without a skin region but with a shadow, a plain rectangle serves as the base, since the
    // strips need something to be joined to.
    if (!region && s > 0) region = ::CreateRectRgn(0, 0, w - s, h - s);
    if (region && s > 0) {
        // The strips start s pixels in from the top and the left, so the corners at top right and
        // bottom left are outside the window and the shadow looks shifted.
        HRGN right = ::CreateRectRgn(w - s, s, w, h);
        HRGN bottom = ::CreateRectRgn(s, h - s, w, h);
        ::CombineRgn(region, region, right, RGN_OR);
        ::CombineRgn(region, region, bottom, RGN_OR);
        ::DeleteObject(right);
        ::DeleteObject(bottom);
    }
    if (region) {
        // The system owns a region once it is set; a copy is kept for the frame's clipping.
        if (m_hRegion) ::DeleteObject(m_hRegion);
        // CombineRgn needs an existing region as its target, hence the empty one. The copy must be
        // made before SetWindowRgn takes the original over.
        m_hRegion = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(m_hRegion, region, nullptr, RGN_COPY);
        ::SetWindowRgn(m_hWnd, region, TRUE);
    }
}

// Returns FALSE without a valid owner or style or when the window cannot be created. In the
// submenu case x and y have no effect.
BOOL CAniMenuWnd::Popup(int x, int y, HWND owner, BOOL selectFirst)
{
    if (!owner || !::IsWindow(owner) || !m_pStyle) return FALSE;
    // The first owner is remembered by the style, and Choose later sends its command there.
    if (!m_pStyle->m_hOwner) m_pStyle->m_hOwner = owner;
    // A style has one open tree at a time, so opening another top menu closes the earlier one.
    // Submenus belong to the open tree and skip this.
    if (!m_pParentMenu && m_pStyle->m_pOpenTop && m_pStyle->m_pOpenTop != this) m_pStyle->CloseTree();
    if (!Create(WS_POPUP | WS_VISIBLE, owner)) return FALSE;
    Measure();
    POINT at;
    if (m_pParentMenu && m_pParentMenu->IsWindow()) {
        RECT parent;
        m_pParentMenu->GetWindowRect(&parent);
        // Level with the parent's item: both item lists start 2 pixels into their client areas.
        const int hotY =
            m_pParentMenu->m_metrics.captionHeight + m_pParentMenu->ItemTop(m_pParentMenu->m_pSubmenuItem) - 2;
        at = AniMenuPlace(x, y, m_size, m_metrics, &parent, m_pParentMenu->m_metrics.shadow, hotY);
    } else {
        at = AniMenuPlace(x, y, m_size, m_metrics, nullptr, 0, 0);
        m_pStyle->m_pOpenTop = this;
    }
    CaptureScreenUnder(RECT{at.x, at.y, at.x + m_nWidth, at.y + m_nHeight});
    // The item is made hot before the window is shown, so the first painting already has it
    // highlighted.
    if (selectFirst) SetHotItem(AniMenuFirstSelectable(m_pFirst));
    // SWP_FRAMECHANGED forces a WM_NCCALCSIZE, which now finds the measured borders and cuts the
    // client area accordingly.
    SetWindowPos(HWND_TOPMOST, at.x, at.y, m_nWidth, m_nHeight, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    if (!m_pParentMenu) {
        // The tree's timers run in its top menu and serve the style's hot menu.
        m_pStyle->m_nTick = 0;
        // One tick is 100 ms. OnTick scrolls on each tick and opens submenus on each fourth.
        SetTimer(IDT_ANIMENU_TICK, 100);
        if (m_bAnimated) SetTimer(IDT_ANIMENU_ICON, 200);
        m_bTimers = true;
    }
    ::SetCapture(m_hWnd);
    // The menu answers WM_MOUSEACTIVATE with MA_NOACTIVATE, so it takes the foreground itself here
    // to receive the keys.
    SetForegroundWindow();
    return TRUE;
}

BOOL CAniMenuWnd::OpenSubmenu(AniMenuItem* item, BOOL selectFirst)
{
    if (!item || !item->submenu || !item->enabled || !item->visible || m_bClosing || !m_pStyle) return FALSE;
    // A submenu that is already open for this item is kept as it is, and selectFirst is then not
    // applied.
    if (m_pSubmenu && m_pSubmenuItem == item) return TRUE;
    if (m_pSubmenu) m_pSubmenu->CloseTree();
    CAniMenuWnd* sub = NewSubmenu(item->submenu);
    // Both links are set before Popup, because the submenu's placement asks its parent for the
    // position of m_pSubmenuItem.
    m_pSubmenu = sub;
    m_pSubmenuItem = item;
    if (!sub->Popup(0, 0, m_pStyle->m_hOwner, selectFirst)) {
        // Popup fails only before a window exists, so no WM_DESTROY will undo the links. They are
        // cleared by hand and the unused object is deleted.
        m_pSubmenu = nullptr;
        m_pSubmenuItem = nullptr;
        sub->m_pParentMenu = nullptr;
        delete sub;
        return FALSE;
    }
    Redraw();
    return TRUE;
}

// Closes this menu and everything below it, but not its parents. The test at the start makes a
// repeated or nested call harmless. DestroyWindow leads to WM_DESTROY, where Unlink clears
// m_pStyle, so callers must not rely on the style pointer afterwards.
void CAniMenuWnd::CloseTree()
{
    if (m_bClosing || !IsWindow()) return;
    if (m_pSubmenu) m_pSubmenu->CloseTree();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    DestroyWindow();
}

// Takes this menu out of the tree and the style. The shared pointers are cleared only where they
// still name this menu, since another one may have taken the place.
void CAniMenuWnd::Unlink()
{
    if (m_pStyle) {
        if (m_pStyle->m_pHotMenu == this) {
            m_pStyle->m_pHotMenu = nullptr;
            m_pStyle->m_pHotItem = nullptr;
        }
        if (m_pStyle->m_pOpenTop == this) m_pStyle->m_pOpenTop = nullptr;
    }
    if (CAniMenuWnd* parent = m_pParentMenu) {
        const bool hadCapture = ::GetCapture() == m_hWnd;
        if (parent->m_pSubmenu == this) {
            parent->m_pSubmenu = nullptr;
            parent->m_pSubmenuItem = nullptr;
        }
        // A parent that stays open gets the foreground back, so the keys go to it again, and is
        // redrawn.
        if (!parent->m_bClosing && parent->IsWindow()) {
            parent->SetForegroundWindow();
            if (hadCapture) ::SetCapture(parent->m_hWnd);
            parent->Redraw();
        }
    }
    m_pParentMenu = nullptr;
    // A null style marks the menu as dead: the painting, mouse, key and timer handlers test it and
    // do nothing for messages that still arrive.
    m_pStyle = nullptr;
    m_pHotItem = m_pSubmenuItem = nullptr;
}

CAniMenuWnd* CAniMenuWnd::TopMenu()
{
    CAniMenuWnd* top = this;
    while (top->m_pParentMenu) top = top->m_pParentMenu;
    return top;
}

CAniMenuWnd* CAniMenuWnd::MenuAtScreen(POINT screen)
{
    // The deepest submenu is asked first, because menus overlap at their borders and the inner one
    // lies on top.
    if (m_pSubmenu)
        if (CAniMenuWnd* inner = m_pSubmenu->MenuAtScreen(screen)) return inner;
    if (!IsWindow()) return nullptr;
    RECT rc;
    GetWindowRect(&rc);
    // The shadow strips do not count as part of the menu, so a click on them is a click outside
    // it.
    rc.right -= m_metrics.shadow;
    rc.bottom -= m_metrics.shadow;
    return ::PtInRect(&rc, screen) ? this : nullptr;
}

// --- drawing -------------------------------------------------------------------------------------

void CAniMenuWnd::Redraw()
{
    // No background erase is asked for, as Draw covers the whole client area through the buffer.
    if (IsWindow()) InvalidateRect(nullptr, FALSE);
}

// Paints what lies outside the client area, using a window DC whose origin is the window's top
// left corner, not the client's.
void CAniMenuWnd::PaintFrame()
{
    CWindowDC dc(m_hWnd);
    if (!dc.GetSafeHdc() || !m_pStyle) return;
    const AniMenuLook look = m_pStyle->Look();
    RECT wr;
    GetWindowRect(&wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top, s = m_metrics.shadow;
    const HPALETTE oldPalette = m_pStyle->m_pAspect ? m_pStyle->m_pAspect->SelectAspectPalette(dc) : nullptr;
    if (s > 0 && m_shadowImage.GetSafeHandle()) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        CSelectObject sel(mem, m_shadowImage.GetSafeHandle());
        ::BitBlt(dc, w - s, s, s, h - s, mem, w - s, s, SRCCOPY);
        ::BitBlt(dc, s, h - s, w - 2 * s, s, mem, s, h - s, SRCCOPY);
    }
    // The frame, outside the client area and the shadow.
    const int fw = w - s, fh = h - s;
    // The clipping set up below confines the frame to the menu without its shadow and keeps it off
    // the client area, where it would otherwise paint over the items until the next WM_PAINT.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, 0, fw, fh);
    ::ExcludeClipRect(dc, m_metrics.leftBorder, m_metrics.captionHeight, fw - m_metrics.rightBorder,
                      fh - m_metrics.bottomHeight);
    BITMAP bm{};
    const bool bitmap = m_pStyle->m_bDrawFrameBitmap && look.frameBitmap &&
                        ::GetObjectA(look.frameBitmap, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0;
    if (bitmap) {
        CDC src;
        src.CreateCompatibleDC(dc);
        CSelectObject sel(src, look.frameBitmap);
        const int bw = bm.bmWidth, bh = bm.bmHeight;
        // The parts are limited to the bitmap so that no source rectangle leaves it. For a bitmap
        // 60 wide with left 40 and right 30, lt is 40 and rt becomes 20; the middle is then 0 wide
        // and piece skips it.
        const int lt = std::min(look.widthLeftTop, bw), rt = std::min(look.widthRightTop, bw - lt);
        const int ch = std::min(look.captionHeight, bh), bb = std::min(look.bottomHeight, bh - ch);
        const int lb = std::min(look.leftBorder, bw), rb = std::min(look.rightBorder, bw);
        const int midSrcH = bh - ch - bb, midDstH = fh - ch - bb;
        ::SetStretchBltMode(dc, COLORONCOLOR);
        // Corners are copied at their own size, while the edges between them stretch to the menu's
        // size. Empty or negative sizes are left out, because StretchBlt would mirror the picture
        // for a negative one.
        auto piece = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
            if (dw > 0 && dh > 0 && sw > 0 && sh > 0) ::StretchBlt(dc, dx, dy, dw, dh, src, sx, sy, sw, sh, SRCCOPY);
        };
        piece(0, 0, lt, ch, 0, 0, lt, ch);
        piece(lt, 0, fw - lt - rt, ch, lt, 0, bw - lt - rt, ch);
        piece(fw - rt, 0, rt, ch, bw - rt, 0, rt, ch);
        piece(0, ch, lb, midDstH, 0, ch, lb, midSrcH);
        piece(fw - rb, ch, rb, midDstH, bw - rb, ch, rb, midSrcH);
        piece(0, fh - bb, rt, bb, 0, bh - bb, rt, bb);
        piece(rt, fh - bb, fw - 2 * rt, bb, rt, bh - bb, bw - 2 * rt, bb);
        piece(fw - rt, fh - bb, rt, bb, bw - rt, bh - bb, rt, bb);
    } else {
        CDC out;
        out.Attach(dc);
        ::FillRect(dc, &wr, look.backBrush);
        RECT all{0, 0, fw, fh};
        ::FillRect(dc, &all, look.backBrush);
        CSelectObject pen(dc, look.borderPen);
        CSelectObject brush(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, 0, 0, fw, fh);
        out.Detach();
    }
    ::RestoreDC(dc, saved);
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
}

// Draws one item at the given client position; Draw has already set the clipping, font and
// transparent text mode. The DC is only borrowed, so both ways out detach it from the local CDC.
void CAniMenuWnd::DrawItem(HDC dc, const AniMenuLook& look, AniMenuItem* item, int top, int h)
{
    const int w = m_size.clientWidth, ih = look.itemHeight;
    CDC out;
    out.Attach(dc);
    if (item->id == 0) {
        CSelectObject pen(dc, look.borderPen);
        // The separator starts where the item texts start and stays clear of the icon column.
        out.MoveTo(ih + 12, top + h / 2);
        out.LineTo(w - 4, top + h / 2);
        out.Detach();
        return;
    }
    const bool hot = item == m_pHotItem;
    const bool enabled = item->enabled != 0;
    // A disabled item under the mouse gets the selection box too, but keeps the disabled text
    // colour.
    if (hot) {
        CSelectObject pen(dc, look.borderPen);
        CSelectObject brush(dc, look.selectionBrush);
        ::Rectangle(dc, 2, top, w - 4, top + h);
    }
    const COLORREF text = hot ? (enabled ? look.activeText : look.disabledText)
                              : (enabled ? look.normalText : look.disabledText);
    ::SetTextColor(dc, text);
    const int length = static_cast<int>(strnlen(item->text, sizeof item->text));
    const char* tab = static_cast<const char*>(memchr(item->text, '\t', length));
    const int left = ih + 12, right = w - 4;
    RECT rc{left, top, right, top + h};
    // DT_NOPREFIX makes an ampersand appear as written, and a text too long for its place ends in
    // dots.
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (tab) {
        const int head = static_cast<int>(tab - item->text);
        ::DrawTextA(dc, item->text, head, &rc, flags);
        // The shortcut part starts at the column found by AniMenuMeasure, so the shortcuts of all
        // items line up.
        RECT sc{left + m_size.shortcutX, top, right, top + h};
        ::DrawTextA(dc, tab + 1, length - head - 1, &sc, flags);
    } else {
        ::DrawTextA(dc, item->text, length, &rc, flags);
    }

    // The check mark takes the icon's place, so a checked item does not show its icon.
    if (item->checked) {
        RECT box{8, top + 4, ih, top + h - 4};
        out.FillSolidRect(box, 0xFFFFFF);
        CPen mark(PS_SOLID, 2, enabled ? look.normalText : look.disabledText);
        CSelectObject pen(dc, mark.GetSafeHandle());
        // The mark is drawn in fractions of the box and grows with the row. For a row of 20 at top
        // 0 the box is 8 to 20 by 4 to 16, and the stroke goes from (10, 10) over (12, 14) to (18,
        // 6).
        const int bw = box.right - box.left, bh = box.bottom - box.top;
        out.MoveTo(box.left + bw / 5, box.top + bh / 2);
        out.LineTo(box.left + bw * 2 / 5, box.bottom - bh / 5);
        out.LineTo(box.right - bw / 6, box.top + bh / 5);
    } else if (item->icon) {
        BITMAP bm{};
        if (::GetObjectA(item->icon, sizeof bm, &bm) && bm.bmHeight > 0) {
            // The icon is a strip of square frames as high as the bitmap. One narrower than its
            // height has no whole frame and is not drawn.
            const int side = bm.bmHeight, frames = bm.bmWidth / side;
            const int frame = AniMenuIconFrame(frames, enabled, hot && enabled, m_nIconCounter);
            const int box = std::max(0, ih - 4), shown = std::min(side, box);
            if (frame >= 0 && shown > 0) {
                CDC src;
                src.CreateCompatibleDC(dc);
                CSelectObject sel(src, item->icon);
                const int x = 6 + (box - shown) / 2, y = top + 2 + (box - shown) / 2;
                // An icon larger than its box is cropped around its centre, not scaled, and a
                // smaller one is centred. With a row of 20 the box is 16: a 24-pixel frame shows
                // its middle 16 from 4 on, and a 12-pixel one is moved in by 2.
                const int sx = frame * side + (side - shown) / 2, sy = (side - shown) / 2;
                TransparentBlit(dc, x, y, shown, shown, src, sx, sy);
            }
        }
    }
    if (item->submenu) {
        CPen arrow(PS_SOLID, 1, text);
        CSelectObject pen(dc, arrow.GetSafeHandle());
        const int cy = top + h / 2;
        POINT pts[4] = {{w - 12, cy - 4}, {w - 8, cy}, {w - 12, cy + 4}, {w - 12, cy - 4}};
        ::Polyline(dc, pts, 4);
    }
    out.Detach();
}

void CAniMenuWnd::DrawArrows(HDC dc)
{
    if (!m_bScrollArrows) return;
    const int w = m_size.clientWidth, box = m_metrics.arrowBox;
    const AniMenuLook look = m_pStyle->Look();
    for (int which = 1; which <= 2; ++which) {
        // The boxes must stand where AniMenuArrowAt looks for them: the first arrowBox pixels and
        // the last ones of the visible height.
        const int top = which == 1 ? 0 : m_nVisibleHeight - box;
        HPEN pen = m_nHotArrow == which ? static_cast<HPEN>(::GetStockObject(BLACK_PEN)) : look.borderPen;
        CSelectObject p(dc, pen);
        CSelectObject b(dc, ::GetStockObject(WHITE_BRUSH));
        ::RoundRect(dc, 4, top + 4, w - 4, top + box - 4, 6, 6);
        // The arrow points away from the items: up in the top button, down in the bottom one.
        const int cx = w / 2, cy = top + box / 2, d = which == 1 ? -1 : 1;
        POINT pts[4] = {{cx - 4, cy - 2 * d}, {cx + 4, cy - 2 * d}, {cx, cy + 2 * d}, {cx - 4, cy - 2 * d}};
        ::Polyline(dc, pts, 4);
    }
}

// Paints the whole client area in layers: icon column, background, items, then the scroll arrows.
void CAniMenuWnd::Draw(HDC dc)
{
    const AniMenuLook look = m_pStyle->Look();
    const int w = m_size.clientWidth, h = m_nVisibleHeight, ih = look.itemHeight;
    const HPALETTE oldPalette = m_pStyle->m_pAspect ? m_pStyle->m_pAspect->SelectAspectPalette(dc) : nullptr;
    RECT icons{0, 0, ih + 8, h};
    ::FillRect(dc, &icons, look.iconBrush);
    RECT rest{ih + 8, 0, w, h};
    BITMAP bm{};
    if (look.backBitmap && ::GetObjectA(look.backBitmap, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
        CDC src;
        src.CreateCompatibleDC(dc);
        CSelectObject sel(src, look.backBitmap);
        if (m_pStyle->m_bStretchBack) {
            ::SetStretchBltMode(dc, COLORONCOLOR);
            ::StretchBlt(dc, rest.left, 0, w - rest.left, h, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        } else {
            // An unstretched background bitmap is tiled from the icon column's right edge, and the
            // DC's bounds cut off the last tiles.
            for (int y = 0; y < h; y += bm.bmHeight)
                for (int x = rest.left; x < w; x += bm.bmWidth) ::BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
        }
    } else {
        ::FillRect(dc, &rest, look.backBrush);
    }
    CSelectObject font(dc, look.font);
    ::SetBkMode(dc, TRANSPARENT);
    const int viewTop = AniMenuViewTop(m_size, m_metrics), viewHeight = AniMenuViewHeight(m_size, m_metrics);
    // The clip to the view keeps partly scrolled items from showing in the arrow boxes. It is
    // lifted again before DrawArrows, which paints just there.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, viewTop, w, viewTop + viewHeight);
    int y = viewTop + 2 + m_nScrollOffset;
    for (AniMenuItem* item = m_pFirst; item; item = item->next) {
        const int ih2 = AniMenuItemHeight(item, ih);
        // Items wholly outside the view are skipped, but their height still counts for those after
        // them.
        if (ih2 > 0 && y + ih2 > viewTop && y < viewTop + viewHeight) DrawItem(dc, look, item, y, ih2);
        y += ih2;
    }
    ::RestoreDC(dc, saved);
    DrawArrows(dc);
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
}

// --- input ---------------------------------------------------------------------------------------

void CAniMenuWnd::SetHotItem(AniMenuItem* item)
{
    // Leaving early for the same item matters: mouse moves within one item would otherwise restart
    // the tick count each time and its submenu would not open until the mouse stood still.
    if (item == m_pHotItem) return;
    // Null is allowed and means that nothing is hot. The icon counter starts over, so the
    // animation of a newly hot item begins at its first frame.
    m_pHotItem = item;
    m_nIconCounter = 0;
    if (m_pStyle && m_pStyle->m_pHotMenu == this) {
        m_pStyle->m_pHotItem = item;
        m_pStyle->m_nTick = 0;   // a submenu opens after the mouse rests on its item a while
    }
    if (m_hTooltip) {
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = m_hWnd;
        // The id must be the same window handle under which WM_CREATE added the tool, or the
        // tooltip would not find it.
        ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        ti.lpszText = const_cast<char*>(item ? item->tip : "");
        ::SendMessageA(m_hTooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    Redraw();
}

void CAniMenuWnd::OnMouseMove(POINT screen)
{
    // Windows also sends WM_MOUSEMOVE when windows change under a resting mouse. Without this test
    // such a message would take the selection back from the keyboard.
    if (screen.x == m_ptLastMove.x && screen.y == m_ptLastMove.y) return;
    m_ptLastMove = screen;
    // With the capture set, one menu receives moves that belong to another, so the menu under the
    // mouse is looked up in the whole tree. Outside all of them the selection stays as it was.
    CAniMenuWnd* target = TopMenu()->MenuAtScreen(screen);
    if (!target) return;
    if (target != this) {
        if (::GetCapture() != target->m_hWnd) ::SetCapture(target->m_hWnd);
        // The target's last position is set to an impossible one, so that its own test for a
        // repeated position does not reject the move passed on to it.
        target->m_ptLastMove = POINT{-32768, -32768};
        target->OnMouseMove(screen);
        return;
    }
    POINT pt = screen;
    ::ScreenToClient(m_hWnd, &pt);
    const int arrow = AniMenuArrowAt(pt, m_size, m_metrics);
    if (arrow != m_nHotArrow) {
        m_nHotArrow = arrow;
        Redraw();
    }
    // The style follows one hot menu for its ticks. Changing it restarts the count, so the delay
    // before a submenu opens is measured anew.
    if (m_pStyle->m_pHotMenu != this) {
        m_pStyle->m_pHotMenu = this;
        m_pStyle->m_pHotItem = m_pHotItem;
        m_pStyle->m_nTick = 0;
    }
    // Over a scroll arrow the hot item is kept, since no item lies under the mouse there.
    if (arrow) return;
    SetHotItem(AniMenuItemAt(m_pFirst, pt.y, m_size, m_metrics, m_nScrollOffset));
    // The menus above show which of their items this one hangs from.
    for (CAniMenuWnd* p = m_pParentMenu; p; p = p->m_pParentMenu) p->SetHotItem(p->m_pSubmenuItem);
}

// Covers the whole chain, because the button may be released over another menu than the one it was
// pressed in.
void CAniMenuWnd::ClearButtonDown()
{
    for (CAniMenuWnd* m = TopMenu(); m; m = m->m_pSubmenu) m->m_bButtonDown = FALSE;
}

void CAniMenuWnd::OnButtonDown(POINT screen)
{
    CAniMenuWnd* target = TopMenu()->MenuAtScreen(screen);
    if (!target) {
        // A click outside the tree closes it; nothing of this menu is touched after.
        TopMenu()->CloseTree();
        return;
    }
    POINT pt = screen;
    ::ScreenToClient(target->m_hWnd, &pt);
    if (const int arrow = AniMenuArrowAt(pt, target->m_size, target->m_metrics)) {
        // The submenu is closed before scrolling, as its parent item would move away from beside
        // it.
        if (target->m_pSubmenu) target->m_pSubmenu->CloseTree();
        // Nothing scrolls yet: the held button, the hot arrow and the style's hot menu are what
        // OnTick looks at, and it moves the list while the button stays down.
        target->m_bButtonDown = TRUE;
        target->m_nHotArrow = arrow;
        target->m_pStyle->m_pHotMenu = target;
        target->Redraw();
        return;
    }
    AniMenuItem* item = AniMenuItemAt(target->m_pFirst, pt.y, target->m_size, target->m_metrics, target->m_nScrollOffset);
    // A click on a separator or a margin leaves the tree open.
    if (!item) return;
    target->SetHotItem(item);
    // This can close the whole tree, so neither this menu nor the target may be used afterwards.
    target->ActivateItem(item);
}

// Shared by mouse click and Enter. Separators, hidden and disabled items do nothing and leave the
// menu open.
void CAniMenuWnd::ActivateItem(AniMenuItem* item)
{
    if (!item || !item->enabled || !item->visible || item->id == 0 || !m_pStyle) return;
    if (item->submenu) {
        OpenSubmenu(item, FALSE);
        return;
    }
    // The tree closes, this menu with it.
    m_pStyle->Choose(item->id);
}

void CAniMenuWnd::OnKeyDown(UINT vk)
{
    switch (vk) {
    case VK_RETURN:
        // Opened by key, a submenu starts with its first enabled item selected; a click or the
        // tick opens it without a selection.
        if (m_pHotItem && m_pHotItem->submenu) OpenSubmenu(m_pHotItem, TRUE);
        else ActivateItem(m_pHotItem);
        return;
    case VK_ESCAPE:
        // Escape closes just this menu and those below it, so from a submenu the user returns to
        // its parent.
        CloseTree();
        return;
    case VK_LEFT:
        // Left steps back from a submenu and has no effect in the top menu.
        if (m_pParentMenu) CloseTree();
        return;
    case VK_RIGHT:
        if (m_pHotItem && m_pHotItem->submenu) OpenSubmenu(m_pHotItem, TRUE);
        return;
    case VK_UP:
    case VK_DOWN: {
        AniMenuItem* next = AniMenuStep(m_pFirst, m_pHotItem, vk == VK_DOWN ? 1 : -1);
        if (!next) return;
        // Set before SetHotItem, which passes the item on to the style only for the hot menu. An
        // item with a submenu reached by key therefore opens by itself after the usual delay as
        // well.
        if (m_pStyle->m_pHotMenu != this) m_pStyle->m_pHotMenu = this;
        SetHotItem(next);
        // Scrolls just as far as needed to bring the item into view, also when the selection wraps
        // from one end of the list to the other.
        m_nScrollOffset = AniMenuOffsetToShow(m_pFirst, next, m_size, m_metrics, m_nScrollOffset);
        Redraw();
        return;
    }
    }
}

// Called by the top menu's timer but works on whichever menu of the tree is hot.
void CAniMenuWnd::OnTick()
{
    CAniMenuStyle* style = m_pStyle;
    if (!style) return;
    ++style->m_nTick;
    CAniMenuWnd* hot = style->m_pHotMenu;
    if (!hot) return;
    if (hot->m_bButtonDown && hot->m_nHotArrow && hot->m_bScrollArrows) {
        const int step = hot->m_metrics.itemHeight;
        // The top arrow raises the offset towards 0 and the bottom one lowers it, one row per
        // tick. At either end the offset no longer changes and the redraw is saved.
        const int offset = AniMenuScrolled(hot->m_nScrollOffset, hot->m_nHotArrow == 1 ? step : -step, hot->m_size,
                                           hot->m_metrics);
        if (offset != hot->m_nScrollOffset) {
            hot->m_nScrollOffset = offset;
            hot->Redraw();
        }
    }
    AniMenuItem* item = hot->m_pHotItem;
    // SetHotItem resets the count, so the fourth tick comes about 400 ms after the item became
    // hot. An item whose submenu is open already is left out, and so is a menu with the mouse on a
    // scroll arrow.
    if (style->m_nTick % 4 == 0 && item && item->submenu && item->enabled && hot->m_pSubmenuItem != item &&
        !hot->m_nHotArrow)
        hot->OpenSubmenu(item, FALSE);
}

void CAniMenuWnd::OnIconTick()
{
    CAniMenuWnd* hot = m_pStyle ? m_pStyle->m_pHotMenu : nullptr;
    // Only a hot, enabled item with an icon is animated; otherwise the counter rests and no redraw
    // is caused.
    if (!hot || !hot->m_pHotItem || !hot->m_pHotItem->icon || !hot->m_pHotItem->enabled) return;
    ++hot->m_nIconCounter;
    hot->Redraw();
}

BOOL CAniMenuWnd::PreTranslateMessage(MSG* msg)
{
    // The tool is registered without TTF_SUBCLASS, so the tooltip learns of mouse messages only by
    // having them relayed here.
    if (m_hTooltip && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        ::SendMessageA(m_hTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    // Pressing Alt closes the whole tree, and TRUE marks the key as dealt with.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU) {
        TopMenu()->CloseTree();
        return TRUE;
    }
    return FALSE;
}

LRESULT CAniMenuWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        m_hTooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (m_hTooltip) {
            TOOLINFOA ti{};
            ti.cbSize = sizeof ti;
            // TTF_IDISHWND makes the whole menu window a single tool. SetHotItem exchanges its
            // text when another item becomes hot.
            ti.uFlags = TTF_IDISHWND;
            ti.hwnd = m_hWnd;
            ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
            ti.lpszText = const_cast<char*>("");
            ::SendMessageA(m_hTooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        }
        return 0;
    }
    case WM_NCCALCSIZE:
        // Only with wParam set does lParam point to NCCALCSIZE_PARAMS. The shadow is taken off the
        // right and bottom with the borders, so it belongs to the non-client area that PaintFrame
        // draws.
        if (wParam) {
            RECT& rc = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            rc.top += m_metrics.captionHeight;
            rc.left += m_metrics.leftBorder;
            rc.right -= m_metrics.rightBorder + m_metrics.shadow;
            rc.bottom -= m_metrics.bottomHeight + m_metrics.shadow;
            // A window smaller than its borders, such as the one just created, must not get a
            // client rectangle turned inside out.
            if (rc.right < rc.left) rc.right = rc.left;
            if (rc.bottom < rc.top) rc.bottom = rc.top;
        }
        return 0;
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    case WM_NCACTIVATE:
        // Answering without the default handling keeps Windows from painting a standard frame over
        // the skinned one.
        return TRUE;
    case WM_SIZE:
        MakeBuffers();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        // Constructed before the style test on purpose: it validates the window, and without that
        // Windows would keep sending WM_PAINT.
        CPaintDC paint(m_hWnd);
        if (!m_pStyle) return 0;
        if (m_buffer.GetSafeHandle()) {
            CDC mem;
            mem.CreateCompatibleDC(paint);
            CSelectObject sel(mem, m_buffer.GetSafeHandle());
            // The whole client area is drawn into the buffer, and only the invalid part is copied
            // to the screen, which avoids flicker.
            Draw(mem);
            const RECT& r = paint.m_ps.rcPaint;
            ::BitBlt(paint, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, r.left, r.top, SRCCOPY);
        } else {
            Draw(paint);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!m_pStyle) return 0;
        // Positions go on in screen coordinates, because the handlers may pass them to another
        // menu with a client area of its own.
        POINT pt = LParamPoint(lParam);
        ::ClientToScreen(m_hWnd, &pt);
        OnMouseMove(pt);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        if (!m_pStyle) return 0;
        POINT pt = LParamPoint(lParam);
        ::ClientToScreen(m_hWnd, &pt);
        OnButtonDown(pt);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (m_pStyle) ClearButtonDown();
        return 0;
    case WM_KEYDOWN:
        if (m_pStyle) OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == IDT_ANIMENU_TICK) OnTick();
        else if (wParam == IDT_ANIMENU_ICON) OnIconTick();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ACTIVATEAPP:
        // Switching to another program closes the menu. The close is posted so that no window is
        // destroyed in the middle of the activation change.
        if (!wParam) PostMessage(WM_CLOSE);
        return 0;
    case WM_CLOSE:
        CloseTree();
        return 0;
    case WM_DESTROY:
        // WM_DESTROY can also come without CloseTree, when Windows destroys the owner. Marking the
        // menu first keeps CloseTree from destroying it again and its submenus from activating it.
        m_bClosing = true;
        if (m_bTimers) {
            KillTimer(IDT_ANIMENU_TICK);
            KillTimer(IDT_ANIMENU_ICON);
            m_bTimers = false;
        }
        // Depth-first: the submenus go before this menu, and each unlinks itself from it.
        if (m_pSubmenu) m_pSubmenu->CloseTree();
        if (m_hTooltip) {
            ::DestroyWindow(m_hTooltip);
            m_hTooltip = nullptr;
        }
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        // Comes last, because it clears m_pStyle and the parent link; the submenus and the tooltip
        // are gone by then.
        Unlink();
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
