/*
 * Draws fixed-size records, read straight from the caller's memory, as a scrolling grid under a
 * header child, with two skinned scroll bars as further children. SetColumns and SetRecords store
 * their data and call Relayout, which settles the bars, the top row and the number of rows that
 * fit, then rebuilds the cached list of visible columns. DrawContent works from that state,
 * through an off-screen bitmap when there is one. Input changes the top row, the selection or the
 * header offset and redraws at once with DrawRows, so the layout must be current by then.
 */
#include "RecordGrid.h"
#include <algorithm>
#include <cstring>
#include <new>

namespace {
const char kGridClass[] = "KeyloomRecordGrid";
const char kSimSun[] = "\xCB\xCE\xCC\xE5";   // SimSun in the Chinese code page
const int kDefaultRowHeight = 25;
}

CRecordGrid::CRecordGrid(CControlAspect* aspect) : m_pAspect(aspect)
{
    m_penBorder.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
    m_crSelectedText = ::GetSysColor(COLOR_CAPTIONTEXT);
    m_crBack = ::GetSysColor(COLOR_WINDOW);
    m_crSelection = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crInactiveSelection = ::GetSysColor(COLOR_APPWORKSPACE);
    m_penGrid.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    m_font.CreatePointFont(90, kSimSun, FALSE);
}

CRecordGrid::~CRecordGrid()
{
    // The window goes while this class's overrides and members still exist; after this body,
    // messages would reach only the base class.
    if (IsWindow()) DestroyWindow();
}

