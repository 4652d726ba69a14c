// The small in-line markup of the report templates, apart from any window or device.
// A line is a sequence of segments. A tag "<...>" starts a new segment that runs to the next "<";
// text before the first tag is a segment in the normal font. The tag's letter after "<" chooses
// the font (l large, m middle, b bold, s small, anything else normal); " width" with digits gives
// a fixed width in page pixels; " right" puts the line's last segment at the right margin. Two
// tags with nothing between them: the later one counts. Text after a "<" that is never closed is
// not drawn. The lines "%LINE%" and "%THICK_LINE%" are rules.
#pragma once
#include "../../framework/KlString.h"
#include <windows.h>

enum ReportFont { RF_NORMAL = 0, RF_SMALL = 1, RF_BOLD = 2, RF_MIDDLE = 3, RF_LARGE = 4, RF_COUNT = 5 };

// Limits of one line: the segment table, and the characters of a tag or of a segment's text.
enum { MARKUP_MAX_SEGMENTS = 128, MARKUP_MAX_TEXT = 259 };

struct MarkupSegment {
    int start = 0, end = 0;   // the text: bytes [start, end) of the line
    int font = RF_NORMAL;
    int fixedWidth = 0;       // 0: as wide as its text
    bool right = false;
    int width = 0;            // the fixed width, else the measured one
    int height = 0;           // measured
    int x = 0, top = 0;       // placed, in page pixels
};

// The font, fixed width and right flag of a tag's text (what lies between "<" and ">").
int MarkupTagFont(const char* tag);
// The first run of digits after " width" in the tag; 0 without one.
int ParseTagWidth(const char* tag);
bool MarkupTagRight(const char* tag);

struct MarkupLine {
    MarkupSegment segments[MARKUP_MAX_SEGMENTS];
    int count = 0;
    unsigned tagFonts = 0;    // bit per font of every tag in the line
    int height = 0;           // the largest line height among the normal font and the tags' fonts
    int totalWidth = 0;       // the sum of the measured text widths
};

// Cuts a line into segments; nothing is written past the table or the text limit (further
// segments and the rest of an over-long text are left out).
void ParseMarkupLine(const char* line, MarkupLine& out);

// Text sizes of the report's fonts on the device the line is laid out for.
class MarkupMeasure {
public:
    virtual ~MarkupMeasure() = default;
    virtual SIZE TextSize(int font, const char* text, int length) = 0;
    virtual int LineHeight(int font) = 0;
};

// Parses, measures and places one line whose top is at y, between the left margin and the right
// margin's x (paper width less right margin), with alignment 0 left, 1 centre, 2 right.
void LayoutMarkupLine(const char* line, int align, int leftX, int rightX, int y, MarkupMeasure& measure,
                      MarkupLine& out);

// The font a line is measured with for the block heights: the first of "<l", "<m", "<b", "<s"
// anywhere in the line, in that order, else the normal font.
int MeasureFontOfLine(const char* line);

enum RuleKind { RULE_NONE = 0, RULE_THIN = 1, RULE_THICK = 2 };
// The rule a line is: exactly "%LINE%" or "%THICK_LINE%".
int RuleOfLine(const char* line);

// Turns the two-character sequences backslash-n and backslash-t into a newline and a TAB,
// leaving the trail bytes of double-byte characters alone.
CString ExpandEscapes(const CString& text);

// One placeholder and its text.
struct Placeholder {
    const char* name;         // with its percent signs, "%USER_NAME%"
    CString value;
};
// Every occurrence of the placeholders in the text replaced in one pass: the texts put in are not
// searched again, and unknown %NAMES% stay as they are.
CString ReplacePlaceholders(const CString& text, const Placeholder* values, int count);
