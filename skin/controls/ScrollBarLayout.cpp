/*
 * Keeps a scroll bar's range valid and converts between positions and thumb pixels. SetInfo comes
 * first, because the other range calculations count on a page of at least 1 and a max not below
 * min. Drawing goes from position to pixels through ThumbOffset, dragging goes back through
 * PositionAt, and HitTest takes the offset at which the thumb is shown.
 */
#include "ScrollBarLayout.h"
#include <algorithm>

void ScrollBarLayout::SetInfo(UINT mask, int nMin, int nMax, int nPage, int nPos)
{
    if (mask & SIF_RANGE) {
        min = nMin;
        max = nMax;
    }
    if (mask & SIF_POS) pos = nPos;
    if (mask & SIF_PAGE) page = nPage;
    // Parts the mask leaves out keep their values but are checked again, so a smaller range also
    // pulls in an old position. The page is settled before the position, because MaxPos depends on
    // it.
    page = std::max(page, 1);
    max = std::max(max, min);
    pos = std::max(pos, min);
    // In 64 bits: a range over the whole int span must not wrap.
    const long long span = static_cast<long long>(max) - min;
    // A page longer than the range shrinks to it: 0 to 9 with page 20 gives page 10 and a single
    // position, 0.
    if (span < page) page = static_cast<int>(span + 1);
    if (pos > MaxPos()) pos = MaxPos();
}

int ScrollBarLayout::ClampPos(int p) const { return std::max(min, std::min(p, MaxPos())); }

int ScrollBarLayout::TrackStart() const { return button + thumbEnd + (homeEnd ? button : 0); }

int ScrollBarLayout::TrackLength() const
{
    // With length 200, buttons of 16, thumb ends of 6 and home and end buttons, 200 - 44 - 32
    // leaves 124 pixels.
    return std::max(0, length - 2 * (button + thumbEnd) - (homeEnd ? 2 * button : 0));
}

int ScrollBarLayout::ThumbLength() const
{
    const int track = TrackLength();
    const long long span = static_cast<long long>(max) - min;
    // A track of 124 with range 0 to 99 and page 10 gives 12 pixels. The product is taken in 64
    // bits because a large page would overflow an int.
    if (max > min && page <= span) return static_cast<int>(track * static_cast<long long>(page) / (span + 1));
    return track;
}

int ScrollBarLayout::ThumbTravel() const { return std::max(0, TrackLength() - ThumbLength()); }

int ScrollBarLayout::ThumbOffset(int dragDelta) const
{
    const int travel = ThumbTravel();
    long long offset = 0;
    if (max > min) {
        const long long steps = static_cast<long long>(max) - page - min;
        if (steps > 0) {
            offset = static_cast<long long>(static_cast<double>(travel) * (static_cast<long long>(pos) - min) / steps + 0.5);
        } else {
            // One position more than the page: no steps to divide by, the thumb is at one end.
            offset = pos > min ? travel : 0;
        }
    }
    // The last position lies one past steps, so its quotient can exceed the travel. With travel
    // 112 and the range above, position 90 gives 113 and is held at 112, as is a drag beyond the
    // track.
    offset += dragDelta;
    return static_cast<int>(std::max(0LL, std::min<long long>(offset, travel)));
}

int ScrollBarLayout::PositionAt(int thumbOffset) const
{
    const int travel = ThumbTravel();
    if (travel <= 0) return min;
    const long long steps = static_cast<long long>(max) - page - min + 1;
    // Rounds down; in the same example an offset of 56 gives 90 * 56 / 112 = 45.
    return static_cast<int>(min + steps * thumbOffset / travel);
}

ScrollBarPart ScrollBarLayout::HitTest(POINT pt, int thumbOffset) const
{
    const int along = Along(pt), across = Across(pt);
    const int B = button, L = length;
    if (across < 0 || across >= thickness || along < 0 || along >= L) return SBP_NONE;
    if (along <= B) return homeEnd ? SBP_HOME : SBP_ARROW1;
    if (homeEnd && along <= 2 * B) return SBP_ARROW1;
    if (along >= L - B) return homeEnd ? SBP_END : SBP_ARROW2;
    if (homeEnd && along >= L - 2 * B) return SBP_ARROW2;
    // The thumb is drawn thumbEnd pixels before its track offset, so its start is counted from the
    // arrow's button part and not from TrackStart.
    const int start = (homeEnd ? 2 * B : B) + thumbOffset;
    if (along < start) return SBP_PAGE1;
    if (along > start + 2 * thumbEnd + ThumbLength()) return SBP_PAGE2;
    return SBP_THUMB;
}

int ScrollButtonState(ScrollBarPart part, bool disabled, ScrollBarPart active, ScrollBarPart hot, bool buttonDown)
{
    if (disabled) return 3;
    if (part != active) return 0;
    // A held button that the pointer has left is still the active part, so it falls back to hot
    // instead of normal.
    return buttonDown && hot == part ? 2 : 1;
}

bool ScrollStripFits(int across, int along, int button, int thumbEnd)
{
    if (button <= 0 || thumbEnd < 0 || across < 2) return false;
    // The two tests are the heights of the two columns. The first is usually the larger (176
    // against 147 for 16 and 6), but with no thumb ends the second needs one row more.
    return along >= 8 * (button + thumbEnd) && along >= 8 * button + 3 * thumbEnd + 1;
}