BOOL CRecordGrid::Create(DWORD flags, const RECT& rect, CWnd* parent, UINT id, void* param)
{
    if (!RegisterWindowClass(kGridClass, CS_DBLCLKS)) return FALSE;
    // Stored before CreateEx because WM_NCCALCSIZE arrives during creation and reads the flags.
    m_dwFlags = flags;
    DWORD exStyle = 0;
    if (flags & GRID_STATICEDGE) exStyle = WS_EX_STATICEDGE;
    else if (flags & GRID_CLIENTEDGE) exStyle = WS_EX_CLIENTEDGE;
    // WS_BORDER is not passed on: the grid reserves and draws that pixel itself in WM_NCCALCSIZE
    // and WM_NCPAINT. WS_CLIPCHILDREN keeps DrawRows, which copies the whole client area, off the
    // header and the bars.
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | (flags & WS_VISIBLE);
    return CreateEx(exStyle, kGridClass, "", style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

void CRecordGrid::SetSkin(CControlAspect* aspect)
{
    m_pAspect = aspect;
    if (m_hScroll.IsWindow()) m_hScroll.SetSkin(aspect);
    if (m_vScroll.IsWindow()) m_vScroll.SetSkin(aspect);
    Relayout();
    if (IsWindow()) Invalidate(FALSE);
}

// --- columns and records -------------------------------------------------------------------------

BOOL CRecordGrid::SetColumns(const GridColumn* columns, int count)
{
    // A count of 0 may come with a null pointer and leaves the grid without columns.
    if (count < 0 || (count != 0 && !columns)) return FALSE;
    // The work is done on a copy, so running out of memory here leaves the old columns in place.
    std::vector<GridColumn> copy;
    try {
        copy.assign(columns, columns + count);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The record size becomes the sum of the positive field sizes, so sizes 4, 8 and 0 give 12.
    // This replaces an earlier SetRecordSize value; records with padding or extra fields need
    // SetRecordSize after this call.
    int recordSize = 0;
    for (GridColumn& c : copy) {
        char format[64];
        GridEffectiveFormat(c, format);
        memcpy(c.format, format, sizeof c.format);
        if (c.textFlags == 0) c.textFlags = GridDefaultTextFlags(c.type);
        if (c.size > 0) recordSize += c.size;
    }
    m_columns.swap(copy);
    m_header.RemoveAllColumns();
    for (int i = 0; i < count; ++i) {
        const GridColumn& c = m_columns[static_cast<size_t>(i)];
        char title[sizeof c.title + 1];
        memcpy(title, c.title, sizeof c.title);   // a title may fill its field without a terminator
        title[sizeof c.title] = '\0';
        CutToCharacters(title, static_cast<int>(strlen(title)));
        if (!m_header.AddColumn(title, i, c.width, c.alignment, TRUE, -1, TRUE, 0, 0, i == count - 1)) return FALSE;
    }
    m_nRecordSize = recordSize;
    // Fewer columns than were frozen lowers the frozen count: 3 frozen with 2 new columns becomes
    // 2.
    m_nFrozen = std::min(m_nFrozen, count);
    m_header.SetFrozenColumns(m_nFrozen, TRUE);
    if (IsWindow()) {
        Relayout();
        Invalidate(FALSE);
    }
    return TRUE;
}

void CRecordGrid::SetRecordSize(int bytes)
{
    // A size of 0 leaves the rows blank, since DrawContent and GetCellText both need a positive
    // record size.
    m_nRecordSize = std::max(0, bytes);
    if (IsWindow()) Invalidate(FALSE);
}

void CRecordGrid::SetRecords(const void* records, int count, BOOL redraw)
{
    // Only the pointer is kept. The caller owns the records and must keep them valid until the
    // next SetRecords, because painting reads them each time.
    m_pRecords = static_cast<const BYTE*>(records);
    m_nCount = std::max(0, count);
    if (m_nCount == 0) {
        m_nTop = m_nSelection = 0;
    } else {
        // A shorter list pulls both positions back to its last row: with top 40, selection 45 and
        // 30 new records, both become 29. Relayout then takes this top row as the bar position to
        // start from.
        if (m_nTop >= m_nCount) m_nTop = m_nCount - 1;
        if (m_nSelection >= m_nCount) m_nSelection = m_nCount - 1;
    }
    Relayout();
    if (redraw && IsWindow()) Invalidate(FALSE);
}

void CRecordGrid::SetRowHeight(int pixels)
{
    // Zero or less falls back to the default, so the height set here can be used as a divisor when
    // a click is turned into a row.
    m_nRowHeight = pixels > 0 ? pixels : kDefaultRowHeight;
    Relayout();
    if (IsWindow() && IsWindowVisible()) Invalidate(FALSE);
}

void CRecordGrid::SetFrozenColumns(int n)
{
    m_nFrozen = std::max(0, std::min(n, m_header.GetColumnCount()));
    m_header.SetFrozenColumns(m_nFrozen, TRUE);
    Relayout();
    if (IsWindow()) Invalidate(FALSE);
}

void CRecordGrid::SetBorderColor(COLORREF colour)
{
    m_penBorder.CreatePen(PS_SOLID, 1, colour);
    // The border lies outside the client area, which Invalidate does not reach. SWP_FRAMECHANGED
    // makes Windows recalculate and repaint the frame.
    if (IsWindow())
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CRecordGrid::SetHeaderCursors(HCURSOR resize, HCURSOR hiddenResize) { m_header.SetCursors(resize, hiddenResize); }

// A row out of range selects the last record and answers FALSE: with 10 records, row 12 selects 9.
// An empty grid selects 0. Nothing is scrolled or drawn here; EnsureSelectionVisible does that.
BOOL CRecordGrid::SetSelection(int row)
{
    if (row >= 0 && row < m_nCount) {
        m_nSelection = row;
        return TRUE;
    }
    m_nSelection = std::max(0, m_nCount - 1);
    return FALSE;
}

void CRecordGrid::EnsureSelectionVisible(BOOL redraw)
{
    // Uses the row count that Relayout stored, so a size change needs Relayout first.
    m_nTop = GridTopShowing(m_nSelection, m_nTop, m_nCount, m_nVisibleRows);
    if (m_bShowV && m_vScroll.IsWindow()) m_vScroll.SetScrollPos(m_nTop);
    if (redraw) DrawRows();
}

BOOL CRecordGrid::SetColumnFormat(int column, const char* format, BOOL redraw)
{
    if (column < 0 || column >= GetColumnCount() || !format) return FALSE;
    GridColumn& c = m_columns[static_cast<size_t>(column)];
    // An empty format skips the type check. A refused format leaves the column's old one in place.
    if (format[0] && !GridFormatFits(c.type, format)) return FALSE;
    lstrcpynA(c.format, format, sizeof c.format);
    if (redraw && IsWindow()) Invalidate(FALSE);
    return TRUE;
}

void CRecordGrid::GetCellText(int row, int column, char* text) const
{
    // The caller's buffer must hold GRID_CELL_CHARS + 1 bytes, as the one in DrawContent does. It
    // comes back empty when the row, the column or the records are missing.
    text[0] = '\0';
    if (row < 0 || row >= m_nCount || column < 0 || column >= GetColumnCount() || !m_pRecords || m_nRecordSize <= 0)
        return;
    // The row is widened to size_t before multiplying, because row 3,000,000 with records of 1,000
    // bytes would overflow an int.
    FormatGridCell(m_columns[static_cast<size_t>(column)], m_pRecords + static_cast<size_t>(row) * m_nRecordSize,
                   m_nRecordSize, text);
}

// --- layout --------------------------------------------------------------------------------------

void CRecordGrid::Relayout()
{
    // Setters may run before the window exists; they just store their values then, and WM_CREATE
    // calls this again once the three children are there.
    if (!IsWindow() || !m_header.IsWindow() || !m_hScroll.IsWindow() || !m_vScroll.IsWindow()) return;
    RECT client;
    GetClientRect(&client);
    GridBarsIn in{};
    in.clientWidth = client.right;
    in.clientHeight = client.bottom;
    in.headerHeight = m_nHeaderHeight;
    in.rowHeight = m_nRowHeight;
    in.count = m_nCount;
    in.totalWidth = m_header.GetTotalWidth();
    in.frozenWidth = m_header.CalcFrozenWidth();
    in.vThickness = m_vScroll.GetThickness();
    in.hThickness = m_hScroll.GetThickness();
    in.vPos = m_nTop;
    // The header offset is zero or negative while the bar position counts up from zero: an offset
    // of -120 is position 120.
    in.hPos = -m_header.GetScrollOffset();
    const GridBars b = GridLayoutBars(in);
    m_bShowV = b.showV;
    m_bShowH = b.showH;
    m_nVisibleRows = b.rowsFit;
    m_nAvailableWidth = b.availableWidth;

    if (b.showV) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, b.vMax, static_cast<UINT>(b.vPage), b.vPos, 0};
        m_vScroll.SetScrollInfo(&si, FALSE);
        // The layout may have corrected the position, so the top row is taken back from it to keep
        // the rows and the bar in step.
        m_nTop = b.vPos;
    } else {
        m_nTop = 0;
    }
    if (b.showH) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, b.hMax, static_cast<UINT>(b.hPage), b.hPos, 0};
        m_hScroll.SetScrollInfo(&si, FALSE);
        m_header.SetScrollOffset(-b.hPos, FALSE);
    } else {
        m_header.SetScrollOffset(0, FALSE);
    }
    // Each bar stops short of the other. With a client of 400 x 300 and both bars 16 thick, the
    // horizontal one is 384 wide at y 284, and the vertical one is 284 high at x 384. The header
    // narrows to 384 as well.
    const int vT = b.showV ? m_vScroll.GetThickness() : 0, hT = b.showH ? m_hScroll.GetThickness() : 0;
    if (b.showH) m_hScroll.MoveBar(0, client.bottom - hT, client.right - vT, hT);
    if (b.showV) m_vScroll.MoveBar(client.right - vT, 0, vT, client.bottom - hT);
    m_hScroll.ShowWindow(b.showH ? SW_SHOWNA : SW_HIDE);
    m_vScroll.ShowWindow(b.showV ? SW_SHOWNA : SW_HIDE);
    m_header.MoveWindow(0, 0, std::max(0, static_cast<int>(client.right) - vT), m_nHeaderHeight, TRUE);
    // Comes last because it depends on the header offset and the available width set above.
    RebuildVisibleColumns();
}

