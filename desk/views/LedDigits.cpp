/*
 * Draws a six-character time as bevelled line segments, with two square dots for each colon.
 * Layout must come first, because Draw takes its positions and DrawDigit its thickness from the
 * geometry stored there. The digits use the pen the caller has selected, while the colons use a
 * brush made for each Draw.
 */
#include "LedDigits.h"

int CLedDigits::Layout(int totalWidth, int height, int gap, int thickness, COLORREF colour)
{
    int used = 0;
    m_geometry = LayoutLedDigits(totalWidth, height, gap, thickness, &used);
    m_crColon = colour;
    return used;
}

void CLedDigits::Draw(HDC dc, int x, int y, const char* six) const
{
    const LedGeometry& g = m_geometry;
    int digitLeft[6], colonLeft[2];
    PlaceLedDigits(g, x, digitLeft, colonLeft);
    // A shorter string leaves the remaining digit places unpainted, but both colons are still
    // drawn.
    for (int i = 0; i < 6 && six[i]; ++i) {
        RECT rc = {digitLeft[i], y, digitLeft[i] + g.digitWidth, y + g.digitHeight};
        DrawDigit(dc, six[i], rc);
    }
    HBRUSH brush = ::CreateSolidBrush(m_crColon);
    const int side = g.colonSide;
    // Centres two squares with 4 pixels between them: for height 24 and side 3 the block is 10
    // high, so 7 pixels stay free above and below.
    const int top = y + (g.digitHeight - (2 * side + 4)) / 2;
    for (int c = 0; c < 2; ++c) {
        RECT upper = {colonLeft[c], top, colonLeft[c] + side, top + side};
        RECT lower = upper;
        ::OffsetRect(&lower, 0, side + 4);
        ::FillRect(dc, &upper, brush);
        ::FillRect(dc, &lower, brush);
    }
    ::DeleteObject(brush);
}

void CLedDigits::DrawDigit(HDC dc, char ch, const RECT& rc) const
{
    const int segments = LedSegmentsOf(ch);
    if (!segments) return;
    const int t = m_geometry.thickness;
    const int mid = (rc.top + rc.bottom) / 2;
    auto line = [&](int x1, int y1, int x2, int y2) {
        ::MoveToEx(dc, x1, y1, nullptr);
        ::LineTo(dc, x2, y2);
    };
    // Every segment is as many one-pixel lines as the thickness, shorter towards the inside of the
    // digit, which bevels the ends.
    for (int i = 0; i < t; ++i) {
        // LineTo leaves out its end point: with left 0 and right 12, the first line covers pixels
        // 1 to 10 and the next 2 to 9.
        if (segments & SEG_TOP) line(rc.left + 1 + i, rc.top + i, rc.right - 1 - i, rc.top + i);
        if (segments & SEG_BOTTOM) line(rc.left + 1 + i, rc.bottom - 1 - i, rc.right - 1 - i, rc.bottom - 1 - i);
        if (segments & SEG_UPPER_LEFT) line(rc.left + i, rc.top + 1 + i, rc.left + i, mid - 1 - i);
        if (segments & SEG_LOWER_LEFT) line(rc.left + i, mid + 1 + i, rc.left + i, rc.bottom - 1 - i);
        if (segments & SEG_UPPER_RIGHT) line(rc.right - 1 - i, rc.top + 1 + i, rc.right - 1 - i, mid - 1 - i);
        if (segments & SEG_LOWER_RIGHT) line(rc.right - 1 - i, mid + 1 + i, rc.right - 1 - i, rc.bottom - 1 - i);
    }
    // The middle bar bevels both ways from the middle line: as many lines as the thickness in all.
    if (segments & SEG_MIDDLE) {
        // Lines are added in pairs around mid, so their count is odd: thickness 3 gives three, and
        // thickness 0 still gives one.
        for (int i = 0; 2 * i + 1 <= (t > 0 ? t : 1); ++i) {
            line(rc.left + 2 + i, mid - i, rc.right - 2 - i, mid - i);
            if (i) line(rc.left + 2 + i, mid + i, rc.right - 2 - i, mid + i);
        }
    }
}
