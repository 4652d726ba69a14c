/*
 * Runs a child window with a row or column of icon buttons, scrolled by two arrows when the
 * buttons do not fit. OnSize measures the client area, places the items in the shared layout and
 * rebuilds the back buffer; painting and hit testing then use the same rectangles, shifted by the
 * scroll offset. Mouse, key and timer messages change the hot item, the pressed item and the
 * capture code, and the parent learns of hovers and clicks through SendMessage. Adding items or
 * changing sizes places nothing by itself, so Relayout must follow once the window exists.
 */
#include "IconBarWnd.h"
#include "../../app/DrawHelpers.h"
#include <commctrl.h>
#include <algorithm>

namespace {
const UINT kIdleUpdateCmdUi = 0x0363;
const int kPlainArrowLength = 12;   // arrows drawn without a strip
const int kScrollStep = 2;
const int kScrollInterval = 10;
}

// Frames of an item lie in a fixed order: normal, second or pressed, disabled, then the animation.
// With firstFrame 10 a disabled item rests on 12, even when ICONITEM_SECONDFRAME is set, because
// that test comes later.
int IconItemRestFrame(const IconBarItem& item)
{
    if (!item.Enabled()) return item.firstFrame + 2;
    if (item.flags & ICONITEM_SECONDFRAME) return item.firstFrame + 1;
    return item.firstFrame;
}

// Animation frames start at the fourth, and fewer than two of them count as no animation. With
// firstFrame 10 and frameCount 6 the sequence is 13, 14, 15, then -1. A current frame outside that
// range, such as the rest frame, starts the sequence.
int IconItemNextAnimFrame(const IconBarItem& item)
{
    if (item.frameCount < 5) return -1;
    const int first = item.firstFrame + 3, last = item.firstFrame + item.frameCount - 1;
    if (item.curFrame < first || item.curFrame > last) return first;
    if (item.curFrame < last) return item.curFrame + 1;
    return -1;
}

bool IconStripUsable(int bitmapWidth, int bitmapHeight, int cellWidth, int cellHeight, int columns)
{
    if (columns <= 0 || cellWidth <= 0 || cellHeight <= 0) return false;
    if (bitmapWidth < columns || bitmapHeight <= 0) return false;
    // The product is widened before multiplying, so a huge cell width cannot overflow and appear
    // to fit.
    return static_cast<long long>(cellWidth) * columns <= bitmapWidth && cellHeight <= bitmapHeight;
}

// The strip is cut into two columns and two rows, which leaves each arrow at least 2 x 2 pixels.
bool ArrowStripUsable(int bitmapWidth, int bitmapHeight) { return bitmapWidth >= 4 && bitmapHeight >= 4; }

// Distance from one item's start to the next. In a vertical bar captions lie between the icons and
// so lengthen the step: height 32, spacing 8 and a caption line of 14 give 58.
int IconBarLayout::Step() const
{
    if (!vertical) return itemWidth + spacing;
    return itemHeight + spacing + (captions ? captionLineHeight + 4 : 0);
}

int IconBarLayout::MaxOffset(int visibleCount) const
{
    // Both arrows take their length from the view. With 300 pixels of items, a Length of 200 and
    // an ArrowLength of 16, the room is 168 and the largest offset 132.
    const int room = Length() - 2 * ArrowLength();
    return std::max(0, ItemsLength(visibleCount) - std::max(0, room));
}

// Positions are stored without the scroll offset, which ItemRect subtracts on each use, so
// scrolling needs no new placement. Hidden items take up no room and keep their old coordinates.
void IconBarLayout::Place(std::vector<IconBarItem*>& items) const
{
    const int captionHeight = captions ? 4 + 2 * captionLineHeight : 0;
    int along = ArrowLength() + spacing / 2;
    for (IconBarItem* item : items) {
        if (!item->Visible()) continue;
        if (vertical) {
            item->x = (clientWidth - itemWidth) / 2;
            item->y = along;
        } else {
            item->x = along;
            // Icon and caption are centred as one block: in a client height of 100, an icon of 48
            // with a caption block of 32 starts at y = 10.
            item->y = (clientHeight - itemHeight - captionHeight) / 2;
        }
        along += Step();
    }
}