void CRecordGrid::RebuildVisibleColumns()
{
    // DrawContent goes by this list alone, so it must be rebuilt after a change of column widths,
    // header offset or available width.
    m_visible = GridVisibleColumns(m_header.Slots(), m_header.GetFrozenCount(), m_header.GetScrollOffset(),
                                   m_nAvailableWidth);
}

void CRecordGrid::MakeBuffer()
{
    m_buffer.DeleteObject();
    RECT client;
    GetClientRect(&client);
    // An empty client area leaves no bitmap, and Paint then draws directly on the window.
    if (client.right <= 0 || client.bottom <= 0) return;
    CClientDC dc(m_hWnd);
    m_buffer.CreateCompatibleBitmap(dc, client.right, client.bottom);
}

RECT CRecordGrid::RowsArea() const
{
    RECT client;
    GetClientRect(&client);
    RECT rc{0, m_nHeaderHeight, client.right, client.bottom};
    if (m_bShowV) rc.right -= m_vScroll.GetThickness();
    if (m_bShowH) rc.bottom -= m_hScroll.GetThickness();
    // A window smaller than its header or bars gives an empty area instead of an inverted one.
    if (rc.right < 0) rc.right = 0;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

// --- drawing -------------------------------------------------------------------------------------

bool CRecordGrid::HasFocusWithin() const
{
    HWND focus = ::GetFocus();
    // Focus on a scroll bar counts as the grid's own, so the selection keeps its active colour
    // while a bar is in use.
    return focus && (focus == m_hWnd || focus == m_hScroll.m_hWnd || focus == m_vScroll.m_hWnd);
}

void CRecordGrid::DrawContent(HDC dc)
{
    CDC out;
    out.Attach(dc);
    RECT client;
    GetClientRect(&client);
    const RECT rows = RowsArea();
    // Neither bar covers the corner where they meet, so it is filled here.
    if (m_bShowV && m_bShowH) out.FillSolidRect(RECT{rows.right, rows.bottom, client.right, client.bottom}, m_crBack);
    if (m_nVisibleRows < 1) {
        out.Detach();
        return;
    }
    const HPALETTE oldPalette = m_pAspect ? m_pAspect->SelectAspectPalette(dc) : nullptr;
    out.FillSolidRect(rows, m_crBack);
    // The clip cuts off the partly visible last row and the first pixel line of the top row, which
    // starts one pixel above the header's lower edge.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rows.left, rows.top, rows.right, rows.bottom);
    {
        CSelectObject pen(dc, m_penGrid.GetSafeHandle());
        for (int k = 1; k <= m_nVisibleRows; ++k) {
            // With a header of 20 and rows of 25, the lines fall at 44, 69 and 94, each on the
            // first pixel of the next row.
            const int y = m_nHeaderHeight - 1 + k * m_nRowHeight;
            out.MoveTo(0, y);
            out.LineTo(rows.right, y);
        }
        for (const GridVisibleColumn& c : m_visible) {
            out.MoveTo(c.right - 1, m_nHeaderHeight);
            out.LineTo(c.right - 1, rows.bottom);
        }
    }
    if (m_pRecords && m_nRecordSize > 0 && m_nCount > 0) {
        CSelectObject font(dc, m_font.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        const bool focused = HasFocusWithin();
        const int frozenWidth = m_header.GetFrozenWidth();
        // Goes one past the rows that fit, to show a partly visible one: when 10 fit, up to 11 are
        // drawn.
        for (int k = 0; k <= m_nVisibleRows && m_nTop + k < m_nCount; ++k) {
            const int row = m_nTop + k;
            const int y = m_nHeaderHeight - 1 + k * m_nRowHeight;
            if (row == m_nSelection) {
                // This covers the column lines drawn earlier, so the selected row appears as one
                // unbroken band.
                out.FillSolidRect(RECT{0, y, rows.right, y + m_nRowHeight}, focused ? m_crSelection : m_crInactiveSelection);
                ::SetTextColor(dc, m_crSelectedText);
            } else {
                ::SetTextColor(dc, m_crText);
            }
            const BYTE* record = m_pRecords + static_cast<size_t>(row) * m_nRecordSize;
            for (const GridVisibleColumn& v : m_visible) {
                if (v.index < 0 || v.index >= GetColumnCount()) continue;
                const GridColumn& column = m_columns[static_cast<size_t>(v.index)];
                RECT cell{v.left, y, v.right - 1, y + m_nRowHeight};
                // Each cell has its own DC state, so the exclusion below does not carry over. With
                // a frozen width of 100, a scrolled cell starting at 60 paints only from 100 on.
                const int cellSaved = ::SaveDC(dc);
                // Scrolled columns never paint over the frozen ones.
                if (v.index >= m_nFrozen && v.left < frozenWidth) ::ExcludeClipRect(dc, 0, y, frozenWidth, y + m_nRowHeight);
                char text[GRID_CELL_CHARS + 1];
                FormatGridCell(column, record, m_nRecordSize, text);
                bool done = false;
                // The callback gets the formatted text and may change it. A nonzero answer means
                // it has drawn the cell; on 0 the text, as it now stands, is drawn below.
                if (column.callback) {
                    const int bytes = GridFieldBytes(column, m_nRecordSize);
                    // When GridFieldBytes answers with a negative number the callback receives a
                    // null field, so callbacks must be ready for that.
                    const BYTE* field = bytes >= 0 ? record + column.offset : nullptr;
                    const int callbackSaved = ::SaveDC(dc);
                    // A copy is passed, so a callback that changes the rectangle does not shift
                    // the default drawing.
                    RECT given = cell;
                    done = column.callback(dc, &given, field, column.size, column.type, text, row) != 0;
                    ::RestoreDC(dc, callbackSaved);
                    // The callback may have filled the whole buffer, so the end is set again
                    // before the text is used as a string.
                    text[GRID_CELL_CHARS] = '\0';
                    CutToCharacters(text, GRID_CELL_CHARS);
                }
                if (!done && text[0]) {
                    RECT rc{cell.left + 3, cell.top + 3, cell.right - 2, cell.bottom};
                    // Cell texts are data: an '&' in them is shown as it is.
                    ::DrawTextA(dc, text, -1, &rc, column.textFlags | DT_NOPREFIX);
                }
                ::RestoreDC(dc, cellSaved);
            }
        }
    }
    ::RestoreDC(dc, saved);
    // The state was saved with the aspect's palette selected, so the old palette can go back only
    // after that state is restored.
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
    out.Detach();
}

void CRecordGrid::Paint(HDC dc, const RECT& area)
{
    if (m_buffer.GetSafeHandle()) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        CSelectObject sel(mem, m_buffer.GetSafeHandle());
        // The whole content is drawn each time, but only the requested area is copied to the
        // window.
        DrawContent(mem);
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, area.left, area.top,
                 SRCCOPY);
        return;
    }
    DrawContent(dc);
}

