// ScrollBarLayout: the range, geometry and hit testing of the skinned scroll bar, kept apart
// from the window so that they can be checked without one. Lengths run along the bar (the
// height of a vertical bar, the width of a horizontal one).
//
// Along the bar: [home B] [arrow 1: B + M] track [arrow 2: B + M] [end B], where B is the button
// size and M the thumb-end size. The thumb is drawn M pixels longer at each end than its
// proportional length, so at either end of its travel its ends lie over the arrows' last M
// pixels: only the first B pixels of an arrow answer to the mouse.
#pragma once
#include <windows.h>

// What a point of the bar hits.
enum ScrollBarPart {
    SBP_NONE = 0,
    SBP_ARROW1 = 1,   // up or left arrow
    SBP_ARROW2 = 2,   // down or right arrow
    SBP_HOME = 3,
    SBP_END = 4,
    SBP_THUMB = 5,
    SBP_PAGE1 = 8,    // page-up area, before the thumb
    SBP_PAGE2 = 9,    // page-down area, after the thumb
};

struct ScrollBarLayout {
    // Geometry.
    bool vertical = false;
    bool homeEnd = true;
    int button = 16;     // B: arrow and home/end button size
    int thumbEnd = 6;    // M: rows of each thumb end
    int length = 0;      // L: along the bar
    int thickness = 16;  // across the bar

    // Range: positions run from min to max - page + 1.
    int min = 0, max = 0, pos = 0, page = 0;

    // Takes the range parts that the mask names (SIF_RANGE, SIF_PAGE, SIF_POS) and brings them
    // into shape: page at least 1 and at most the range, max at least min, position inside.
    void SetInfo(UINT mask, int nMin, int nMax, int nPage, int nPos);
    // The last position the bar can take.
    int MaxPos() const { return max - page + 1; }
    // A position brought inside min .. MaxPos().
    int ClampPos(int p) const;

    int TrackStart() const;
    int TrackLength() const;
    // Proportional to the page; the whole track when the page covers the range.
    int ThumbLength() const;
    // The free length the thumb travels over.
    int ThumbTravel() const;
    // The thumb's start within the track for the current position, moved by a drag delta and
    // kept on the track. A range one position longer than the page puts the thumb at the start
    // for min and at the end for the other position.
    int ThumbOffset(int dragDelta = 0) const;
    // The position a thumb start within the track stands for (min when the thumb cannot move).
    int PositionAt(int thumbOffset) const;

    // The part under a point of the client area; thumbOffset is where the thumb is drawn.
    ScrollBarPart HitTest(POINT pt, int thumbOffset) const;
    int Along(POINT pt) const { return vertical ? pt.y : pt.x; }
    int Across(POINT pt) const { return vertical ? pt.x : pt.y; }
};

// The cell (0 normal, 1 hot, 2 pressed, 3 disabled) a button or arrow shows.
int ScrollButtonState(ScrollBarPart part, bool disabled, ScrollBarPart active, ScrollBarPart hot, bool buttonDown);

// A scroll-bar strip as the painter cuts it (for a vertical bar; a horizontal strip is the same
// with width and height swapped): two columns, eight arrow cells of B + M in the first column,
// eight button cells of B, the track row and the thumb rows (top end from 8B + 1, middle row at
// 8B + 1 + M, bottom end from 8B + 2M + 1) in the second.
bool ScrollStripFits(int across, int along, int button, int thumbEnd);

// The words of WM_SKINVSCROLL and WM_SKINHSCROLL: the code in the low word, the position in the
// high word as a signed 16-bit number (a page step before the start is negative).
inline WPARAM MakeSkinScrollWParam(int code, int pos)
{
    return MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(static_cast<short>(pos)));
}
inline int SkinScrollCode(WPARAM wParam) { return LOWORD(wParam); }
inline int SkinScrollPos(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)); }
