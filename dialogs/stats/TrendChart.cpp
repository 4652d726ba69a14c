/*
 * Turns a series of exercise values into two stacked panels of axes, pass line and curve with
 * plain GDI calls. DrawTrendChart picks the series and levels for the chart type, lays out the
 * panels and calls the helpers for each. ChartValueOffset does the vertical scaling for the
 * curves, and the axis labels rely on the same split: the pass level lies at half height, with
 * separate scales above and below it.
 */
#include "TrendChart.h"
#include "../../app/DateTexts.h"
#include "../../app/StringRes.h"
#include "../../framework/Gdi.h"
#include <algorithm>
#include <cstdio>

TrendLevels TrendLevelsOf(const UserRecord& user, int passAccuracy, BOOL unitWpm)
{
    TrendLevels l;
    l.singlePass = user.Single_Pass;
    l.singleFull = user.Single_Fullmark;
    l.imePass = user.IME_Pass;
    l.imeFull = user.IME_Fullmark;
    l.passAccuracy = passAccuracy;
    l.unitWpm = unitWpm;
    return l;
}

// The upper half runs from full mark down to pass, the lower half from pass down to zero. With
// pass 60, full 120 and t 100, a value of 90 gives 30 * 49 / 60 = 24, 60 gives 49, 59 gives 50 and
// 0 gives 99. So a value that just passes lies one pixel above the pass line. Values over the full
// mark come out negative and are clamped to the top edge; a full mark not above the pass level
// puts each passing value there too.
int ChartValueOffset(int v, int pass, int full, int t)
{
    const int half = t / 2;
    long long off;
    if (v >= pass) off = full > pass ? static_cast<long long>(full - v) * (half - 1) / (full - pass) : 0;
    else if (pass > 0) off = static_cast<long long>(pass - v) * (half - 1) / pass + half;
    else off = t;   // below a pass level of 0 or less: the bottom edge
    return static_cast<int>(std::max<long long>(0, std::min<long long>(off, t)));
}