RECT IconBarLayout::ItemRect(const IconBarItem& item) const
{
    RECT rc = {item.x, item.y, item.x + itemWidth, item.y + itemHeight};
    if (vertical) OffsetRect(&rc, 0, -offset);
    else OffsetRect(&rc, -offset, 0);
    return rc;
}

RECT IconBarLayout::ItemArea() const
{
    const int a = ArrowLength();
    if (vertical) return RECT{0, a, clientWidth, clientHeight - a};
    return RECT{a, 0, clientWidth - a, clientHeight};
}

RECT IconBarLayout::ArrowRect(int which) const
{
    const int a = ArrowLength();
    // An empty rectangle contains no point, so ArrowAt reports 0 whenever the arrows are not
    // shown.
    if (!arrows || which < 1 || which > 2) return RECT{0, 0, 0, 0};
    if (vertical) return which == 1 ? RECT{0, 0, clientWidth, a} : RECT{0, clientHeight - a, clientWidth, clientHeight};
    return which == 1 ? RECT{0, 0, a, clientHeight} : RECT{clientWidth - a, 0, clientWidth, clientHeight};
}

int IconBarLayout::ArrowAt(POINT pt) const
{
    for (int which = 1; which <= 2; ++which) {
        RECT rc = ArrowRect(which);
        if (PtInRect(&rc, pt)) return which;
    }
    return 0;
}

CIconBarWnd::CIconBarWnd()
{
    m_captionFont.CreatePointFont(90, "Tahoma", FALSE);
}

CIconBarWnd::~CIconBarWnd()
{
    // The window goes first, while the items and this class's message handling still exist.
    if (IsWindow()) DestroyWindow();
    RemoveAllItems();
    if (m_bOwnsFrames && m_hFrames) DeleteObject(m_hFrames);
    if (m_bOwnsBackground && m_hBackground) DeleteObject(m_hBackground);
}

BOOL CIconBarWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    static const char kClass[] = "KeyloomIconBar";
    if (!RegisterWindowClass(kClass, 0)) return FALSE;
    // The client edge is an extended style that callers pass within the ordinary style word; it is
    // moved to its proper place and removed from the style.
    const DWORD exStyle = (style & WS_EX_CLIENTEDGE) ? WS_EX_CLIENTEDGE : 0;
    return CreateEx(exStyle, kClass, "", style & ~static_cast<DWORD>(WS_EX_CLIENTEDGE), rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CIconBarWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= WS_CHILD;
    cs.style &= ~static_cast<DWORD>(WS_BORDER);
    return TRUE;
}

IconBarItem* CIconBarWnd::AddItem(int id, int firstFrame, int frameCount, const char* caption, DWORD flags)
{
    IconBarItem* item = new IconBarItem;
    item->id = id;
    // Both numbers are stored in a byte, so they are clamped to 0..255 instead of wrapping around.
    item->firstFrame = static_cast<BYTE>(std::max(0, std::min(255, firstFrame)));
    item->frameCount = static_cast<BYTE>(std::max(0, std::min(255, frameCount)));
    item->caption = caption ? caption : "";
    item->flags = flags;
    item->curFrame = static_cast<BYTE>(IconItemRestFrame(*item));
    m_items.push_back(item);
    // The bar keeps ownership. Each item is its own allocation, so the pointer stays good as the
    // list grows, until RemoveAllItems or the bar's destruction.
    return item;
}

void CIconBarWnd::RemoveAllItems()
{
    // The hot and pressed pointers refer to items about to be deleted, and painting or a timer
    // tick would follow them.
    m_pHot = m_pPressed = nullptr;
    for (IconBarItem* item : m_items) delete item;
    m_items.clear();
}

