/*
 * Draws a column header whose first columns stay frozen while the rest scroll under them, and
 * turns the mouse into hover, resizing and clicks. The free functions compute on plain lists of
 * widths without a window; drawing and hit testing both take their positions from
 * HeaderPlaceColumns, so what is seen and what is grabbed agree. The control owns its columns, and
 * the hot, pressed and sort pointers lead into that list. Relayout must follow a change of columns
 * or of the frozen count, because drawing and dragging read the cached frozen width. The parent
 * hears of resizes and clicks through WM_NOTIFY.
 */
#include "SkinHeaderCtrl.h"
#include <algorithm>
#include <climits>
#include <cstring>

namespace {
const char kHeaderClass[] = "KeyloomSkinHeader";
const int kZoneReach = 8;      // a resize zone reaches this far either side of a column's edge
const int kNarrow = 16;        // columns narrower than this get a one-sided zone
const int kCaptionInset = 8;
}

// --- geometry ------------------------------------------------------------------------------------

int HeaderFrozenWidth(const std::vector<HeaderSlot>& slots, int frozenCount)
{
    int width = 0;
    // The second bound lets frozenCount exceed the number of columns; then all visible widths are
    // added.
    for (int i = 0; i < frozenCount && i < static_cast<int>(slots.size()); ++i)
        if (slots[i].visible && slots[i].width > 0) width += slots[i].width;
    return width;
}

int HeaderTotalWidth(const std::vector<HeaderSlot>& slots)
{
    int width = 0;
    for (const HeaderSlot& s : slots)
        if (s.visible && s.width > 0) width += s.width;
    return width;
}

// The offset, zero or negative, is added once, at the first scrolling column. With widths 100, 80
// and 60, one frozen column and offset -90, the spans are 0..100, 10..90 and 90..150: the second
// is hidden under the frozen one, the third shows from 100 on. Hidden columns get an empty span,
// so indices match those of slots.
std::vector<HeaderSpan> HeaderPlaceColumns(const std::vector<HeaderSlot>& slots, int frozenCount, int offset)
{
    std::vector<HeaderSpan> spans(slots.size());
    const int frozenWidth = HeaderFrozenWidth(slots, frozenCount);
    int x = 0;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        if (i == frozenCount) x += offset;
        const bool frozen = i < frozenCount;
        const int w = slots[i].visible ? std::max(0, slots[i].width) : 0;
        HeaderSpan& s = spans[i];
        s.left = x;
        s.right = x + w;
        s.frozen = frozen;
        // A scrolling column that ends under the frozen ones is not seen.
        s.shown = w > 0 && (frozen || s.right > frozenWidth);
        x += w;
    }
    return spans;
}

namespace {
// The width of the next column that shows after index i, as the user sees it; -1 for none.
int NextShownWidth(const std::vector<HeaderSlot>& slots, const std::vector<HeaderSpan>& spans, int i, int frozenCount,
                   int frozenWidth)
{
    for (int j = i + 1; j < static_cast<int>(slots.size()); ++j) {
        const HeaderSpan& s = spans[j];
        // A visible column of width 0 counts: it is the narrowest neighbour of all.
        if (!slots[j].visible) continue;
        if (j >= frozenCount) {
            // The scrolling part: counted until its edge is past the frozen ones.
            if (s.right < frozenWidth) continue;
            // Only the part right of the frozen columns counts: a span 90..150 behind a frozen
            // width of 100 gives 50.
            return i == frozenCount - 1 ? s.right - frozenWidth : s.right - std::max(s.left, frozenWidth);
        }
        return s.right - s.left;
    }
    return -1;
}
}  // namespace

