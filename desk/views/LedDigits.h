// CLedDigits: paints six seven-segment digits HH MM SS with two colons, for the clock.
#pragma once
#include "ClockTiming.h"
#include <windows.h>

class CLedDigits {
public:
    CLedDigits() = default;
    virtual ~CLedDigits() = default;

    // Sizes the digits for a total width and height; returns the width they take.
    int Layout(int totalWidth, int height, int gap, int thickness, COLORREF colour);
    // Paints six characters at (x, y) with the DC's current pen; colons in the colon colour.
    void Draw(HDC dc, int x, int y, const char* six) const;
    // One digit as seven segments of one-pixel lines in the current pen; other characters draw nothing.
    void DrawDigit(HDC dc, char ch, const RECT& rc) const;

    const LedGeometry& Geometry() const { return m_geometry; }

private:
    COLORREF m_crColon = 0xFFFFFF;
    LedGeometry m_geometry;
};
