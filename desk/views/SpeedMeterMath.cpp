/*
 * Turns raw keystroke counts and time into speed, accuracy and bar lengths in pixels, and checks
 * format texts before they are used. The figures stay doubles until a bar length or shown number
 * is cut to an integer. Only the pulse level keeps state between calls.
 */
#include "SpeedMeterMath.h"
#include <cstring>

double MeterSpeed(const MeterValues& v)
{
    if (v.elapsedMs == 0) return 0.0;
    return v.typed * 60000.0 / v.elapsedMs;
}

double MeterAccuracy(const MeterValues& v)
{
    if (v.typed == 0) return 0.0;
    return v.correct * 100.0 / v.typed;
}

int SpeedBarLength(double speed, int fullMarkSpeed, int barWidth)
{
    if (speed > fullMarkSpeed) return barWidth;
    if (fullMarkSpeed <= 0) return 0;     // only a speed of 0 is left here
    return static_cast<int>(speed * barWidth / fullMarkSpeed);
}

int AccuracyBarLength(double accuracy, int barWidth) { return static_cast<int>(barWidth * accuracy * 0.01); }

int WinkBarLength(int level, int barWidth) { return barWidth * level / 100; }

// Truncates rather than rounds: 299 characters per minute show as 59 words.
int ShownSpeed(double speed, BOOL words) { return static_cast<int>(words ? speed * 0.2 : speed); }

BarPieces SplitBar(int length, int endCap)
{
    BarPieces p;
    if (length <= 0) return p;
    // Length 20 with caps of 6 leaves a middle of 8; length 4 gives two caps of 2 and no middle.
    p.cap = length < endCap ? length / 2 : endCap;
    const int middle = length - 2 * endCap;
    p.middle = middle > 0 ? middle : 0;
    return p;
}

BOOL CWinkLevel::Step()
{
    --m_nLevel;
    if (m_nLevel <= 0) {
        m_nLevel = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL IsSingleNumberFormat(const char* format, const char* kinds)
{
    if (!format || !kinds) return FALSE;
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && strchr("-+ #0", *p)) ++p;
        // Width and precision of at most two digits: a longer one is a size taken from the file.
        int digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            if (++digits > 2) return FALSE;
        if (*p == '.') {
            ++p;
            for (digits = 0; *p >= '0' && *p <= '9'; ++p)
                if (++digits > 2) return FALSE;
        }
        // The end of the text is tested first because strchr would find the terminator in kinds.
        // Length modifiers and '*' fail here too, unless kinds lists them, so "%ld" is refused for
        // "di".
        if (!*p || !strchr(kinds, *p)) return FALSE;
        ++conversions;
    }
    return conversions == 1;
}
