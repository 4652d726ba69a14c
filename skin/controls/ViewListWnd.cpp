/*
 * Draws a scrolling list of two-line items with optional pictures and tells the parent window
 * about selections, clicks and double clicks. Changes of items or size go through Relayout, which
 * feeds m_layout, arranges it and sets up the bar; scrolling goes through ScrollTo and selecting
 * through Select. Drawing, hit tests and keys all read the same m_layout and m_nSel. Redraw
 * composes the view in an off-screen bitmap, either for WM_PAINT or at once on a client DC. The
 * list owns the items in m_items and deletes them itself.
 */
#include "ViewListWnd.h"
#include "ControlPaint.h"
#include "../../app/DrawHelpers.h"
#include <algorithm>
#include <cstring>
#include <new>

namespace {
const char kClassName[] = "KeyloomViewList";
const UINT kBarId = 1;
const UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
}

void CopyViewListText(char (&dst)[VIEWLIST_TEXT_SIZE], const char* src)
{
    size_t n = 0;
    // One byte is kept back for the terminator; longer text is cut, and a null source gives an
    // empty string.
    const size_t room = VIEWLIST_TEXT_SIZE - 1;
    while (src && src[n] && n < room) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(src[n]))) {
            // A double-byte character goes whole or not at all.
            if (n + 2 > room || !src[n + 1]) break;
            n += 2;
        } else {
            ++n;
        }
    }
    if (n) memcpy(dst, src, n);
    dst[n] = '\0';
}

int ViewListImageColumn(const ViewListItem& item, bool selected)
{
    if (!item.enabled) return 4;
    // The columns are 0 plain, 1 selected, 2 marked and 3 both. Column 4, for a disabled item,
    // overrides the other states.
    return (selected ? 1 : 0) + (item.marked ? 2 : 0);
}

CViewListWnd::CViewListWnd()
{
    m_fontTitle.CreatePointFont(90, "Tahoma", TRUE);
    m_fontSubtitle.CreatePointFont(90, "Tahoma", FALSE);
    m_brushSelection.CreateSolidBrush(0xF6F6F6);
    m_penFrame.CreatePen(PS_SOLID, 1, 0x808080);
    m_penBorder.CreatePen(PS_SOLID, 1, m_crBorder);
    m_penSeparator.CreatePen(PS_SOLID, 1, 0x808080);
}

CViewListWnd::~CViewListWnd()
{
    // The window is destroyed before the items, since painting and notifications read m_items.
    if (IsWindow()) DestroyWindow();
    for (ViewListItem* item : m_items) delete item;
    m_items.clear();
    if (m_bOwnsStrip && m_hStrip) ::DeleteObject(m_hStrip);
}