namespace {

struct Panel {
    int top, t, m, W;
};

void CentredText(HDC dc, const char* text, int left, int top, int right, int bottom)
{
    RECT rc{left, top, right, bottom};
    DrawTextA(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PassLine(HDC dc, const Panel& p, bool printing, HPEN pen)
{
    const int y = p.top + p.t / 2;
    CSelectObject use(dc, pen);
    if (!printing) {
        MoveToEx(dc, p.m, y, nullptr);
        LineTo(dc, p.m + p.W, y);
        return;
    }
    // Printers draw dotted pens solid: dashes of 5 pixels, one every 10.
    const int dashes = (p.W / 5 + 1) / 2;
    // A width of 100 gives (20 + 1) / 2 = 10 dashes, the last from 90 to 95, so none runs past the
    // panel.
    for (int i = 0; i < dashes; ++i) {
        MoveToEx(dc, p.m + i * 10, y, nullptr);
        LineTo(dc, p.m + i * 10 + 5, y);
    }
}

void AxesAndLabels(HDC dc, const Panel& p, int x, int pass, int full, HPEN axisPen)
{
    CSelectObject use(dc, axisPen);
    MoveToEx(dc, p.m, p.top, nullptr);
    LineTo(dc, p.m, p.top + p.t);
    LineTo(dc, p.m + p.W, p.top + p.t);
    // One label per quarter of the height, matching the two scales of ChartValueOffset: pass 60
    // and full 120 give 120, 90, 60 and 30. The bottom edge gets no label.
    const int labels[4] = {full, pass + (full - pass) / 2, pass, pass / 2};
    for (int i = 0; i < 4; ++i) {
        const int y = p.top + p.t * i / 4;
        MoveToEx(dc, p.m - 5, y, nullptr);
        LineTo(dc, p.m, y);
        char text[16];
        snprintf(text, sizeof text, "%d", labels[i]);
        CentredText(dc, text, x, y - 5, p.m, y + 5);
    }
}

template <class T>
void Curve(HDC dc, const Panel& p, const T* values, int n, int pass, int full, HPEN pen)
{
    // Two points are the least that make a line, and they keep shown - 1 below from being zero.
    if (n < 2 || p.W <= 0) return;
    CSelectObject use(dc, pen);
    // With more values than pixels only the latest p.W are drawn, one per pixel. Otherwise they
    // are spread over the whole width: 5 values on 200 pixels lie at 0, 50, 100, 150 and 200.
    const int first = n > p.W ? n - p.W : 0;
    const int shown = n - first;
    for (int i = 0; i < shown; ++i) {
        const int px = n > p.W ? p.m + i : p.m + static_cast<int>(static_cast<long long>(i) * p.W / (shown - 1));
        const int py = p.top + ChartValueOffset(static_cast<int>(values[first + i]), pass, full, p.t);
        if (i == 0) MoveToEx(dc, px, py, nullptr);
        else LineTo(dc, px, py);
    }
}
}  // namespace

void DrawTrendChart(HDC dc, int x, int y, int w, int h, const StatisticSeries& s, int chartType,
                    const TrendLevels& levels, const TrendChartStyle& style, CStringRes* strings)
{
    const int type = ChartContentType(chartType);
    const int index = SeriesIndexOfType(type);
    if (!dc || index < 0) return;
    // Each panel has a 24 pixel strip below it for its caption, hence 48 off the height: h 248
    // gives two panels of 100. Across, 36 pixels go to the labels on the left and 12 stay free on
    // the right.
    Panel speed{y, (h - 48) / 2, x + 36, w - 48};
    if (speed.t <= 0 || speed.W <= 0) return;

    int pass, full;
    if (type == CONTENT_TEXT_SBCS || type == CONTENT_FREE_TYPING) pass = levels.singlePass, full = levels.singleFull;
    else pass = levels.imePass, full = levels.imeFull;
    const bool wpm = type == CONTENT_TEXT_SBCS && levels.unitWpm;
    // Five characters count as one word, so 300 characters per minute become 60 words. Only the
    // levels are converted; the series is drawn as it stands and must already be in the same unit.
    if (wpm) pass /= 5, full /= 5;
    const CString unit = StringOf(strings, wpm ? 162 : 163);

    CPen axisPen(PS_SOLID, 1, 0x000000), passPen;
    if (style.printing) passPen.CreatePen(PS_SOLID, 1, 0xC0C0C0);
    else passPen.CreatePen(PS_DOT, 1, 0xC0C0C0);
    CPen speedPen(PS_SOLID, 1, 0x0000FF), accuracyPen(PS_SOLID, 1, 0xFF0000);
    HPEN axes = !style.printing && style.screenAxisPen ? style.screenAxisPen : static_cast<HPEN>(axisPen);

    // Taken after the early returns, so each save meets its RestoreDC and the caller gets back its
    // font, colours and background mode.
    const int saved = SaveDC(dc);
    if (style.font) SelectObject(dc, style.font);
    SetTextColor(dc, style.printing ? 0x000000 : style.screenText);
    SetBkColor(dc, 0xFFFFFF);
    SetBkMode(dc, OPAQUE);
    if (style.fillBackground) {
        HBRUSH brush = CreateSolidBrush(style.background);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }

    const CString speedCaption = SubstituteArgument(StringOf(strings, 52080), unit);
    CentredText(dc, speedCaption, speed.m, speed.top + speed.t + 1, x + w, speed.top + speed.t + 13);
    PassLine(dc, speed, style.printing, passPen);
    AxesAndLabels(dc, speed, x, pass, full, axes);
    Curve(dc, speed, s.speeds[index].data(), s.counts[index], pass, full, speedPen);

    if (style.accuracyPanel) {
        Panel acc{y + speed.t + 24, speed.t, speed.m, speed.W};
        // The caption is a plain text: its '%' is no format.
        CentredText(dc, StringOf(strings, 52081), x, acc.top + acc.t + 1, x + w, acc.top + acc.t + 13);
        PassLine(dc, acc, style.printing, passPen);
        AxesAndLabels(dc, acc, x, levels.passAccuracy, 100, axes);
        // For a higher index the panel keeps its axes and pass line but gets no curve.
        if (index < 3) Curve(dc, acc, s.accuracy[index].data(), s.counts[index], levels.passAccuracy, 100, accuracyPen);
        if (s.hasTest) {
            CString date;
            FormatShortDate(s.lastTest, date);
            CentredText(dc, date, speed.m + speed.W - 96, speed.top + speed.t + 1, speed.m + speed.W + 12,
                        speed.top + speed.t + 15);
        }
    }
    RestoreDC(dc, saved);
}
