// The arithmetic of the record grid, apart from its window: which bars show and their ranges,
// where each column shows, how the scroll codes of the bars and the keys move the top row, the
// selection and the horizontal position.
#pragma once
#include "SkinHeaderCtrl.h"
#include <vector>

enum { GRID_MAX_VISIBLE_COLUMNS = 256, GRID_HSCROLL_UNIT = 5 };

struct GridVisibleColumn {
    int index;         // the column's index in the header
    int left, right;   // pixels in the client area
};

// The columns that show, in order: frozen ones from 0, the others shifted by the header's offset,
// at most GRID_MAX_VISIBLE_COLUMNS, none starting at or past the client width. The same placing
// as the header's, so cells and captions always line up.
std::vector<GridVisibleColumn> GridVisibleColumns(const std::vector<HeaderSlot>& slots, int frozenCount, int offset,
                                                  int clientWidth);

struct GridBarsIn {
    int clientWidth, clientHeight;
    int headerHeight, rowHeight;
    int count;                      // records
    int totalWidth, frozenWidth;    // of the header's columns
    int vThickness, hThickness;     // of the two bars
    int vPos, hPos;                 // their positions before the layout
};

struct GridBars {
    bool showV, showH;
    int rowsFit;        // whole rows above the horizontal bar, at least 1
    int vMax, vPage, vPos;
    int hMax, hPage, hPos;
    int availableWidth; // for the columns (the client less the vertical bar)
};

// Which bars show and their ranges: the vertical bar when the rows do not fit (with the room the
// horizontal bar takes when that one shows), the horizontal bar when the columns are wider than
// the room beside the vertical bar; positions kept within their new ranges.
GridBars GridLayoutBars(const GridBarsIn& in);

// The top row after a code of the vertical bar (SB_LINEUP .. SB_BOTTOM), given the bar's max,
// position and page, and the position the bar sent; -1 for no change.
int GridVScrollTop(int code, int barPos, int max, int page, int sentPos);
// The horizontal position (pixels) after a code of the horizontal bar; -1 for no change. Every
// move stops where the last pixel column shows: max - page + 1, the bar's own limit.
int GridHScrollPos(int code, int barPos, int max, int page, int sentPos);

struct GridKeyResult {
    int selection, top;
    bool moved;       // the selection moved
    int hCode;        // a horizontal scroll code to run, or -1
};
// What a key does to the selection and the top row of `count` rows with `visibleRows` in view.
GridKeyResult GridKey(UINT vk, bool ctrl, int selection, int top, int count, int visibleRows);
// The top row that shows the selection, changing the given one only when the selection lies
// outside the view; 0 when every row fits.
int GridTopShowing(int selection, int top, int count, int visibleRows);
