// CBoardLayout: the arithmetic of the typing board without a window. It breaks the source text
// into lines of the text-area width (word break, carriage returns, TAB and blank boxes), splits
// each line into runs of one character class and typing state, keeps the page table, and places
// the caret. The board window measures the fonts into BoardMetrics and draws what this returns.
//
// Widths depend on the source characters only, so the page table never changes while the user
// types: a keystroke needs the page's lines again, nothing more.
#pragma once
#include <windows.h>
#include <vector>

enum {
    BOARD_LINE_MAX_CHARS = 512,              // a line ends after this many characters
    BOARD_LINE_MAX_RUNS = BOARD_LINE_MAX_CHARS,   // every character may start a run of its own
    BOARD_MIN_PAGE_TABLE = 2048,
};

// Character classes and typing states of the runs.
enum { BOARD_CLASS_SPECIAL = 0, BOARD_CLASS_SINGLE = 1, BOARD_CLASS_DOUBLE = 2 };
enum { BOARD_UNTYPED = 0, BOARD_CORRECT = 1, BOARD_WRONG = 2 };

struct BoardMetrics {
    // Entries 1..254 the widths of those characters, 0 the average width, 255 one double-byte
    // character.
    int widths[256] = {};
    int tabWidth = 0;
    int blankWidth = 0;        // 0: a blank takes its own width (no blank label)
    int spacing = 3;           // extra pixels after a character, twice after a double-byte one
    bool wordBreak = true;
};

struct BoardRun {
    int first;                 // text offset of the run's first character
    int x;                     // x of that character, from the text area's left edge
    int cls;                   // BOARD_CLASS_*
    int state;                 // BOARD_UNTYPED, BOARD_CORRECT, BOARD_WRONG
    int end;                   // offset after the run's last character
};

// One laid-out line: its characters' x places and its runs.
struct BoardLine {
    int start = 0;             // text offset of the first character
    int count = 0;             // characters on the line
    int runCount = 0;
    int x[BOARD_LINE_MAX_CHARS + 1] = {};   // x of each character, x[count] after the last
    BoardRun runs[BOARD_LINE_MAX_RUNS] = {};
};

int BoardCharClass(WCHAR ch);
// Lines that fit into a text area of this height (at least 1).
int BoardLinesPerPage(int areaHeight, int lineHeight, int lineGap, bool singleLine);

class CBoardLayout {
public:
    // Texts are borrowed; typed may be null. The page table is not built here.
    void SetText(const WCHAR* text, int length, const WCHAR* typed, int typedCount);
    void SetTypedCount(int typedCount) { m_typedCount = typedCount; }
    void SetMetrics(const BoardMetrics& m) { m_metrics = m; }
    void SetWidth(int width) { m_width = width; }
    // Free typing lays out only what has been typed.
    void SetFreeTyping(bool on) { m_freeTyping = on; }

    const BoardMetrics& Metrics() const { return m_metrics; }
    int Width() const { return m_width; }
    int TypedCount() const { return m_typedCount; }
    // Characters that are laid out: the text, or in free typing the typed part of it.
    int LaidOutLength() const;
    const WCHAR* Text() const { return m_text; }
    const WCHAR* Typed() const { return m_typed; }

    // The advance of a character (without the spacing).
    int Advance(WCHAR ch) const;
    // The typing state of the character at offset (0 beyond the typed count).
    int StateAt(int offset) const;
    // Lays out the line that starts at pos into line; the number of characters on it.
    int LayoutLine(int pos, BoardLine& line) const;

    // Page starts every linesPerPage lines, from the page fromPage on (-1 or 0: from the start;
    // the pages before it are kept).
    void BuildPageTable(int linesPerPage, int fromPage = -1);
    int PageCount() const { return m_pageCount; }
    int PageStart(int page) const;
    int PageOfOffset(int offset) const;
    int LinesPerPage() const { return m_linesPerPage; }

    // Where the caret stands on the page that starts at pageStart: the line (0-based, -1 when it is
    // not on the page) and x from the text area's left edge.
    struct CaretPlace { int line; int x; };
    CaretPlace PlaceCaret(int pageStart, int lines) const;
    // The caret on this laid-out line: its x, and whether it stands at the start of the next line
    // (after a closing carriage return). FALSE when it is not on the line.
    bool CaretOnLine(const BoardLine& line, int* x, bool* nextLine) const;

private:
    const WCHAR* m_text = nullptr;
    const WCHAR* m_typed = nullptr;
    int m_length = 0;
    int m_typedCount = 0;
    int m_width = 0;
    bool m_freeTyping = false;
    BoardMetrics m_metrics;
    std::vector<int> m_pages = std::vector<int>(BOARD_MIN_PAGE_TABLE, 0);
    int m_pageCount = 0;
    int m_linesPerPage = 1;
    mutable BoardLine m_scratch;
};