BOOL CIconBarWnd::SetFrameBitmap(HBITMAP bitmap, int cellWidth, int cellHeight, int columns, BOOL owns)
{
    // Passing the current handle again must not delete it. The old strip is given up even when the
    // new one is refused, and the bar then draws plain tiles.
    if (m_bOwnsFrames && m_hFrames && m_hFrames != bitmap) DeleteObject(m_hFrames);
    m_hFrames = nullptr;
    m_bOwnsFrames = FALSE;
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) ||
        !IconStripUsable(bm.bmWidth, bm.bmHeight, cellWidth, cellHeight, columns)) {
        // With owns set, the bitmap belongs to the bar from the call on: a refused one is deleted
        // here, and the caller must not use it after FALSE.
        if (owns && bitmap) DeleteObject(bitmap);
        return FALSE;
    }
    m_hFrames = bitmap;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
    m_nColumns = columns;
    m_bOwnsFrames = owns;
    return TRUE;
}

// The bitmap remains the caller's: the bar does not delete it, so it must last as long as the bar
// may draw with it. A refused strip still resets the arrow size to the plain one.
BOOL CIconBarWnd::SetArrowBitmap(HBITMAP bitmap)
{
    BITMAP bm{};
    m_hArrows = nullptr;
    m_layout.arrowWidth = m_layout.arrowHeight = kPlainArrowLength;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || !ArrowStripUsable(bm.bmWidth, bm.bmHeight)) return FALSE;
    m_hArrows = bitmap;
    m_layout.arrowWidth = bm.bmWidth / 2;
    m_layout.arrowHeight = bm.bmHeight / 2;
    return TRUE;
}

void CIconBarWnd::SetBackground(COLORREF color, HBITMAP bitmap, BOOL stretch, BOOL owns)
{
    if (m_bOwnsBackground && m_hBackground && m_hBackground != bitmap) DeleteObject(m_hBackground);
    m_crBackground = color;
    m_hBackground = bitmap;
    m_bStretch = stretch;
    m_bOwnsBackground = bitmap ? owns : FALSE;
}

void CIconBarWnd::SetItemSize(int width, int height, int spacing)
{
    m_layout.itemWidth = std::max(1, width);
    m_layout.itemHeight = std::max(1, height);
    m_layout.spacing = std::max(0, spacing);
}

void CIconBarWnd::SetVertical(BOOL vertical) { m_bVertical = vertical; m_layout.vertical = vertical != FALSE; }
void CIconBarWnd::ShowCaptions(BOOL show) { m_bCaptions = show; m_layout.captions = show != FALSE; }

void CIconBarWnd::SetAnimation(int intervalMs, BOOL loop)
{
    m_nAnimInterval = std::max(1, intervalMs);
    m_bLoop = loop;
}

void CIconBarWnd::Relayout() { OnSize(); }

int CIconBarWnd::VisibleCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const IconBarItem* i) { return i->Visible(); }));
}

void CIconBarWnd::Redraw()
{
    if (IsWindow()) InvalidateRect(nullptr, FALSE);
}

