// The figures and bar arithmetic of the speed meter, apart from its window.
#pragma once
#include <windows.h>

// The seven values the desk gives the meter, in this order.
struct MeterValues {
    int passSpeed;       // not shown
    int fullMarkSpeed;   // full scale of the speed bar, characters per minute
    int spare;           // not used
    int wordsFlag;       // non-zero: words per minute
    int typed;           // keystrokes typed
    int correct;         // keystrokes correct
    int elapsedMs;
};
static_assert(sizeof(MeterValues) == 28, "seven 32-bit values");

// Characters per minute; 0 when no time has passed.
double MeterSpeed(const MeterValues& v);
// Correct keystrokes in percent of those typed; 0 when nothing was typed.
double MeterAccuracy(const MeterValues& v);
// The speed bar: full above the full-mark speed, else in proportion to it (a full mark of 0 or
// less gives a full bar for any speed and an empty one for none).
int SpeedBarLength(double speed, int fullMarkSpeed, int barWidth);
int AccuracyBarLength(double accuracy, int barWidth);
int WinkBarLength(int level, int barWidth);
// The number shown beside the speed bar: words (a fifth of the characters) or characters.
int ShownSpeed(double speed, BOOL words);

// How a bar of a given length is put together from the images of one row: a left cap, a
// stretched middle (0 for none) and a right cap. The caps are the skin's end-cap width, or half
// the length when the whole bar is shorter than one cap.
struct BarPieces {
    int cap = 0;
    int middle = 0;
};
BarPieces SplitBar(int length, int endCap);

// The keystroke pulse: full on a keystroke, one step down every tick until it is empty.
class CWinkLevel {
public:
    // A keystroke: full, then the first step at once.
    void Wink() { m_nLevel = 100; Step(); }
    // One step down; FALSE once the pulse is empty (its timer can go).
    BOOL Step();
    void Clear() { m_nLevel = 0; }
    int Level() const { return m_nLevel; }

private:
    int m_nLevel = 0;
};

// TRUE when a format text from the string file holds exactly one conversion, of one of the given
// kinds (for instance "d" or "f"), besides "%%", with a width and precision of at most two digits:
// only such a text may format the meter's number.
BOOL IsSingleNumberFormat(const char* format, const char* kinds);