void CRecordGrid::DrawRows()
{
    if (!IsWindow()) return;
    // Draws at once instead of waiting for WM_PAINT, so rows follow keys and thumb drags directly.
    CClientDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    Paint(dc, client);
}

// --- scrolling -----------------------------------------------------------------------------------

void CRecordGrid::VScroll(int code, int pos)
{
    if (!m_bShowV) return;
    int max = 0, min = 0, barPos = 0, page = 0;
    m_vScroll.GetScrollInfo(&max, &min, &barPos, &page);
    const int top = GridVScrollTop(code, barPos, max, page, pos);
    // A negative answer means there is nothing to scroll.
    if (top < 0) return;
    // While the thumb is dragged the bar is left alone; only the top row and the drawing follow.
    if (code != SB_THUMBTRACK) m_vScroll.SetScrollPos(top);
    m_nTop = top;
    DrawRows();
}

void CRecordGrid::SetHPos(int pos)
{
    // The bar, the header offset and the visible columns must change together. The rows are not
    // redrawn here, which lets HScroll call this twice and draw once.
    m_hScroll.SetScrollPos(pos);
    m_header.SetScrollOffset(-pos, TRUE);
    RebuildVisibleColumns();
}

void CRecordGrid::HScroll(int code, int pos)
{
    if (!m_bShowH) return;
    int max = 0, min = 0, barPos = 0, page = 0;
    m_hScroll.GetScrollInfo(&max, &min, &barPos, &page);
    int next = GridHScrollPos(code, barPos, max, page, pos);
    // A page left goes on even when the position stays the same, because the alignment below may
    // still move it.
    if (next < 0 || (next == barPos && code != SB_PAGELEFT)) return;
    SetHPos(next);
    if (code == SB_PAGELEFT && m_header.GetScrollOffset() < 0) {
        // Line the first scrolling column up with the frozen edge.
        const int reveal = m_header.GetRevealWidth();
        // The reveal width is read after the first move, as it goes with the new offset. Position
        // 200 with 30 to reveal becomes 170; the test keeps the result from going below 0.
        if (reveal > 0 && next >= reveal) SetHPos(next - reveal);
    }
    DrawRows();
}