void CIconBarWnd::OnSize()
{
    if (!IsWindow()) return;
    RECT rc;
    GetClientRect(&rc);
    m_layout.clientWidth = rc.right;
    m_layout.clientHeight = rc.bottom;
    // Each layout pass returns the bar to its start, since the old offset may exceed the new
    // limit.
    m_layout.offset = 0;
    if (m_layout.arrowWidth <= 0) m_layout.arrowWidth = m_layout.arrowHeight = kPlainArrowLength;
    const int count = VisibleCount();
    m_layout.arrows = false;
    m_layout.arrows = count > 0 && m_layout.ItemsLength(count) > m_layout.Length();

    // Across its orientation the bar takes the arrow strip's size.
    if (m_layout.arrows && m_hArrows && !m_bSizing) {
        const int across = m_layout.vertical ? m_layout.arrowWidth : m_layout.arrowHeight;
        const int now = m_layout.vertical ? rc.right : rc.bottom;
        if (across != now) {
            // SetWindowPos sends WM_SIZE before it returns, which enters OnSize again. The flag
            // makes that inner call skip this block and do the placing; without it, a window that
            // does not take the requested size would recurse.
            m_bSizing = true;
            RECT wr;
            GetWindowRect(&wr);
            // The difference between window and client size is the border. A window 204 high with
            // a client height of 200 needs 28 to give a 24-pixel arrow strip its room.
            const int extraW = (wr.right - wr.left) - rc.right, extraH = (wr.bottom - wr.top) - rc.bottom;
            SetWindowPos(nullptr, 0, 0, m_layout.vertical ? across + extraW : wr.right - wr.left,
                         m_layout.vertical ? wr.bottom - wr.top : across + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bSizing = false;
            return;   // the WM_SIZE of that move placed everything
        }
    }

    {
        CClientDC screen(nullptr);
        TEXTMETRICA tm{};
        if (m_captionFont.GetSafeHandle() && screen.GetSafeHdc()) {
            CSelectObject font(screen, m_captionFont.GetSafeHandle());
            GetTextMetricsA(screen, &tm);
            m_layout.captionLineHeight = tm.tmHeight + tm.tmExternalLeading;
        } else {
            m_layout.captionLineHeight = 12 + 2;
        }
    }
    m_layout.Place(m_items);

    m_backBuffer.DeleteObject();
    // The buffer has exactly the client size. An empty client area gets none, and Paint then has
    // nothing to draw.
    if (rc.right > 0 && rc.bottom > 0) {
        // The bitmap is made to match the window's DC; a fresh memory DC would give a monochrome
        // one.
        CClientDC dc(m_hWnd);
        m_backBuffer.CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    }
    Redraw();
}

void CIconBarWnd::DrawBackground(HDC dc, const RECT& rc)
{
    BITMAP bm{};
    if (m_hBackground && GetObjectA(m_hBackground, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
        CDC src;
        src.CreateCompatibleDC(dc);
        CSelectObject sel(src, m_hBackground);
        if (m_bStretch) {
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, 0, 0, rc.right, rc.bottom, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        } else {
            for (int y = 0; y < rc.bottom; y += bm.bmHeight)
                for (int x = 0; x < rc.right; x += bm.bmWidth) BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
        }
        return;
    }
    CDC out;
    out.Attach(dc);
    out.FillSolidRect(rc, m_crBackground);
}

void CIconBarWnd::DrawItem(HDC dc, HDC frames, const IconBarItem& item)
{
    const RECT cell = m_layout.ItemRect(item);
    int frame;
    // The pressed frame comes first, even for a disabled item. Once the pointer is dragged off,
    // the item falls back to its hot or resting frame.
    if (&item == m_pPressed && m_bPressedInside) frame = item.firstFrame + 1;
    else if (&item == m_pHot && item.Enabled()) frame = item.curFrame;
    else frame = IconItemRestFrame(item);

    bool drawn = false;
    if (frames && m_nColumns > 0) {
        BITMAP bm{};
        GetObjectA(m_hFrames, sizeof bm, &bm);
        // Frames are numbered row by row. With 4 columns of 32 x 32 cells, frame 6 is column 2 of
        // row 1, at (64, 32).
        const int sx = (frame % m_nColumns) * m_nCellWidth, sy = (frame / m_nColumns) * m_nCellHeight;
        // A frame number beyond the bitmap is not an error: drawn stays false and the plain tile
        // appears instead.
        if (sx + m_nCellWidth <= bm.bmWidth && sy + m_nCellHeight <= bm.bmHeight) {
            // The smaller of item and cell is copied, so icons are cropped at the right and bottom
            // but not scaled.
            const int w = std::min(m_layout.itemWidth, m_nCellWidth), h = std::min(m_layout.itemHeight, m_nCellHeight);
            if (!TransparentBlit(dc, cell.left, cell.top, w, h, frames, sx, sy))
                BitBlt(dc, cell.left, cell.top, w, h, frames, sx, sy, SRCCOPY);
            drawn = true;
        }
    }
    if (!drawn) {
        // The plain look: a rounded tile in the state's colour.
        COLORREF fill = !item.Enabled() ? RGB(208, 208, 208)
                        : (&item == m_pPressed && m_bPressedInside) ? RGB(120, 150, 200)
                        : (&item == m_pHot) ? RGB(170, 200, 240) : RGB(225, 232, 242);
        CBrush brush(fill);
        CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
        CSelectObject b(dc, brush.GetSafeHandle());
        CSelectObject p(dc, pen.GetSafeHandle());
        RoundRect(dc, cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1, 8, 8);
    }

    if (m_bCaptions && !item.caption.IsEmpty()) {
        RECT text;
        if (m_layout.vertical) {
            text = RECT{0, cell.bottom + 4, m_layout.clientWidth, cell.bottom + 4 + 2 * m_layout.captionLineHeight};
        } else {
            // The caption may spread into half the gap on either side. A spacing of 5 is split
            // into 2 on the left and 3 on the right, so neighbouring captions meet without
            // overlapping.
            text = RECT{cell.left - m_layout.spacing / 2, cell.bottom + 4, cell.right + (m_layout.spacing + 1) / 2,
                        cell.bottom + 4 + 2 * m_layout.captionLineHeight};
        }
        COLORREF color = !item.Enabled() ? m_crCaptionDisabled
                         : (&item == m_pHot || &item == m_pPressed) ? m_crCaptionHot : m_crCaption;
        SetTextColor(dc, color);
        SetBkMode(dc, TRANSPARENT);
        CSelectObject font(dc, m_captionFont.GetSafeHandle());
        DrawTextA(dc, item.caption.GetString(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}

void CIconBarWnd::DrawArrows(HDC dc)
{
    if (!m_layout.arrows) return;
    for (int which = 1; which <= 2; ++which) {
        const RECT rc = m_layout.ArrowRect(which);
        // Capture codes are 0 for none, 1 for a pressed item, 2 for the first arrow and 3 for the
        // second, hence which + 1.
        const bool hot = m_nHotArrow == which || m_nCapture == which + 1;
        if (m_hArrows) {
            CDC src;
            src.CreateCompatibleDC(dc);
            CSelectObject sel(src, m_hArrows);
            const int w = m_layout.arrowWidth, h = m_layout.arrowHeight;
            // The left column holds the normal look and the right one the hot look; the top row is
            // the first arrow and the bottom row the second.
            const int sx = hot ? w : 0, sy = which == 1 ? 0 : h;
            StretchBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, src, sx, sy, w, h, SRCCOPY);
            continue;
        }
        // The plain look: a button face with a triangle pointing to its end.
        CDC out;
        out.Attach(dc);
        out.FillSolidRect(rc, hot ? RGB(170, 200, 240) : RGB(212, 220, 232));
        const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2, s = 4;
        POINT pts[3];
        // The tip points away from the items: up or left for the first arrow.
        const int d = which == 1 ? -s : s;
        if (m_layout.vertical) {
            // For the first arrow d is -4, which puts the base at cy + 2 and the tip at cy - 2.
            pts[0] = {cx - s, cy - d / 2};
            pts[1] = {cx + s, cy - d / 2};
            pts[2] = {cx, cy + d / 2};
        } else {
            pts[0] = {cx - d / 2, cy - s};
            pts[1] = {cx - d / 2, cy + s};
            pts[2] = {cx + d / 2, cy};
        }
        CBrush brush(RGB(64, 64, 64));
        CSelectObject b(dc, brush.GetSafeHandle());
        CSelectObject p(dc, GetStockObject(NULL_PEN));
        Polygon(dc, pts, 3);
    }
}

void CIconBarWnd::Paint()
{
    // The paint DC is opened before the early return, because it validates the window; otherwise
    // WM_PAINT would come again without end.
    CPaintDC paint(m_hWnd);
    if (!m_backBuffer.GetSafeHandle()) return;
    RECT rc = {0, 0, m_layout.clientWidth, m_layout.clientHeight};
    CDC mem;
    mem.CreateCompatibleDC(paint);
    CSelectObject target(mem, m_backBuffer.GetSafeHandle());
    DrawBackground(mem, rc);

    CDC frames;
    HDC framesDc = nullptr;
    HGDIOBJ oldFrames = nullptr;
    if (m_hFrames) {
        frames.CreateCompatibleDC(paint);
        // The strip is selected once for all items, as a bitmap can be in just one DC at a time.
        // It is taken out again before the DC goes away.
        oldFrames = SelectObject(frames, m_hFrames);
        framesDc = frames;
    }
    const int saved = SaveDC(mem);
    const RECT area = m_layout.ItemArea();
    // Keeps half-scrolled items and their captions off the arrows. RestoreDC lifts the clip again
    // before DrawArrows.
    if (m_layout.arrows) IntersectClipRect(mem, area.left, area.top, area.right, area.bottom);
    for (const IconBarItem* item : m_items) {
        if (!item->Visible()) continue;
        RECT cell = m_layout.ItemRect(*item), hit;
        // Captions hang below the icon: let them count for being in view.
        if (m_bCaptions) cell.bottom += 4 + 2 * m_layout.captionLineHeight;
        if (!IntersectRect(&hit, &cell, &area)) continue;
        DrawItem(mem, framesDc, *item);
    }
    RestoreDC(mem, saved);
    if (framesDc) SelectObject(frames, oldFrames);
    DrawArrows(mem);
    BitBlt(paint, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
}

IconBarItem* CIconBarWnd::ItemAt(POINT pt) const
{
    const RECT area = m_layout.ItemArea();
    // Items scrolled under an arrow must not react there, so points outside the item area are
    // refused first. Captions are not part of the hit area.
    if (!PtInRect(&area, pt)) return nullptr;
    for (IconBarItem* item : m_items) {
        if (!item->Visible()) continue;
        RECT rc = m_layout.ItemRect(*item);
        if (PtInRect(&rc, pt)) return item;
    }
    return nullptr;
}

void CIconBarWnd::SetHot(IconBarItem* item)
{
    // Mouse moves call this repeatedly; without the early return each one would restart the
    // animation and notify the parent again.
    if (item == m_pHot) return;
    if (m_pHot) m_pHot->curFrame = static_cast<BYTE>(IconItemRestFrame(*m_pHot));
    m_pHot = item;
    m_bAnimatedOnce = FALSE;
    KillTimer(IDT_ICONBAR_ANIM);
    if (item) {
        item->curFrame = static_cast<BYTE>(IconItemRestFrame(*item));
        if (item->Enabled() && item->frameCount >= 5) SetTimer(IDT_ICONBAR_ANIM, m_nAnimInterval);
    }
    Redraw();
    // The hover message goes out last, when the state is settled. Its text pointer belongs to the
    // item, so the parent must copy it to keep it; 0 means no item is hot.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_ICONBAR_HOVER, 0, item ? reinterpret_cast<LPARAM>(item->caption.GetString()) : 0);
}

void CIconBarWnd::ClearStates()
{
    // Remembered before the pointer is cleared, so the parent is told of a lost hover only if
    // there was one.
    const bool hadHot = m_pHot != nullptr;
    if (m_pHot) m_pHot->curFrame = static_cast<BYTE>(IconItemRestFrame(*m_pHot));
    m_pHot = m_pPressed = nullptr;
    m_bPressedInside = false;
    m_nHotArrow = 0;
    if (m_nCapture) {
        m_nCapture = 0;
        if (GetCapture() == m_hWnd) ReleaseCapture();
    }
    KillTimer(IDT_ICONBAR_ANIM);
    KillTimer(IDT_ICONBAR_SCROLL);
    Redraw();
    if (hadHot)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_ICONBAR_HOVER, 0, 0);
}

void CIconBarWnd::OnMouseMove(POINT pt)
{
    if (!m_bTrackingLeave) {
        // Windows drops the tracking request once it has sent WM_MOUSELEAVE. That message resets
        // the flag, and the next move asks again.
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = TrackMouseEvent(&tme) != FALSE;
    }
    // While an item is held, moving changes only whether it looks pressed. Hovering stays frozen,
    // so other items do not light up during the drag.
    if (m_nCapture == 1) {
        const bool inside = ItemAt(pt) == m_pPressed;
        if (inside != m_bPressedInside) {
            m_bPressedInside = inside;
            Redraw();
        }
        return;
    }
    if (m_nCapture >= 2) return;
    const int arrow = m_layout.ArrowAt(pt);
    if (arrow != m_nHotArrow) {
        m_nHotArrow = arrow;
        Redraw();
    }
    SetHot(arrow ? nullptr : ItemAt(pt));
}

void CIconBarWnd::OnLButtonDown(POINT pt)
{
    if (const int arrow = m_layout.ArrowAt(pt)) {
        m_nCapture = arrow + 1;
        // Capture brings the button release here even when it happens outside the window; without
        // it the scroll timer would go on.
        SetCapture(m_hWnd);
        SetTimer(IDT_ICONBAR_SCROLL, kScrollInterval);
        Redraw();
        return;
    }
    if (IconBarItem* item = ItemAt(pt)) {
        // Disabled items can be pressed too; OnLButtonUp is where their click is dropped.
        m_pPressed = item;
        m_bPressedInside = true;
        m_nCapture = 1;
        SetCapture(m_hWnd);
        Redraw();
    }
}

void CIconBarWnd::OnLButtonUp(POINT pt)
{
    // The press is copied and cleared before the parent hears of the click, so a handler that
    // opens a dialog does not find the bar still holding the mouse.
    const int capture = m_nCapture;
    IconBarItem* pressed = m_pPressed;
    m_nCapture = 0;
    m_pPressed = nullptr;
    m_bPressedInside = false;
    KillTimer(IDT_ICONBAR_SCROLL);
    if (GetCapture() == m_hWnd) ReleaseCapture();
    Redraw();
    // A click counts only when the button is released over the item it went down on.
    if (capture == 1 && pressed && ItemAt(pt) == pressed && pressed->Enabled()) {
        // The parent may do anything now, even destroy the bar: nothing of it is touched after.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_ICONBAR_CLICK, static_cast<WPARAM>(pressed->id), reinterpret_cast<LPARAM>(pressed));
    }
}

void CIconBarWnd::ScrollBy(int delta)
{
    const int max = m_layout.MaxOffset(VisibleCount());
    // The last step is shortened to land on the limit: at offset 131 of 132, a step of 2 gives
    // 132.
    const int offset = std::max(0, std::min(max, m_layout.offset + delta));
    if (offset != m_layout.offset) {
        m_layout.offset = offset;
        Redraw();
    }
    // At either end the timer stops although the button may still be down; pressing the arrow
    // again starts a new one.
    if (offset == 0 && delta < 0) KillTimer(IDT_ICONBAR_SCROLL);
    if (offset == max && delta > 0) KillTimer(IDT_ICONBAR_SCROLL);
}

void CIconBarWnd::OnTimer(UINT_PTR id)
{
    if (id == IDT_ICONBAR_SCROLL) {
        if (m_nCapture == 2) ScrollBy(-kScrollStep);
        else if (m_nCapture == 3) ScrollBy(kScrollStep);
        else KillTimer(IDT_ICONBAR_SCROLL);
        return;
    }
    if (id != IDT_ICONBAR_ANIM) return;
    // The item may have been disabled after its animation began.
    if (!m_pHot || m_pHot->frameCount < 5 || !m_pHot->Enabled()) {
        KillTimer(IDT_ICONBAR_ANIM);
        return;
    }
    const int next = IconItemNextAnimFrame(*m_pHot);
    if (next < 0) {
        // The sequence ends on the normal frame. When looping, the timer runs on, and the next
        // tick starts over because this frame lies outside the animation range.
        m_pHot->curFrame = m_pHot->firstFrame;
        m_bAnimatedOnce = TRUE;
        if (!m_bLoop) KillTimer(IDT_ICONBAR_ANIM);
    } else {
        m_pHot->curFrame = static_cast<BYTE>(next);
    }
    Redraw();
}

BOOL CIconBarWnd::OnKeyDown(UINT vk)
{
    switch (vk) {
    case VK_RETURN:
    case VK_SPACE:
        // A key click passes 0 as lParam, unlike a mouse click, which passes the item; a parent
        // serving both must go by the id.
        if (m_pHot && m_pHot->Enabled())
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_ICONBAR_CLICK, static_cast<WPARAM>(m_pHot->id), 0);
        return TRUE;
    case VK_UP:
    case VK_DOWN: {
        std::vector<IconBarItem*> shown;
        for (IconBarItem* item : m_items)
            if (item->Visible()) shown.push_back(item);
        if (shown.empty()) return TRUE;
        auto at = std::find(shown.begin(), shown.end(), m_pHot);
        IconBarItem* next;
        // With no hot item, or a hidden one, the search fails and the move enters from the
        // matching end. At the first and last item it stays put instead of wrapping round.
        if (at == shown.end()) next = vk == VK_UP ? shown.back() : shown.front();
        else if (vk == VK_UP) next = at == shown.begin() ? *at : *(at - 1);
        else next = at + 1 == shown.end() ? *at : *(at + 1);
        SetHot(next);
        return TRUE;
    }
    }
    return FALSE;
}

BOOL CIconBarWnd::PreTranslateMessage(MSG* msg)
{
    if (m_hTooltip) ::SendMessageA(m_hTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    // Each key press except Tab ends here, whether or not OnKeyDown used it; Tab is left to move
    // the focus.
    if (msg->message == WM_KEYDOWN && msg->wParam != VK_TAB) {
        OnKeyDown(static_cast<UINT>(msg->wParam));
        return TRUE;
    }
    return FALSE;
}

LRESULT CIconBarWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        // Returning -1 from WM_CREATE makes the window creation fail.
        if (CWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        m_hTooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (!m_hTooltip) return -1;
        if (m_layout.arrowWidth <= 0) m_layout.arrowWidth = m_layout.arrowHeight = kPlainArrowLength;
        return 0;
    }
    case WM_DESTROY:
        KillTimer(IDT_ICONBAR_ANIM);
        KillTimer(IDT_ICONBAR_SCROLL);
        if (m_hTooltip) {
            ::DestroyWindow(m_hTooltip);
            m_hTooltip = nullptr;
        }
        // Cleared directly and not through ClearStates, which would send the parent a hover
        // message during destruction.
        m_pHot = m_pPressed = nullptr;
        m_nCapture = 0;
        break;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the whole client area from the back buffer, so erasing first would only
        // cause flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE:
        // While the mouse is captured, coordinates may be negative; without the cast to short, -5
        // would arrive as 65531.
        OnMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_MOUSELEAVE:
        m_bTrackingLeave = false;
        // With a button held, the press or scroll continues outside the window until OnLButtonUp
        // ends it.
        if (m_nCapture == 0) ClearStates();
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SETFOCUS:
        // Focus makes the first visible item hot, which gives Return, Space and the arrow keys a
        // starting point.
        for (IconBarItem* item : m_items)
            if (item->Visible()) { SetHot(item); break; }
        return 0;
    case WM_KILLFOCUS:
        ClearStates();
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(static_cast<UINT>(wParam))) return 0;
        break;
    case kIdleUpdateCmdUi:
        return TRUE;
    case WM_ICONBAR_SETOFFSET:
        // Requests outside the range are clamped, so a caller can pass a large number to reach the
        // end.
        m_layout.offset = std::max(0, std::min(m_layout.MaxOffset(VisibleCount()), static_cast<int>(wParam)));
        m_layout.Place(m_items);
        Redraw();
        return 0;
    case WM_ICONBAR_GETEXTENT:
        // The length of all visible items along the bar, regardless of the current offset.
        return m_layout.ItemsLength(VisibleCount());
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