// Walks the columns from left to right; each owns a resize zone around its right edge and a body
// that begins where the previous one ended. The zone is tested before the body. With two scrolling
// columns of 100 and 80 and no offset, x = 50 gives the body of column 0, x = 92..107 its zone, x
// = 108 the body of column 1, and x = 188 no column.
HeaderHit HeaderHitTest(const std::vector<HeaderSlot>& slots, int frozenCount, int offset, int x)
{
    const std::vector<HeaderSpan> spans = HeaderPlaceColumns(slots, frozenCount, offset);
    const int frozenWidth = HeaderFrozenWidth(slots, frozenCount);
    int spanStart = INT_MIN;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const HeaderSpan& s = spans[i];
        // Hidden columns take no part; a visible one of width 0 keeps a zone past its edge, so
        // that it can be pulled open.
        if (!slots[i].visible) continue;
        const int w = std::max(0, slots[i].width);
        const bool frozen = i < frozenCount;
        // The test is strict: a column whose edge lies exactly on the frozen edge stays in play,
        // so it can be pulled out again.
        if (!frozen && s.right < frozenWidth) continue;   // wholly under the frozen columns
        const int r = s.right;
        if (r < 0) continue;
        int spanEnd = r + kZoneReach;
        int zoneStart = r - kZoneReach, zoneEnd = r + kZoneReach;
        // A zone reaching left would take half or more of a narrow column and leave little to
        // click. A frozen column 12 wide therefore starts its zone at the edge; a scrolling one is
        // judged by the part that shows.
        if (frozen && w < kNarrow) zoneStart = r;
        if (!frozen && r - frozenWidth < kNarrow) zoneStart = r;
        // Kind 2 marks a column with nothing left to see; WM_SETCURSOR chooses a different cursor
        // for it.
        const int kind = ((!frozen && r == frozenWidth) || w == 0) ? 2 : 1;
        const int next = NextShownWidth(slots, spans, i, frozenCount, frozenWidth);
        // With the edge at 100 and a neighbour 10 wide, the usual zone would run to 107 and cover
        // most of that neighbour. A result of -1, no neighbour, leaves the zone whole.
        if (next >= 0 && next < kNarrow) {
            // The narrow neighbour keeps the rest. Behind the last frozen column the edge itself
            // belongs to the scrolling column that starts there, so it can be pulled out again.
            zoneEnd = i == frozenCount - 1 ? r : r + 1;
            spanEnd = r;
        }
        if (x >= zoneStart && x < zoneEnd) return HeaderHit{i, kind};
        if (x >= spanStart && x < spanEnd) return HeaderHit{i, 0};
        spanStart = spanEnd;
    }
    return HeaderHit{-1, 0};
}

// The later rules win: the maximum over the minimum, and the frozen edge over both. A maximum of 0
// or less means no limit. A scrolling column at 60 behind a frozen width of 100, dragged to 20,
// gets 40, so its right edge stops at the frozen edge instead of vanishing under it.
int HeaderResizeWidth(int startWidth, int moved, int minWidth, int maxWidth, bool scrolling, int columnLeft,
                      int frozenWidth)
{
    int width = startWidth + moved;
    if (width < minWidth) width = minWidth;
    if (maxWidth > 0 && width > maxWidth) width = maxWidth;
    if (scrolling && columnLeft + width < frozenWidth) width = frozenWidth - columnLeft;
    return std::max(0, width);
}

// Tells how far the scrolling part must move right to uncover the next hidden piece. With a frozen
// width of 100 and scrolling columns of 80 and 60, offset -90 leaves the second one at 90, so 10
// is returned. At offset -80 it starts exactly at 100, so the answer is 80, the full width of the
// column before it.
int HeaderRevealWidth(const std::vector<HeaderSlot>& slots, int frozenCount, int offset)
{
    if (offset == 0) return 0;
    const std::vector<HeaderSpan> spans = HeaderPlaceColumns(slots, frozenCount, offset);
    const int frozenWidth = HeaderFrozenWidth(slots, frozenCount);
    int previousWidth = -1;   // the scrolling column before the one looked at
    for (int i = std::max(0, frozenCount); i < static_cast<int>(slots.size()); ++i) {
        const int w = slots[i].visible ? slots[i].width : 0;
        if (w <= 0) continue;
        const HeaderSpan& s = spans[i];
        if (s.right > frozenWidth) {
            if (s.left < frozenWidth) return frozenWidth - s.left;
            return previousWidth > 0 ? previousWidth : 0;
        }
        previousWidth = w;
    }
    return 0;
}