// --- input ---------------------------------------------------------------------------------------

void CRecordGrid::OnKeyDown(UINT vk)
{
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const GridKeyResult r = GridKey(vk, ctrl, m_nSelection, m_nTop, m_nCount, m_nVisibleRows);
    // Tested against 0 inclusive because SB_LINELEFT is 0.
    if (r.hCode >= 0) HScroll(r.hCode, 0);
    if (r.moved) {
        m_nSelection = r.selection;
        m_nTop = r.top;
        EnsureSelectionVisible(FALSE);
        DrawRows();
        if (m_bShowV) m_vScroll.SetScrollPos(m_nTop);
    } else {
        // A key that moves nothing still brings the selection back into view, for example after
        // the wheel has scrolled it away.
        EnsureSelectionVisible(TRUE);
    }
}

BOOL CRecordGrid::PreTranslateMessage(MSG* msg)
{
    // Every key but Tab is the grid's, also on its bars: Enter and Esc do not reach the dialog.
    if (msg->message != WM_KEYDOWN || msg->wParam == VK_TAB) return FALSE;
    // Takes keys for the grid itself and its direct children; other windows keep theirs.
    if (msg->hwnd != m_hWnd && ::GetParent(msg->hwnd) != m_hWnd) return FALSE;
    SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
}

