// ViewListLayout: the rows, scrolling and key steps of the icon view list, kept apart from the
// window so that they can be checked without one. One first visible index serves the drawing,
// the hit test and the scroll bar's position alike, so a click always lands on the item drawn
// under the cursor, whatever was inserted or resized before.
#pragma once
#include <windows.h>

struct ViewListLayout {
    int clientWidth = 0, clientHeight = 0;
    int margin = 4;
    int itemHeight = 50;
    int barWidth = 16;   // taken off the inner width while the bar shows
    int count = 0;

    // Results of Arrange.
    int innerWidth = 0, innerHeight = 0;
    bool barShown = false;
    int page = 1;        // whole items in view
    int firstVisible = 0;

    // Lays the rows out for the client size and count; the first visible item stays where it
    // can (no further than the last page), and is 0 when every item fits.
    void Arrange();
    int MaxFirst() const;
    int ClampFirst(int first) const;
    // TRUE for an item on the page in view (every item when the list does not scroll).
    bool IsVisible(int index) const;
    // The first visible index that brings the index into view, or -1 when it is already in view,
    // outside the list, or the list does not scroll.
    int FirstToShow(int index) const;
    // After a resize: the first visible index that keeps the selection on the page.
    int FirstKeeping(int selection) const;

    // The item under a point of the client area: -1 outside the rows' area, the last item for a
    // point below it.
    int HitTest(POINT pt) const;
    // Top of an item's row (it may lie outside the rows' area).
    int ItemTop(int index) const { return margin + (index - firstVisible) * itemHeight; }
    RECT ItemRect(int index) const;

    // The first visible index a scroll-bar code asks for (not yet clamped): lines from the
    // position sent, pages from the position the list shows (page repeats send the same one),
    // top, bottom, or the position sent for a thumb.
    int ScrollTarget(int code, int sentPos) const;
    // A wheel notch: one item down for a delta of 0 or less, else one up (not yet clamped).
    int WheelTarget(int delta) const { return firstVisible + (delta <= 0 ? 1 : -1); }
    // The selection after Page Up, Page Down, Up or Down, inside 0..count - 1; -1 for another key
    // or an empty list. No selection (-1) counts as the place before the first item.
    int KeyTarget(UINT vk, int selection) const;
};
