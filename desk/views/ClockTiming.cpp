/*
 * Keeps a clock's elapsed time from millisecond counts passed in by the caller, and works out the
 * digits, hand ends and LED positions to show it. Start sets the origin, and Tick and Pause store
 * the elapsed time that ShownSeconds reads, so the shown value follows the last tick or pause,
 * while GetElapsedMs computes up to the given moment. The drawing helpers keep no state.
 */
#include "ClockTiming.h"
#include <cmath>
#include <cstdio>

BOOL CClockTiming::SetLimit(DWORD seconds)
{
    if (m_bRunning) return FALSE;
    m_dwLimit = seconds;
    return TRUE;
}

BOOL CClockTiming::Start(DWORD now, BOOL paused, BOOL countDown)
{
    if (m_bRunning) return FALSE;
    m_dwStart = now;
    m_bRunning = TRUE;
    m_dwElapsed = 0;
    m_bPaused = FALSE;
    m_bCountDown = countDown ? TRUE : FALSE;
    // Pause refuses a stopped clock, so m_bRunning has to be set before this call.
    if (paused) Pause(now, TRUE);
    return TRUE;
}

BOOL CClockTiming::Stop()
{
    if (!m_bRunning) return FALSE;
    m_bRunning = FALSE;
    m_bPaused = FALSE;
    m_dwElapsed = 0;
    return TRUE;
}

BOOL CClockTiming::Pause(DWORD now, BOOL on)
{
    if (!m_bRunning) return FALSE;
    if (on) {
        if (!m_bPaused) {
            // The time up to the pause counts, not only up to the last tick: a stop read during
            // a pause would otherwise lose up to a second.
            m_dwElapsed = now - m_dwStart;
            m_bPaused = TRUE;
            m_dwPauseStart = now;
        }
    } else if (m_bPaused) {
        m_bPaused = FALSE;
        // Moving the origin by the length of the pause leaves it out of the count: started at
        // 1000, paused at 5000 and resumed at 8000, the origin becomes 4000 and elapsed stays
        // 4000.
        m_dwStart += now - m_dwPauseStart;
        m_dwElapsed = now - m_dwStart;
    }
    return TRUE;
}

DWORD CClockTiming::GetElapsedMs(DWORD now) const
{
    if (!m_bRunning) return 0;
    if (m_bPaused) return m_dwElapsed;
    // Unsigned subtraction stays right when the millisecond counter wraps past zero between the
    // two readings.
    return now - m_dwStart;
}

BOOL CClockTiming::Tick(DWORD now)
{
    if (!m_bRunning || m_bPaused) return FALSE;
    m_dwElapsed = now - m_dwStart;
    // A limit of 60 is reached at 60000 ms, and later ticks keep returning TRUE since the clock is
    // not stopped here. With limit 0 the first tick after some time has passed reports it.
    return m_dwElapsed / 1000 >= m_dwLimit && m_dwElapsed != 0;
}

DWORD CClockTiming::ShownSeconds() const
{
    const DWORD counted = m_dwElapsed / 1000;
    if (!m_bCountDown) return counted;
    // The test keeps the unsigned difference from wrapping once the limit is passed. With limit
    // 60, 1500 ms shows 59.
    return counted >= m_dwLimit ? 0 : m_dwLimit - counted;
}

void FormatClockDigits(DWORD seconds, char out[7])
{
    const DWORD most = 99 * 3600 + 59 * 60 + 59;
    // The cap keeps the hours to two digits, so six digits and the terminator fill the 7 bytes
    // exactly; 3661 gives "010101".
    if (seconds > most) seconds = most;
    snprintf(out, 7, "%02u%02u%02u", static_cast<unsigned>(seconds / 3600), static_cast<unsigned>(seconds / 60 % 60),
             static_cast<unsigned>(seconds % 60));
}

void FormatTimeOfDayDigits(const SYSTEMTIME& t, char out[7])
{
    FormatClockDigits(static_cast<DWORD>(t.wHour % 24) * 3600 + (t.wMinute % 60) * 60 + t.wSecond % 60, out);
}

namespace {
// Angle 0 points right and, with y growing downwards, larger angles turn clockwise, so 270 points
// up.
POINT HandEnd(POINT centre, int length, int degrees)
{
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    // Each product is cut towards zero.
    return POINT{centre.x + static_cast<int>(length * std::cos(rad)), centre.y + static_cast<int>(length * std::sin(rad))};
}
}

