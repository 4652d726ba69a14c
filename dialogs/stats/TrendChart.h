// The two-panel trend chart of one test kind: speed above, accuracy below, one point per
// exercise, scaled against the user's pass and full-mark levels. The statistics page draws it on
// screen and the trend report on paper, both from a StatisticSeries.
#pragma once
#include "StatMath.h"
#include <windows.h>

// Levels and unit of the charts.
struct TrendLevels {
    DWORD singlePass = 0, singleFull = 0;   // English test and typing at will, characters per minute
    DWORD imePass = 0, imeFull = 0;
    int passAccuracy = 0;                   // percent
    BOOL unitWpm = FALSE;                   // the English test in words per minute
};
TrendLevels TrendLevelsOf(const UserRecord& user, int passAccuracy, BOOL unitWpm);

struct TrendChartStyle {
    HFONT font = nullptr;
    bool fillBackground = false;
    bool printing = false;                  // black axes and dashed grey pass lines
    bool accuracyPanel = true;
    COLORREF background = 0xFFFFFF;
    COLORREF screenText = 0;                // text colour on screen
    HPEN screenAxisPen = nullptr;           // axes on screen (NULL: black)
};

// Where a value v lies below the top of a panel of height t, for pass P and full mark F.
int ChartValueOffset(int v, int pass, int full, int t);

// Draws the chart of the chart type (0..3) in the rectangle; an unknown type, or a rectangle too
// small for the panels, draws nothing. strings gives the captions and unit texts.
void DrawTrendChart(HDC dc, int x, int y, int w, int h, const StatisticSeries& series, int chartType,
                    const TrendLevels& levels, const TrendChartStyle& style, CStringRes* strings);