// The sort mark takes 2 * markSize - 1 pixels plus an inset from the caption's room. For left 0,
// width 100 and markSize 5 the area is 8..75; a right-aligned text of 40 starts at 35 and the mark
// at 83, which ends 8 pixels before the column's edge. The mark is placed from the text, so it
// also moves when the column is pressed.
HeaderCaptionPlace HeaderPlaceCaption(int left, int width, int height, int textWidth, int textHeight, int alignment,
                                      bool sortColumn, bool pressed, int markSize)
{
    const int areaLeft = left + kCaptionInset;
    const int areaRight = left + width - kCaptionInset - (sortColumn ? 2 * markSize - 1 + kCaptionInset : 0);
    const int room = std::max(0, areaRight - areaLeft);
    const int w = std::max(0, std::min(textWidth, room));
    int x = areaLeft;
    if (alignment == 1) x = areaLeft + (room - w) / 2;
    else if (alignment == 2) x = areaLeft + room - w;
    int y = (height - textHeight) / 2;
    if (pressed) {
        x += 2;
        y += 2;
    }
    HeaderCaptionPlace place;
    place.text = RECT{x, y, x + w, y + textHeight};
    place.markX = std::max(static_cast<int>(place.text.right) + kCaptionInset, left + kCaptionInset);
    if (w == 0) place.markX = left + kCaptionInset;
    return place;
}

// --- the control ---------------------------------------------------------------------------------

CSkinHeaderCtrl::CSkinHeaderCtrl()
{
    m_penHighlight.CreatePen(PS_SOLID, 1, 0xFFFFFF);
    m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    m_crFace = m_crSecondFace = ::GetSysColor(COLOR_BTNFACE);
    m_hArrowCursor = ::LoadCursor(nullptr, IDC_ARROW);
    m_font.CreatePointFont(90, "", FALSE);
}

CSkinHeaderCtrl::~CSkinHeaderCtrl()
{
    // The window goes first, so no message it still receives can meet a deleted column.
    if (IsWindow()) DestroyWindow();
    RemoveAllColumns();
}

