// The arithmetic of the desk's clock, apart from its window: the exercise time measured on the
// tick counter with pauses left out, the limit, the six LED characters, the hands of the dial and
// the geometry of the seven-segment digits. Ticks are passed in, so tests drive it without a clock.
#pragma once
#include <windows.h>

// A limit of this many seconds is no limit.
enum : DWORD { CLOCK_NO_LIMIT = 0xFFFFFFFFu };

class CClockTiming {
public:
    // Only while not running.
    BOOL SetLimit(DWORD seconds);
    // FALSE while running. A clock started paused counts nothing until it is resumed.
    BOOL Start(DWORD now, BOOL paused, BOOL countDown);
    // FALSE when not running; running, paused and elapsed become 0.
    BOOL Stop();
    // FALSE when not running. Pausing a paused clock keeps the pause that is already under way, and
    // resuming a running clock adds nothing, so a pause is never counted twice or against the time.
    BOOL Pause(DWORD now, BOOL on);
    // 0 when not running; the kept time while paused.
    DWORD GetElapsedMs(DWORD now) const;
    // One tick: while running and not paused the elapsed time is brought up to date; TRUE when the
    // limit is reached (then nothing more should be drawn or told on this tick).
    BOOL Tick(DWORD now);
    // The seconds the digits show while running: the time left when counting down (never below 0),
    // else the time counted.
    DWORD ShownSeconds() const;

    BOOL IsRunning() const { return m_bRunning; }
    BOOL IsPaused() const { return m_bPaused; }
    BOOL IsCountDown() const { return m_bCountDown; }
    DWORD Limit() const { return m_dwLimit; }
    DWORD Elapsed() const { return m_dwElapsed; }

private:
    DWORD m_dwStart = 0;          // tick of the start, moved forward by every pause
    DWORD m_dwElapsed = 0;
    DWORD m_dwLimit = CLOCK_NO_LIMIT;
    DWORD m_dwPauseStart = 0;     // tick at which the present pause began
    BOOL m_bRunning = FALSE, m_bPaused = FALSE, m_bCountDown = TRUE;
};

// The six characters HHMMSS of a number of seconds ("%02d" each). Times of 100 hours and more
// show 99 59 59: the display has two hour digits.
void FormatClockDigits(DWORD seconds, char out[7]);
// The six characters of a time of day.
void FormatTimeOfDayDigits(const SYSTEMTIME& time, char out[7]);

// The three hands of the dial for a time of day: angles in degrees (0 right, 90 down, 270 up) and
// end points from the centre (lengths: hour half the pointer size, minute two thirds, second whole).
struct DialHands {
    int hourAngle, minuteAngle, secondAngle;
    POINT hourEnd, minuteEnd, secondEnd;
};
DialHands ComputeDialHands(int hour, int minute, int second, POINT centre, int pointerSize);

// Geometry of the six LED digits.
struct LedGeometry {
    int digitWidth = 0, digitHeight = 0, gap = 0, colonSide = 0, thickness = 0;
};
// The digits for a total width and height, the gap between the digits of a pair and the segment
// thickness; usedWidth receives the width they take.
LedGeometry LayoutLedDigits(int totalWidth, int height, int gap, int thickness, int* usedWidth);
// Left edge of each digit, and of the two colons, for digits starting at x.
void PlaceLedDigits(const LedGeometry& g, int x, int digitLeft[6], int colonLeft[2]);

// The seven segments of a digit.
enum LedSegment {
    SEG_TOP = 1, SEG_UPPER_LEFT = 2, SEG_UPPER_RIGHT = 4, SEG_MIDDLE = 8, SEG_LOWER_LEFT = 16,
    SEG_LOWER_RIGHT = 32, SEG_BOTTOM = 64,
};
// The segments lit for a character; 0 for anything but '0'..'9'.
int LedSegmentsOf(char ch);