BOOL CViewListWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CControlAspect* aspect)
{
    // This and the border flag must be set before CreateEx: WM_CREATE hands the aspect to the
    // scroll bar, and WM_NCCALCSIZE reads the flag while the window is being created.
    m_pAspect = aspect;
    // The list draws its own border instead of the system's.
    m_bBorder = (style & WS_BORDER) != 0;
    style = (style & ~static_cast<DWORD>(WS_BORDER)) | WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS)) return FALSE;
    return CreateEx(0, kClassName, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

// --- items -------------------------------------------------------------------------------------

ViewListItem* CViewListWnd::AddItem(const char* title, const char* subtitle, int image, BOOL enabled)
{
    ViewListItem* item = new (std::nothrow) ViewListItem{};
    if (!item) return nullptr;
    item->image = image;
    CopyViewListText(item->title, title);
    CopyViewListText(item->subtitle, subtitle);
    item->enabled = enabled ? 1 : 0;
    // A failed insert leaves the item with the caller, so it is deleted here.
    if (!InsertItem(item, TRUE)) {
        delete item;
        return nullptr;
    }
    return item;
}

BOOL CViewListWnd::InsertItem(ViewListItem* item, BOOL atTail)
{
    // The list takes over the item only when TRUE is returned. The item must come from new,
    // because RemoveAll and the destructor delete it.
    if (!item) return FALSE;
    try {
        m_items.insert(atTail ? m_items.end() : m_items.begin(), item);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    Relayout(false);
    return TRUE;
}

void CViewListWnd::RemoveAll()
{
    for (ViewListItem* item : m_items) delete item;
    m_items.clear();
    // Relayout returns at once when there is no window, so the position is reset here rather than
    // left to it.
    m_layout.firstVisible = 0;
    Relayout(false);
}

void CViewListWnd::SetImageStrip(HBITMAP strip, int imageHeight, BOOL owns)
{
    // Setting the same bitmap again must not delete it, as it stays in use.
    if (m_bOwnsStrip && m_hStrip && m_hStrip != strip) ::DeleteObject(m_hStrip);
    m_hStrip = strip;
    m_bOwnsStrip = strip ? owns : FALSE;
    const BitmapExtent size = BitmapSize(strip);
    m_nImageHeight = std::min(imageHeight, size.cy);
    // The strip has five columns, one for each result of ViewListImageColumn, and one row per
    // image. A strip of 160 by 96 with an image height of 32 gives a width of 32 and 3 images.
    m_nImageWidth = size.cx / 5;
    m_nImageCount = m_nImageHeight > 0 && m_nImageWidth > 0 ? size.cy / m_nImageHeight : 0;
    if (IsWindow()) Invalidate(FALSE);
}

ViewListItem* CViewListWnd::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

int CViewListWnd::GetItemData(int index) const
{
    const ViewListItem* item = GetItem(index);
    // A missing item and an item whose data is 0 both return 0.
    return item ? item->userData : 0;
}

BOOL CViewListWnd::SetSel(int index)
{
    if (index < 0 || index >= GetCount()) return FALSE;
    // A selection made by the program is not reported to the parent.
    Select(index, false);
    return TRUE;
}

BOOL CViewListWnd::EnsureVisible(int index)
{
    // FALSE means that nothing was scrolled and so nothing redrawn, either because the item is
    // already in view or because the index is not in the list. Select relies on this.
    const int first = m_layout.FirstToShow(index);
    if (first < 0) return FALSE;
    ScrollTo(first);
    return TRUE;
}

// --- colours -----------------------------------------------------------------------------------

void CViewListWnd::SetBorderColors(COLORREF border, COLORREF back, COLORREF separator)
{
    m_crBorder = border;
    m_penBorder.CreatePen(PS_SOLID, 1, border);
    m_crBack = back;
    m_penSeparator.CreatePen(PS_SOLID, 1, separator);
    if (IsWindow()) {
        Invalidate(FALSE);
        // The border lies outside the client area, which Invalidate does not reach; SWP_DRAWFRAME
        // has the frame recalculated and painted again.
        if (m_bBorder) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
    }
}

void CViewListWnd::SetSelectionColors(COLORREF fill, COLORREF frame)
{
    m_brushSelection.CreateSolidBrush(fill);
    m_penFrame.CreatePen(PS_SOLID, 1, frame);
    if (IsWindow()) Invalidate(FALSE);
}

void CViewListWnd::SetTitleColors(COLORREF normal, COLORREF selected, COLORREF disabled)
{
    m_crTitle = normal;
    m_crTitleSel = selected;
    m_crTitleDisabled = disabled;
    if (IsWindow()) Invalidate(FALSE);
}

void CViewListWnd::SetSubtitleColors(COLORREF normal, COLORREF selected, COLORREF disabled)
{
    m_crSubtitle = normal;
    m_crSubtitleSel = selected;
    m_crSubtitleDisabled = disabled;
    if (IsWindow()) Invalidate(FALSE);
}

void ApplyMenuColors(CViewListWnd& list, const CControlAspect& aspect)
{
    LOGPEN pen{};
    // The aspect holds a pen, not a colour, so the colour is read back from the GDI object, with
    // grey when there is none. It also serves as the separator and selection frame colour below.
    const COLORREF border = aspect.m_penMenuBorder.GetSafeHandle() &&
                                    ::GetObjectA(aspect.m_penMenuBorder.GetSafeHandle(), sizeof pen, &pen)
                                ? pen.lopnColor
                                : 0x808080;
    LOGBRUSH brush{};
    const COLORREF active = aspect.m_brushActiveItemBack.GetSafeHandle() &&
                                    ::GetObjectA(aspect.m_brushActiveItemBack.GetSafeHandle(), sizeof brush, &brush)
                                ? brush.lbColor
                                : 0xF6F6F6;
    list.SetBorderColors(border, aspect.m_crMenuBack, border);
    list.SetSelectionColors(active, border);
    list.SetTitleColors(aspect.m_crMenuNormalItem, aspect.m_crMenuActiveItem, aspect.m_crMenuDisableItem);
    list.SetSubtitleColors(aspect.m_crMenuNormalTips, aspect.m_crMenuActiveTips, aspect.m_crMenuDisableTips);
}

// --- layout and scrolling ----------------------------------------------------------------------

void CViewListWnd::Relayout(bool keepSelection)
{
    // Items may be added before the window exists; WM_CREATE lays them out later.
    if (!IsWindow()) return;
    RECT rc;
    GetClientRect(&rc);
    m_layout.clientWidth = rc.right;
    m_layout.clientHeight = rc.bottom;
    m_layout.barWidth = m_bar.GetThickness();
    m_layout.count = GetCount();
    m_layout.Arrange();
    // FirstKeeping reads the page size and bar state that Arrange has just set, and the bar below
    // must receive the final index, so the step belongs between the two.
    if (keepSelection) m_layout.firstVisible = m_layout.FirstKeeping(m_nSel);
    if (m_bar.IsWindow()) {
        if (m_layout.barShown) {
            m_bar.MoveBar(rc.right - m_layout.barWidth, 0, m_layout.barWidth, rc.bottom);
            // The bar's position is the first item shown: the two never part.
            SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_layout.count - 1,
                             static_cast<UINT>(m_layout.page), m_layout.firstVisible};
            m_bar.SetScrollInfo(&si, FALSE);
            m_bar.ShowWindow(SW_SHOWNA);
            m_bar.Invalidate(FALSE);
        } else {
            m_bar.ShowWindow(SW_HIDE);
        }
    }
    Invalidate(FALSE);
}

void CViewListWnd::ScrollTo(int first)
{
    // Callers may pass an index outside the list, such as one from ScrollTarget or WheelTarget, so
    // it is clamped before the bar and the layout share it.
    first = m_layout.ClampFirst(first);
    // While its thumb is dragged the bar keeps its own position until the release, which sends it.
    m_bar.SetScrollPos(first);
    m_layout.firstVisible = first;
    Redraw();
}

void CViewListWnd::Select(int index, bool notify)
{
    // The selection is stored first because EnsureVisible may redraw at once through ScrollTo.
    // When it does not, Redraw shows the change, so the list is painted once either way. An index
    // of -1 clears the highlight.
    m_nSel = index;
    if (!EnsureVisible(index)) Redraw();
    if (notify) Notify(WM_LISTSELCHANGE, index);
}

void CViewListWnd::Notify(UINT msg, int index)
{
    // The message is sent, not posted, so the parent has handled it before this returns. It
    // carries the index and the item pointer, which is null for an index of -1.
    const HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::SendMessageA(parent, msg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(GetItem(index)));
}

// --- drawing -----------------------------------------------------------------------------------

void CViewListWnd::Redraw(CDC* dc)
{
    if (!IsWindow()) return;
    if (!dc) {
        // Without a DC from the caller the view is painted immediately instead of waiting for
        // WM_PAINT.
        CClientDC client(m_hWnd);
        Redraw(&client);
        return;
    }
    CDC& target = *dc;
    // The inner width already excludes a visible scroll bar, so the copy at the end does not paint
    // over it.
    const int width = m_layout.innerWidth + 2 * m_layout.margin, height = m_layout.innerHeight + 2 * m_layout.margin;
    if (width <= 0 || height <= 0 || !target.GetSafeHdc()) return;
    CDC mem;
    CBitmap buffer;
    if (!mem.CreateCompatibleDC(target) || !buffer.CreateCompatibleBitmap(target, width, height)) return;
    CSelectObject keepBuffer(mem, buffer.GetSafeHandle());
    HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(mem) : nullptr;
    // The palette goes into both DCs before drawing and copying; the old ones are put back after
    // the BitBlt.
    HPALETTE oldTargetPalette = m_pAspect ? m_pAspect->SelectAspectPalette(target) : nullptr;
    mem.FillSolidRect(0, 0, width, height, m_crBack);
    {
        BitmapDC strip(mem, m_hStrip);
        const int saved = mem.SaveDC();
        const int m = m_layout.margin;
        // Rows are clipped to the inner area, so one that fits only in part does not run into the
        // bottom margin.
        mem.IntersectClipRect(m, m, m + m_layout.innerWidth, m + m_layout.innerHeight);
        mem.SetBkMode(TRANSPARENT);
        for (int index = m_layout.firstVisible; index < GetCount(); ++index) {
            // The loop ends at the first row that starts below the area, so a partly visible last
            // row is still drawn.
            if (m_layout.ItemTop(index) >= m + m_layout.innerHeight) break;
            DrawItem(mem, m_hStrip ? strip.dc() : nullptr, index);
        }
        mem.RestoreDC(saved);
    }
    target.BitBlt(0, 0, width, height, mem, 0, 0, SRCCOPY);
    if (oldPalette) ::SelectPalette(mem, oldPalette, FALSE);
    if (oldTargetPalette) ::SelectPalette(target, oldTargetPalette, FALSE);
}

void CViewListWnd::DrawItem(HDC dc, HDC strip, int index)
{
    const ViewListItem& item = *m_items[static_cast<size_t>(index)];
    const RECT row = m_layout.ItemRect(index);
    const int ih = m_layout.itemHeight, gap = m_nTextGap;
    const bool selected = index == m_nSel;
    if (selected) {
        CSelectObject pen(dc, m_penFrame.GetSafeHandle());
        // A disabled item that is selected gets the frame without the fill.
        CSelectObject brush(dc, item.enabled ? m_brushSelection.GetSafeHandle() : ::GetStockObject(NULL_BRUSH));
        ::RoundRect(dc, row.left, row.top + 2, row.right, row.bottom - 2, 8, 8);
        if (m_bFocused) {
            RECT focus = {row.left + 3, row.top + 5, row.right - 3, row.bottom - 5};
            ::DrawFocusRect(dc, &focus);
        }
    }
    int textLeft = row.left + gap;
    if (strip && item.image >= 0 && item.image < m_nImageCount) {
        const int sx = ViewListImageColumn(item, selected) * m_nImageWidth, sy = item.image * m_nImageHeight;
        // The picture is centred in a square as wide as the row is high: with a row of 50 and an
        // image of 32 it starts 9 pixels in.
        TransparentBlit(dc, row.left + (ih - m_nImageWidth) / 2, row.top + (ih - m_nImageHeight) / 2, m_nImageWidth,
                        m_nImageHeight, strip, sx, sy);
        // Text moves right only when a picture was drawn; an image index outside the strip leaves
        // it at the row's left edge.
        textLeft = row.left + ih + gap;
    }
    // Two lines share the height left between the gaps. With a row of 50 and a gap of 4, half is
    // 21: the title spans 4 to 25 and the subtitle 26 to 47.
    const int half = (ih - 2 * gap) / 2;
    RECT title = {textLeft, row.top + gap, row.right - gap, row.top + gap + half};
    RECT subtitle = {textLeft, title.bottom + 1, row.right - gap, title.bottom + 1 + half};
    ::SetTextColor(dc, !item.enabled ? m_crTitleDisabled : selected ? m_crTitleSel : m_crTitle);
    {
        CSelectObject font(dc, m_fontTitle.GetSafeHandle());
        ::DrawTextA(dc, item.title, -1, &title, kTextFormat);
    }
    ::SetTextColor(dc, !item.enabled ? m_crSubtitleDisabled : selected ? m_crSubtitleSel : m_crSubtitle);
    {
        CSelectObject font(dc, m_fontSubtitle.GetSafeHandle());
        ::DrawTextA(dc, item.subtitle, -1, &subtitle, kTextFormat);
    }
    if (item.separator) {
        CSelectObject pen(dc, m_penSeparator.GetSafeHandle());
        ::MoveToEx(dc, textLeft, row.bottom - 1, nullptr);
        ::LineTo(dc, row.right - 8, row.bottom - 1);
    }
}

// --- input -------------------------------------------------------------------------------------

void CViewListWnd::OnKey(UINT vk)
{
    const int target = m_layout.KeyTarget(vk, m_nSel);
    // At either end of the list the target equals the selection, so a repeated key sends the
    // parent no further message.
    if (target < 0 || target == m_nSel) return;
    Select(target, true);
}

BOOL CViewListWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !m_hWnd) return FALSE;
    // Keys meant for the scroll bar count as well, so the list can still be steered when the bar
    // has the focus.
    if (msg->hwnd != m_hWnd && msg->hwnd != m_bar.m_hWnd) return FALSE;
    switch (msg->wParam) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        OnKey(static_cast<UINT>(msg->wParam));
        // TRUE stops the message from being dispatched, so the key is not handled a second time.
        return TRUE;
    }
    return FALSE;
}