BOOL CSkinHeaderCtrl::Create(const RECT& rect, CWnd* parent, UINT id)
{
    if (!RegisterWindowClass(kHeaderClass, 0)) return FALSE;
    return CreateEx(0, kHeaderClass, "", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

// A snapshot in list order, hidden columns included, so an index from the geometry functions also
// fits ColumnAt.
std::vector<HeaderSlot> CSkinHeaderCtrl::Slots() const
{
    std::vector<HeaderSlot> slots;
    slots.reserve(m_columns.size());
    for (const HeaderColumn* c : m_columns) slots.push_back(HeaderSlot{c->width, c->visible != FALSE});
    return slots;
}

HeaderColumn* CSkinHeaderCtrl::AddColumn(const char* text, int id, int width, int alignment, BOOL visible, int image,
                                         BOOL atTail, int minWidth, int maxWidth, BOOL relayout)
{
    HeaderColumn* column = new (std::nothrow) HeaderColumn{};
    if (!column) return nullptr;
    column->id = id;
    column->alignment = alignment;
    // The struct starts zeroed and the last byte is left alone, so a longer text is cut but stays
    // terminated.
    if (text) strncpy(column->text, text, sizeof column->text - 1);
    column->minWidth = minWidth;
    column->maxWidth = maxWidth;
    column->width = std::max(0, width);
    column->image = image;
    column->visible = visible;
    // The frozen count does not change here: a column put in front becomes frozen if there are
    // frozen ones, and the last of those starts to scroll.
    if (atTail) m_columns.push_back(column);
    else m_columns.push_front(column);
    if (relayout) {
        Relayout();
        if (IsWindow()) Invalidate(FALSE);
    }
    return column;
}

void CSkinHeaderCtrl::RemoveAllColumns()
{
    for (HeaderColumn* c : m_columns) delete c;
    m_columns.clear();
    // These point into the list just deleted and would dangle.
    m_pHotColumn = m_pPressedColumn = m_pSortColumn = nullptr;
    m_nHotIndex = -1;
    m_nSortDirection = 0;
    m_bDragging = FALSE;
    m_nResizeZone = m_nZone = 0;
    // With no columns this also brings the frozen count to 0, so SetFrozenColumns has to be called
    // again after a refill.
    Relayout();
}

HeaderColumn* CSkinHeaderCtrl::FindColumn(int id) const
{
    for (HeaderColumn* c : m_columns)
        if (c->id == id) return c;
    return nullptr;
}

HeaderColumn* CSkinHeaderCtrl::ColumnAt(int index) const
{
    if (index < 0) return nullptr;
    for (HeaderColumn* c : m_columns)
        if (index-- == 0) return c;
    return nullptr;
}

int CSkinHeaderCtrl::IndexOf(const HeaderColumn* column) const
{
    int i = 0;
    for (const HeaderColumn* c : m_columns) {
        if (c == column) return i;
        ++i;
    }
    return -1;
}

void CSkinHeaderCtrl::SetColors(COLORREF highlight, COLORREF shadow, COLORREF face, COLORREF secondFace)
{
    m_penHighlight.CreatePen(PS_SOLID, 1, highlight);
    m_penShadow.CreatePen(PS_SOLID, 1, shadow);
    m_crFace = face;
    m_crSecondFace = secondFace;
    if (IsWindow()) Invalidate(FALSE);
}

void CSkinHeaderCtrl::SetTextColors(COLORREF normal, COLORREF hot)
{
    m_crText = normal;
    m_crHotText = hot;
    if (IsWindow()) Invalidate(FALSE);
}

void CSkinHeaderCtrl::SetCursors(HCURSOR resize, HCURSOR hiddenResize)
{
    m_hResizeCursor = resize;
    m_hHiddenResizeCursor = hiddenResize;
}

// Without a window, or with an empty size, no buffer is left and Paint draws straight to the
// target. The bitmap is made from the window's DC, because one made from a fresh memory DC would
// be monochrome.
void CSkinHeaderCtrl::MakeBuffer(int width)
{
    m_buffer.DeleteObject();
    if (!IsWindow() || width <= 0 || m_nHeight <= 0) return;
    CClientDC dc(m_hWnd);
    m_buffer.CreateCompatibleBitmap(dc, width, m_nHeight);
}

void CSkinHeaderCtrl::SetHeight(int pixels, int width)
{
    m_nHeight = std::max(0, pixels);
    if (!IsWindow()) return;
    RECT rc;
    GetWindowRect(&rc);
    POINT at{rc.left, rc.top};
    if (HWND parent = ::GetParent(m_hWnd)) ::ScreenToClient(parent, &at);
    const int w = width >= 0 ? width : rc.right - rc.left;
    SetWindowPos(nullptr, at.x, at.y, w, m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_SIZE comes only when the size really changes, so the buffer is made here in any case.
    MakeBuffer(w);
    Invalidate(FALSE);
}

BOOL CSkinHeaderCtrl::SetSortColumn(int id, int direction, BOOL redraw)
{
    HeaderColumn* column = FindColumn(id);
    if (!column) return FALSE;
    m_pSortColumn = column;
    m_nSortDirection = direction ? 1 : 0;
    if (redraw && IsWindow() && IsWindowVisible()) Invalidate(FALSE);
    return TRUE;
}

void CSkinHeaderCtrl::SetScrollOffset(int offset, BOOL redraw)
{
    // A positive offset becomes 0: the scrolling part can't move away from the frozen columns.
    m_nScrollOffset = std::min(0, offset);
    if (redraw && IsWindow()) DrawNow();
}

void CSkinHeaderCtrl::SetFrozenColumns(int n, BOOL relayout)
{
    // The count is limited to the columns present, so they must be added before they can be
    // frozen.
    m_nFrozenCount = std::max(0, std::min(n, GetColumnCount()));
    if (relayout) {
        Relayout();
        if (IsWindow()) Invalidate(FALSE);
    }
}

int CSkinHeaderCtrl::CalcFrozenWidth()
{
    m_nFrozenWidth = HeaderFrozenWidth(Slots(), m_nFrozenCount);
    return m_nFrozenWidth;
}

void CSkinHeaderCtrl::Relayout()
{
    m_nFrozenCount = std::min(m_nFrozenCount, GetColumnCount());
    CalcFrozenWidth();
    m_nTotalWidth = HeaderTotalWidth(Slots());
}

void CSkinHeaderCtrl::GetSize(int* width, int* height) const
{
    if (width) {
        *width = 0;
        if (IsWindow()) {
            RECT rc;
            GetWindowRect(&rc);
            *width = rc.right - rc.left;
        }
    }
    if (height) *height = m_nHeight;
}

int CSkinHeaderCtrl::GetRevealWidth() const { return HeaderRevealWidth(Slots(), m_nFrozenCount, m_nScrollOffset); }

// --- drawing -------------------------------------------------------------------------------------

void CSkinHeaderCtrl::Draw(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    const int width = client.right, height = m_nHeight;
    CSelectObject font(dc, m_font.GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    CDC out;
    // The wrapper only borrows the caller's DC; it must be detached at the end, or its destructor
    // would delete it.
    out.Attach(dc);
    out.FillSolidRect(0, 0, width, height, m_crFace);
    {
        CSelectObject pen(dc, m_penHighlight.GetSafeHandle());
        out.MoveTo(0, 0);
        out.LineTo(width, 0);
    }
    {
        CSelectObject pen(dc, m_penShadow.GetSafeHandle());
        out.MoveTo(0, height - 1);
        out.LineTo(width, height - 1);
    }

    const std::vector<HeaderSlot> slots = Slots();
    const std::vector<HeaderSpan> spans = HeaderPlaceColumns(slots, m_nFrozenCount, m_nScrollOffset);
    const int saved = ::SaveDC(dc);
    int index = 0, end = 0;
    for (const HeaderColumn* c : m_columns) {
        const int i = index++;
        // From the first scrolling column on, the frozen area is cut out of the clip, so later
        // columns can't paint over it. RestoreDC lifts this again.
        if (i == m_nFrozenCount) ::ExcludeClipRect(dc, 0, 0, m_nFrozenWidth, height);
        const HeaderSpan& s = spans[i];
        if (!s.shown) continue;
        const int x = s.left, w = s.right - s.left;
        end = s.right;
        const bool pressed = c == m_pPressedColumn;
        {
            CSelectObject pen(dc, (pressed ? m_penShadow : m_penHighlight).GetSafeHandle());
            out.MoveTo(x, height);
            out.LineTo(x, 0);
            out.LineTo(x + w - 1, 0);
        }
        {
            // These lines go on from the top right corner where the previous block stopped. A
            // pressed column swaps the two pens and so looks sunken.
            CSelectObject pen(dc, (pressed ? m_penHighlight : m_penShadow).GetSafeHandle());
            out.LineTo(x + w - 1, height - 1);
            out.LineTo(x - 1, height - 1);
        }
        ::SetTextColor(dc, pressed || c == m_pHotColumn ? m_crHotText : m_crText);
        const bool sort = c == m_pSortColumn;
        int markX = x + kCaptionInset;   // without a caption the mark starts at left + 8
        if (c->text[0]) {
            RECT measure{0, 0, 0, 0};
            ::DrawTextA(dc, c->text, -1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            const HeaderCaptionPlace place = HeaderPlaceCaption(x, w, height, measure.right, measure.bottom,
                                                                c->alignment, sort, pressed, m_nSortMarkSize);
            RECT text = place.text;
            ::DrawTextA(dc, c->text, -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_VCENTER);
            markX = place.markX;
        }
        if (sort && m_nSortMarkSize > 0) {
            CSelectObject pen(dc, m_penShadow.GetSafeHandle());
            const int centre = markX + m_nSortMarkSize - 1;
            const int top = (height - m_nSortMarkSize) / 2;
            // Row k is 2k + 1 pixels wide, the + 1 because LineTo leaves out its end point. Size 5
            // gives rows of 1, 3, 5, 7 and 9, with the widest starting at markX. Direction 0 puts
            // the single pixel on top, direction 1 at the bottom.
            for (int k = 0; k < m_nSortMarkSize; ++k) {
                const int y = m_nSortDirection == 0 ? top + k : top + m_nSortMarkSize - 1 - k;
                out.MoveTo(centre - k, y);
                out.LineTo(centre + k + 1, y);
            }
        }
        if (x > width) break;
    }
    ::RestoreDC(dc, saved);
    if (end > 0 && end < width) {
        CSelectObject pen(dc, m_penHighlight.GetSafeHandle());
        out.MoveTo(end, 1);
        out.LineTo(end, height - 1);
    }
    out.Detach();
}

void CSkinHeaderCtrl::Paint(HDC dc, const RECT& area)
{
    RECT client;
    GetClientRect(&client);
    // The whole header is drawn into the buffer and only the asked area is copied, so half-drawn
    // states are not seen.
    if (m_buffer.GetSafeHandle()) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        CSelectObject sel(mem, m_buffer.GetSafeHandle());
        Draw(mem);
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, area.left, area.top,
                 SRCCOPY);
        return;
    }
    Draw(dc);
}

void CSkinHeaderCtrl::DrawNow()
{
    if (!IsWindow()) return;
    // Paints at once instead of waiting for WM_PAINT; validating afterwards drops a pending paint
    // that would repeat the work.
    CClientDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    Paint(dc, client);
    ::ValidateRect(m_hWnd, nullptr);
}

// --- mouse ---------------------------------------------------------------------------------------

void CSkinHeaderCtrl::Notify(UINT code, HeaderColumn* column)
{
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return;
    const int id = GetDlgCtrlID();
    HeaderNotify n{};
    n.hdr.hwndFrom = m_hWnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(id);
    n.hdr.code = code;
    n.column = column;
    const WPARAM w = id ? static_cast<WPARAM>(id) : reinterpret_cast<WPARAM>(m_hWnd);
    ::SendMessageA(parent, WM_NOTIFY, w, reinterpret_cast<LPARAM>(&n));
}

void CSkinHeaderCtrl::OnMouseMove(POINT pt)
{
    if (m_bDragging) {
        if (!m_nResizeZone) return;
        HeaderColumn* column = ColumnAt(m_nHotIndex);
        if (!column) return;
        const bool scrolling = m_nHotIndex >= m_nFrozenCount;
        // The width is counted from the press, not from the last move, so the edge meets the
        // cursor again after a limit. From 100 with a minimum of 40, a move of -80 gives 40, and
        // going back to -50 gives 50.
        const int width = HeaderResizeWidth(m_nStartWidth, pt.x - m_ptPress.x, column->minWidth, column->maxWidth,
                                            scrolling, m_nHotLeft, m_nFrozenWidth);
        if (width == column->width) return;
        column->width = width;
        m_nTotalWidth = m_nTotalAtPress + width - m_nStartWidth;
        Notify(HDN_COLUMNRESIZE, column);
        // The notification is sent synchronously, and the parent may have destroyed the window
        // during it.
        if (!IsWindow()) return;
        CalcFrozenWidth();
        DrawNow();
        return;
    }
    const HeaderHit hit = HeaderHitTest(Slots(), m_nFrozenCount, m_nScrollOffset, pt.x);
    HeaderColumn* hot = pt.y >= 0 && pt.y < m_nHeight ? ColumnAt(hit.column) : nullptr;
    m_nZone = hot ? hit.zone : 0;
    if (hot) {
        m_nHotIndex = hit.column;
        m_nHotLeft = HeaderPlaceColumns(Slots(), m_nFrozenCount, m_nScrollOffset)[hit.column].left;
    } else {
        m_nHotIndex = -1;
    }
    if (hot != m_pHotColumn) {
        m_pHotColumn = hot;
        Invalidate(FALSE);
    }
}

void CSkinHeaderCtrl::OnLButtonDown(POINT pt)
{
    // Brings the hot column, its left edge and the zone up to the press point, which may differ
    // from the last move.
    OnMouseMove(pt);
    if (!m_pHotColumn) return;
    m_ptPress = pt;
    m_bDragging = TRUE;
    m_nResizeZone = m_nZone;
    if (m_nZone) {
        m_nStartWidth = m_pHotColumn->width;
        m_nTotalAtPress = m_nTotalWidth;
    } else {
        m_pPressedColumn = m_pHotColumn;
        Invalidate(FALSE);
    }
    ::SetCapture(m_hWnd);
}

void CSkinHeaderCtrl::OnLButtonUp(POINT pt)
{
    // The state is copied and cleared before the capture is released, since ReleaseCapture sends
    // WM_CAPTURECHANGED back into WindowProc. A click needs the release on the very pixel of the
    // press.
    const BOOL dragging = m_bDragging;
    HeaderColumn* pressed = m_pPressedColumn;
    m_bDragging = FALSE;
    m_nResizeZone = 0;
    m_pPressedColumn = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!dragging) return;
    Invalidate(FALSE);
    // The parent may remove the columns or the header itself: nothing is touched after this.
    if (pressed && pt.x == m_ptPress.x && pt.y == m_ptPress.y) Notify(NM_CLICK, pressed);
}

void CSkinHeaderCtrl::ClearStates(bool releaseCapture)
{
    m_pHotColumn = m_pPressedColumn = nullptr;
    m_nHotIndex = -1;
    m_bDragging = FALSE;
    m_nResizeZone = m_nZone = 0;
    if (releaseCapture && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    Invalidate(FALSE);
}

LRESULT CSkinHeaderCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The casts keep the sign: during a captured drag a point left of the header arrives as 0xFFF6
    // and must become -10.
    const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_CREATE: {
        RECT rc;
        GetClientRect(&rc);
        MakeBuffer(rc.right);
        SetTimer(IDT_HEADER_HOVER, 200);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(IDT_HEADER_HOVER);
        m_pHotColumn = m_pPressedColumn = nullptr;
        m_bDragging = FALSE;
        break;
    case WM_SIZE:
        MakeBuffer(static_cast<short>(LOWORD(lParam)));
        Invalidate(FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC paint(m_hWnd);
        Paint(paint, paint.m_ps.rcPaint);
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        return 0;
    case WM_SETCURSOR: {
        if (reinterpret_cast<HWND>(wParam) != m_hWnd || LOWORD(lParam) != HTCLIENT) break;
        int zone = m_bDragging ? m_nResizeZone : m_nZone;
        // WM_SETCURSOR comes before the mouse move it belongs to, so the stored zone may be stale
        // and the cursor is tested afresh. During a drag the zone from the press holds, wherever
        // the cursor goes.
        if (!m_bDragging) {
            POINT cursor;
            ::GetCursorPos(&cursor);
            ::ScreenToClient(m_hWnd, &cursor);
            const HeaderHit hit = HeaderHitTest(Slots(), m_nFrozenCount, m_nScrollOffset, cursor.x);
            zone = hit.column >= 0 ? hit.zone : 0;
        }
        HCURSOR cursor = m_hArrowCursor;
        if (zone == 1 && m_hResizeCursor) cursor = m_hResizeCursor;
        else if (zone == 2 && m_hResizeCursor) cursor = m_hHiddenResizeCursor ? m_hHiddenResizeCursor : m_hResizeCursor;
        ::SetCursor(cursor);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(pt);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(pt);
        return 0;
    case WM_RBUTTONDOWN:
        m_ptRightPress = pt;
        return 0;
    case WM_RBUTTONUP:
        if (pt.x == m_ptRightPress.x && pt.y == m_ptRightPress.y) Notify(NM_RCLICK, m_pHotColumn);
        return 0;
    case WM_TIMER:
        // No mouse move arrives once the cursor has left, so the hot column is cleared by polling.
        // A drag keeps its column.
        if (wParam == IDT_HEADER_HOVER && m_pHotColumn && !m_bDragging) {
            POINT cursor;
            RECT rc;
            ::GetCursorPos(&cursor);
            GetWindowRect(&rc);
            if (!::PtInRect(&rc, cursor)) {
                m_pHotColumn = nullptr;
                m_nHotIndex = -1;
                m_nZone = 0;
                Invalidate(FALSE);
            }
        }
        return 0;
    case WM_KILLFOCUS:
        ClearStates(true);
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (our own release passes NULL).
        if (lParam && reinterpret_cast<HWND>(lParam) != m_hWnd) ClearStates(false);
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