void CRecordGrid::OnHeaderNotify(const HeaderNotify* note)
{
    switch (note->hdr.code) {
    case HDN_COLUMNRESIZE:
        // A new column width changes the total width, which can make the horizontal bar appear or
        // go.
        Relayout();
        DrawRows();
        break;
    case NM_CLICK: {
        if (!note->column) break;
        // The id is copied before the parent is asked, since the column pointer may no longer be
        // valid afterwards. The grid sorts nothing itself: a nonzero answer from the parent only
        // moves the sort mark.
        const int id = note->column->id;
        HWND parent = ::GetParent(m_hWnd);
        const LRESULT answer =
            parent ? ::SendMessageA(parent, WM_GRIDSORT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(note->column))
                   : 0;
        // The parent may have replaced the columns while it was asked.
        HeaderColumn* column = m_header.FindColumn(id);
        if (answer && column) {
            // The first click on a column gives direction 0, the next 1, then 0 again. The parent
            // is asked before this is set, so meanwhile the header still holds the previous
            // direction.
            const int direction = m_header.GetSortColumn() == column && m_header.GetSortDirection() == 0 ? 1 : 0;
            m_header.SetSortColumn(id, direction, TRUE);
        }
        break;
    }
    }
}

LRESULT CRecordGrid::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        RECT client;
        GetClientRect(&client);
        // Answering -1 to WM_CREATE makes the window's creation fail, so a grid does not exist
        // without its children.
        if (!m_header.Create(RECT{0, 0, client.right, m_nHeaderHeight}, this, 0)) return -1;
        m_header.SetHeight(m_nHeaderHeight);
        if (!m_hScroll.Create(SSB_HORIZONTAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, this, 1, m_pAspect)) return -1;
        if (!m_vScroll.Create(SSB_VERTICAL | SSB_HOMEEND, RECT{0, 0, 0, 0}, this, 2, m_pAspect)) return -1;
        m_hScroll.ShowWindow(SW_HIDE);
        m_vScroll.ShowWindow(SW_HIDE);
        MakeBuffer();
        Relayout();
        return 0;
    }
    case WM_NCCALCSIZE:
        if (m_dwFlags & WS_BORDER) {
            // Default handling takes off the edge style first, then one more pixel goes on each
            // side for the border. A 200 x 100 window without an edge gets a 198 x 98 client area.
            const LRESULT r = Default();
            RECT& rc = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
            ::InflateRect(&rc, -1, -1);
            return r;
        }
        break;
    case WM_NCPAINT:
        if (m_dwFlags & WS_BORDER) {
            Default();
            CWindowDC dc(m_hWnd);
            RECT wr;
            GetWindowRect(&wr);
            CSelectObject pen(dc, m_penBorder.GetSafeHandle());
            // The null brush keeps Rectangle from filling the inside of the window.
            CSelectObject brush(dc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(dc, 0, 0, wr.right - wr.left, wr.bottom - wr.top);
            return 0;
        }
        break;
    case WM_SIZE:
        // The order matters: the layout gives the new number of visible rows, which the selection
        // step then uses.
        MakeBuffer();
        Relayout();
        EnsureSelectionVisible(FALSE);
        Invalidate(FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids a flash before the rows are painted.
        return TRUE;
    case WM_PAINT: {
        CPaintDC paint(m_hWnd);
        Paint(paint, paint.m_ps.rcPaint);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The selection colour depends on the focus.
        DrawRows();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The cast to short keeps a negative coordinate negative.
        const int y = static_cast<short>(HIWORD(lParam));
        const RECT rows = RowsArea();
        if (y >= m_nHeaderHeight && y < rows.bottom && m_nRowHeight > 0) {
            // With a header of 20, rows of 25 and top row 10, a click at y 75 gives 55 / 25 = 2,
            // so row 12. Clicks below the last record leave the selection alone.
            const int row = (y - m_nHeaderHeight) / m_nRowHeight + m_nTop;
            if (row < m_nCount && row != m_nSelection) {
                m_nSelection = row;
                DrawRows();
            }
        }
        SetFocus();
        break;
    }
    case WM_MOUSEWHEEL:
        // Each wheel message scrolls one line, whatever its distance.
        if (m_bShowV) VScroll(static_cast<short>(HIWORD(wParam)) <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        break;
    case WM_GETDLGCODE:
        // Asks the dialog to leave the arrow keys and characters to the grid instead of moving the
        // focus with them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NOTIFY: {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The sender is checked before the cast, because only the header's notifications carry the
        // larger HeaderNotify.
        if (hdr && hdr->hwndFrom == m_header.m_hWnd) {
            OnHeaderNotify(reinterpret_cast<const HeaderNotify*>(lParam));
            return 0;
        }
        break;
    }
    case WM_SKINVSCROLL:
        VScroll(SkinScrollCode(wParam), SkinScrollPos(wParam));
        return 1;
    case WM_SKINHSCROLL:
        HScroll(SkinScrollCode(wParam), SkinScrollPos(wParam));
        return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