DialHands ComputeDialHands(int hour, int minute, int second, POINT centre, int pointerSize)
{
    const int h = hour % 12, m = minute, s = second + 1;
    DialHands d{};
    // The hour hand moves on by half a degree a minute, in whole degrees: 3:30 gives 15 + 90 + 270
    // = 375, halfway between 3 and 4. Angles above 360 need no reduction for sine and cosine.
    d.hourAngle = m / 2 + h * 30 + 270;
    d.minuteAngle = s / 10 + m * 6 + 270;
    d.secondAngle = s * 6 + 270;
    d.hourEnd = HandEnd(centre, pointerSize / 2, d.hourAngle);
    d.minuteEnd = HandEnd(centre, pointerSize * 2 / 3, d.minuteAngle);
    d.secondEnd = HandEnd(centre, pointerSize, d.secondAngle);
    return d;
}

LedGeometry LayoutLedDigits(int totalWidth, int height, int gap, int thickness, int* usedWidth)
{
    LedGeometry g;
    // Width 200, gap 4 and thickness 6 leave 152, so each digit is 25 wide.
    g.digitWidth = (totalWidth - 5 * gap - 2 * thickness - 16) / 6;
    if (g.digitWidth < 0) g.digitWidth = 0;
    g.digitHeight = height;
    g.gap = gap;
    g.colonSide = thickness;
    g.thickness = thickness;
    // This matches PlaceLedDigits: three pairs with one gap each, and two colons with 5 pixels on
    // either side. The same numbers give 194.
    if (usedWidth) *usedWidth = 6 * g.digitWidth + 3 * gap + 2 * thickness + 20;
    return g;
}

void PlaceLedDigits(const LedGeometry& g, int x, int digitLeft[6], int colonLeft[2])
{
    for (int pair = 0; pair < 3; ++pair) {
        digitLeft[2 * pair] = x;
        digitLeft[2 * pair + 1] = x + g.gap + g.digitWidth;
        const int right = digitLeft[2 * pair + 1] + g.digitWidth;
        // From x 0 with those sizes the digits stand at 0 and 29, the colon at 59 and the next
        // pair at 70. The last pair has no colon.
        if (pair < 2) colonLeft[pair] = right + 5;
        x = right + g.colonSide + 10;
    }
}

int LedSegmentsOf(char ch)
{
    // Indexed by digit value, so the rows must stay in order from 0 to 9.
    static const int kSegments[10] = {
        SEG_TOP | SEG_UPPER_LEFT | SEG_UPPER_RIGHT | SEG_LOWER_LEFT | SEG_LOWER_RIGHT | SEG_BOTTOM,
        SEG_UPPER_RIGHT | SEG_LOWER_RIGHT,
        SEG_TOP | SEG_UPPER_RIGHT | SEG_MIDDLE | SEG_LOWER_LEFT | SEG_BOTTOM,
        SEG_TOP | SEG_UPPER_RIGHT | SEG_MIDDLE | SEG_LOWER_RIGHT | SEG_BOTTOM,
        SEG_UPPER_LEFT | SEG_UPPER_RIGHT | SEG_MIDDLE | SEG_LOWER_RIGHT,
        SEG_TOP | SEG_UPPER_LEFT | SEG_MIDDLE | SEG_LOWER_RIGHT | SEG_BOTTOM,
        SEG_TOP | SEG_UPPER_LEFT | SEG_MIDDLE | SEG_LOWER_LEFT | SEG_LOWER_RIGHT | SEG_BOTTOM,
        SEG_TOP | SEG_UPPER_RIGHT | SEG_LOWER_RIGHT,
        SEG_TOP | SEG_UPPER_LEFT | SEG_UPPER_RIGHT | SEG_MIDDLE | SEG_LOWER_LEFT | SEG_LOWER_RIGHT | SEG_BOTTOM,
        SEG_TOP | SEG_UPPER_LEFT | SEG_UPPER_RIGHT | SEG_MIDDLE | SEG_LOWER_RIGHT | SEG_BOTTOM,
    };
    // Other characters light no segment.
    return (ch >= '0' && ch <= '9') ? kSegments[ch - '0'] : 0;
}
