/*
 * Works out the grid's scrolling and column placing from plain numbers, keeping no state between
 * calls. GridLayoutBars decides the bars and gives the row count, ranges and corrected positions
 * that the scroll and key functions expect as input. GridKey answers vertical moves itself but
 * hands horizontal ones back as a code that suits GridHScrollPos. In the scroll functions -1 means
 * leave things alone, so 0 stays a real position.
 */
#include "RecordGridLayout.h"
#include <algorithm>

std::vector<GridVisibleColumn> GridVisibleColumns(const std::vector<HeaderSlot>& slots, int frozenCount, int offset,
                                                  int clientWidth)
{
    std::vector<GridVisibleColumn> out;
    const std::vector<HeaderSpan> spans = HeaderPlaceColumns(slots, frozenCount, offset);
    for (int i = 0; i < static_cast<int>(spans.size()); ++i) {
        const HeaderSpan& s = spans[i];
        if (!s.shown) continue;
        // Ending here rather than skipping relies on the spans coming from left to right. Hidden
        // columns are skipped above, yet i still counts them, so the stored index stays the
        // header's.
        if (s.left >= clientWidth) break;
        out.push_back(GridVisibleColumn{i, s.left, s.right});
        if (static_cast<int>(out.size()) == GRID_MAX_VISIBLE_COLUMNS) break;
    }
    return out;
}

GridBars GridLayoutBars(const GridBarsIn& in)
{
    GridBars b{};
    const int rowHeight = std::max(1, in.rowHeight);
    // Only whole rows count, and a client too small for one still gives 1, which keeps pages from
    // becoming zero. A height of 300 with a header of 25 and rows of 25 gives 11, or 10 once a bar
    // of 16 is taken off.
    auto rows = [&](int taken) { return std::max(1, (in.clientHeight - in.headerHeight - taken) / rowHeight); };
    b.showV = in.count > rows(0);
    int available = in.clientWidth - (b.showV ? in.vThickness : 0);
    // The vertical bar's width is already off here. Frozen columns do not scroll, so without
    // others beside them there is nothing for the bar to move.
    b.showH = in.totalWidth > available && in.totalWidth > in.frozenWidth;
    // With 11 records and the sizes above, the first test finds room for all, but the horizontal
    // bar leaves 10 rows. showH needs no second look, since a narrower room cannot make the
    // columns fit.
    if (b.showH && !b.showV && in.count > rows(in.hThickness)) {
        // The horizontal bar takes the room of the last row: now the rows do not fit either.
        b.showV = true;
        available = in.clientWidth - in.vThickness;
    }
    b.rowsFit = rows(b.showH ? in.hThickness : 0);
    b.availableWidth = std::max(0, available);
    if (b.showV) {
        b.vMax = in.count - 1;
        b.vPage = b.rowsFit;
        b.vPos = std::max(0, std::min(in.vPos, in.count - b.rowsFit));
    }
    if (b.showH) {
        b.hMax = in.totalWidth - in.frozenWidth - 1;
        // With a total of 500, 100 frozen and 300 available, hMax is 399, hPage 200 and the last
        // position 200. The floor of 1 covers frozen columns that fill the whole room.
        b.hPage = std::max(1, available - in.frozenWidth);
        b.hPos = std::max(0, std::min(in.hPos, std::max(0, b.hMax - b.hPage + 1)));
    }
    return b;
}

int GridVScrollTop(int code, int barPos, int max, int page, int sentPos)
{
    const int last = std::max(0, max - page + 1);
    // True while the position is still before last: with max 99 and page 10, last is 90 and 89 is
    // the final position that can move on.
    const bool more = barPos <= max - page;
    switch (code) {
    case SB_LINEUP: return barPos > 0 ? barPos - 1 : -1;
    case SB_LINEDOWN: return more ? std::min(barPos + 1, last) : -1;
    case SB_PAGEUP: return barPos > 0 ? std::max(0, barPos - page) : -1;
    case SB_PAGEDOWN: return more ? std::min(barPos + page, last) : -1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return std::max(0, std::min(sentPos, last));
    case SB_TOP: return 0;
    case SB_BOTTOM: return more ? last : -1;
    default: return -1;
    }
}

int GridHScrollPos(int code, int barPos, int max, int page, int sentPos)
{
    const int last = std::max(0, max - page + 1);
    switch (code) {
    case SB_LINELEFT: return std::max(0, barPos - GRID_HSCROLL_UNIT);
    case SB_LINERIGHT: return std::min(barPos + GRID_HSCROLL_UNIT, last);
    case SB_PAGELEFT: return std::max(0, barPos - page);
    case SB_PAGERIGHT: return std::min(barPos + page, last);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return std::max(0, std::min(sentPos, last));
    case SB_LEFT: return 0;
    case SB_RIGHT: return last;
    default: return -1;
    }
}

GridKeyResult GridKey(UINT vk, bool ctrl, int selection, int top, int count, int visibleRows)
{
    GridKeyResult r{selection, top, false, -1};
    const int vis = std::max(1, visibleRows);
    switch (vk) {
    case VK_PRIOR:
        if (count <= 0 || selection <= 0) return r;
        r.selection = std::max(0, selection - vis);
        r.top = std::max(0, top - vis);
        break;
    case VK_NEXT:
        if (count <= 0 || selection >= count - 1) return r;
        r.top = top + vis;
        r.selection = std::min(selection + vis, count - 1);
        // A full step would leave empty rows below the last record. With 25 rows, 10 in view and
        // top 10, the top becomes 15 instead of 20.
        if (count < top + 2 * vis) r.top = std::max(0, count - vis);
        break;
    case VK_UP:
        if (count <= 0 || selection <= 0) return r;
        r.selection = selection - 1;
        if (r.selection < top) r.top = r.selection;
        break;
    case VK_DOWN:
        if (count <= 0 || selection >= count - 1) return r;
        // On the last row in view the top follows so that the new selection becomes the last row:
        // with 10 in view, selection 9 and top 0 give selection 10 and top 1.
        if (selection >= top + vis - 1) r.top = std::max(0, selection - vis + 2);
        r.selection = selection + 1;
        break;
    case VK_HOME:
        if (!ctrl) { r.hCode = SB_LEFT; return r; }
        r.selection = r.top = 0;
        break;
    case VK_END:
        if (!ctrl) { r.hCode = SB_RIGHT; return r; }
        if (count <= 0) return r;
        r.selection = count - 1;
        if (count - top > vis) r.top = std::max(0, count - vis);
        break;
    case VK_LEFT: r.hCode = SB_LINELEFT; return r;
    case VK_RIGHT: r.hCode = SB_LINERIGHT; return r;
    default: return r;
    }
    // A change of the top alone counts too, as when Ctrl+Home finds row 0 selected but scrolled
    // out of view.
    r.moved = r.selection != selection || r.top != top;
    return r;
}

int GridTopShowing(int selection, int top, int count, int visibleRows)
{
    const int vis = std::max(1, visibleRows);
    if (count <= vis) return 0;
    // A selection outside the view on either side lands on the last visible row, unless it belongs
    // to the first page: with 10 in view, row 25 gives top 16.
    if (selection < top || selection >= top + vis) top = selection < vis ? 0 : selection - vis + 1;
    return std::max(0, std::min(top, count - vis));
}