LRESULT CViewListWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Mouse coordinates are signed 16-bit values and can be negative, hence the casts through
    // short. Only the mouse button and move cases use the point.
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_CREATE:
        if (CWnd::WindowProc(msg, wParam, lParam) == -1) return -1;
        // The bar starts with an empty rectangle; Relayout gives it its place once it is needed.
        if (!m_bar.Create(SSB_VERTICAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, this, kBarId, m_pAspect)) return -1;
        m_bar.ShowWindow(SW_HIDE);
        Relayout(false);
        return 0;
    case WM_SIZE:
        // A smaller window could push the selected item below the page, so the view follows it
        // here, unlike after an insert.
        Relayout(true);
        return 0;
    case WM_NCCALCSIZE:
        if (m_bBorder) {
            // The rectangle to shrink depends on wParam. Taking one pixel off each side makes the
            // room in which WM_NCPAINT draws the border.
            RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
            ::InflateRect(rc, -1, -1);
        }
        break;
    case WM_NCPAINT:
        if (m_bBorder) {
            CWindowDC dc(m_hWnd);
            RECT wr;
            GetWindowRect(&wr);
            CSelectObject pen(dc, m_penBorder.GetSafeHandle());
            // A hollow brush keeps the rectangle from painting over the client area and the bar.
            CSelectObject brush(dc, ::GetStockObject(NULL_BRUSH));
            dc.Rectangle(0, 0, wr.right - wr.left, wr.bottom - wr.top);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids flicker, since Redraw fills its whole area
        // itself.
        return TRUE;
    case WM_PAINT: {
        CPaintDC paint(m_hWnd);
        Redraw(&paint);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_bFocused = msg == WM_SETFOCUS;
        // The focus rectangle inside the selected row has to appear or vanish.
        Invalidate(FALSE);
        break;
    case WM_LBUTTONDOWN: {
        SetFocus();
        m_bButtonDown = TRUE;
        Default();
        const int hit = m_layout.HitTest(pt);
        // A press outside the rows' area hits -1, which clears the selection and tells the parent
        // so. Pressing the selected item again sends no selection message.
        if (hit != m_nSel) Select(hit, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        // A press that moves drags the selection along, without messages.
        if (m_bButtonDown && (wParam & MK_LBUTTON)) {
            const int hit = m_layout.HitTest(pt);
            if (hit != m_nSel) Select(hit, false);
        }
        break;
    case WM_LBUTTONUP: {
        m_bButtonDown = FALSE;
        Default();
        // The click is reported on release, and only if the pointer is still over the selected
        // item. Disabled items are reported as well.
        if (m_layout.HitTest(pt) == m_nSel) Notify(WM_LISTITEMCLICK, m_nSel);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        Default();
        const ViewListItem* item = GetItem(m_nSel);
        // Unlike a single click, a double click on a disabled item is not passed on.
        if (item && item->enabled) Notify(WM_LISTITEMDBLCLK, m_nSel);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // A message moves the list by one item whatever the size of the delta; only its sign
        // counts.
        if (m_layout.barShown) ScrollTo(m_layout.WheelTarget(static_cast<short>(HIWORD(wParam))));
        return 0;
    case WM_SKINVSCROLL:
        // The bar only asks for a move. The list works out the target, clamps it and sets the
        // bar's position in ScrollTo.
        ScrollTo(m_layout.ScrollTarget(SkinScrollCode(wParam), SkinScrollPos(wParam)));
        return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
