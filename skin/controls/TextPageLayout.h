// TextPageLayout: the line breaking and paging of the paged text viewer, kept apart from the
// window so that both can be checked without one. The viewer measures its font into a width
// table once, and the very same table breaks the lines for paging and for drawing, so a page
// always draws exactly the lines that paging counted for it.
#pragma once
#include <windows.h>
#include <vector>

enum TextRunKind { TEXTRUN_TAB = 0, TEXTRUN_SINGLE = 1, TEXTRUN_DOUBLE = 2 };

struct TextRun {
    int kind;    // TextRunKind
    int start;   // character offset in the text
    int count;   // characters
    int x;       // pixel position where the run starts
};

struct TextLine {
    enum { MAX_RUNS = 32 };
    TextRun runs[MAX_RUNS];
    int runCount = 0;
    int start = 0;        // offset of the first character
    int end = 0;          // offset after the last character shown (line breaks excluded)
    int next = 0;         // where the next line starts (after a consumed line break)
    int nextIndent = 0;   // indent of the next line
};

// A page begins with a line at this offset, indented by this many pixels.
struct TextPageStart {
    int offset;
    int indent;
};

struct TextMetricsTable {
    // widths[0..254]: advance of that character; widths[255]: advance of every double-byte one.
    int widths[256] = {};
    int charSpacing = 1;
    int tabWidth = 20;
    BOOL hangingIndent = TRUE;
};

class TextPageLayout {
public:
    enum { MAX_PAGES = 64, USED_PAGES = 63 };

    TextMetricsTable metrics;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int clientWidth = 0, clientHeight = 0;
    int lineHeight = 0;   // line spacing + external leading + font height

    // Breaks the line that starts at start with the given indent. A line always takes at least
    // one character when there is one, so paging ends however narrow the window is.
    void BreakLine(const wchar_t* text, int length, int start, int indent, TextLine& line) const;

    // Lines that fit on a page; 0 when there is no room.
    int LinesPerPage() const;

    // Page starts of the text (at most 63); empty without text or room.
    std::vector<TextPageStart> Paginate(const wchar_t* text, int length) const;

    // The lines of one page, as paging counted them.
    std::vector<TextLine> PageLines(const wchar_t* text, int length, const std::vector<TextPageStart>& pages,
                                    int page) const;

    // The page that holds the character offset (the last page for one beyond it).
    static int PageOf(const std::vector<TextPageStart>& pages, int offset);

    static bool IsDoubleByte(wchar_t c) { return c >= 255; }
};
