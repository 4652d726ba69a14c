/*
 * Breaks a text into lines by adding up character widths and groups the lines into pages.
 * BreakLine does the measuring; Paginate runs it over the whole text and records where each page
 * starts, and PageLines runs it again from one recorded start to get that page's lines. The
 * metrics, margins, client size and line height must stay the same between these two calls, or the
 * lines no longer match the recorded starts.
 */
#include "TextPageLayout.h"
#include <cwctype>

namespace {
bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// A letter or digit of a word that a wrap must not split (double-byte characters break anywhere).
bool IsWordCharacter(wchar_t c) { return c < 255 && std::iswalnum(c); }

// The line may be cut after this character.
bool IsBreakPoint(wchar_t c) { return c == L'/' || c == L'\\' || c == L'\t' || c == L' ' || c >= 255; }

int RunKindOf(wchar_t c)
{
    if (c == L'\t') return TEXTRUN_TAB;
    return TextPageLayout::IsDoubleByte(c) ? TEXTRUN_DOUBLE : TEXTRUN_SINGLE;
}
}

void TextPageLayout::BreakLine(const wchar_t* text, int length, int start, int indent, TextLine& line) const
{
    line.runCount = 0;
    line.start = start;
    line.end = start;
    line.next = start;
    line.nextIndent = 0;
    // With no text left the line comes back empty and next equals start, which both callers take
    // as the signal to stop.
    if (!text || start >= length) return;

    const TextMetricsTable& m = metrics;
    const int left = marginLeft;
    const int limit = clientWidth - marginRight;
    // The tab width is a divisor below, so zero or a negative value becomes 1.
    const int tab = m.tabWidth > 0 ? m.tabWidth : 1;
    int x = left + indent;
    int pos = start;
    bool brokeAtLineEnd = false;
    int lastBreak = -1;   // offset after the last break point on the line

    while (pos < length) {
        const wchar_t c = text[pos];
        if (IsLineBreak(c)) {
            ++pos;
            if (pos < length && IsLineBreak(text[pos])) ++pos;   // CR LF, LF CR, LF LF: one break
            // The end moves back over the break characters while next stays behind them: for
            // "ab\r\ncd" from 0, end is 2 and next is 4.
            line.end = pos;
            while (line.end > start && IsLineBreak(text[line.end - 1])) --line.end;
            line.next = pos;
            brokeAtLineEnd = true;
            break;
        }
        const int kind = RunKindOf(c);
        int advance;
        if (kind == TEXTRUN_TAB) {
            const int fromStart = x - left;
            // A tab runs to the next multiple of the tab width, counted from the left margin. With
            // a width of 20, a tab at 25 advances 15, and one at exactly 20 advances a full 20.
            advance = (fromStart / tab + 1) * tab - fromStart;
        } else if (kind == TEXTRUN_SINGLE) {
            // A single character is at most 254 here, so the index stays clear of slot 255, which
            // holds the double-byte width.
            advance = m.widths[c] + m.charSpacing;
        } else {
            advance = m.widths[255] + 2 * m.charSpacing;
        }
        const bool newRun = line.runCount == 0 || line.runs[line.runCount - 1].kind != kind;
        const bool lineEmpty = pos == start;
        // The line ends before a character that passes the width, or that would need a run
        // beyond the last one a line holds.
        if (!lineEmpty && (x + advance > limit || (newRun && line.runCount == TextLine::MAX_RUNS))) break;
        if (newRun) line.runs[line.runCount++] = TextRun{kind, pos, 0, x};
        ++line.runs[line.runCount - 1].count;
        x += advance;
        // The break character itself stays on the line, so the offset is the one after it.
        if (IsBreakPoint(c)) lastBreak = pos + 1;
        ++pos;
    }
    if (!brokeAtLineEnd) {
        line.end = pos;
        line.next = pos;
        // Word wrap: a cut inside a word moves back to the last break point of the line.
        if (pos < length && pos > start && IsWordCharacter(text[pos - 1]) && IsWordCharacter(text[pos]) &&
            lastBreak > start && lastBreak < pos) {
            // If "ab cdef" stops fitting at offset 5, lastBreak is 3: the line keeps "ab " and the
            // next starts at "c". A word that fills the whole line leaves no break point after
            // start and is cut where the width ends.
            line.end = line.next = lastBreak;
            while (line.runCount > 0 && line.runs[line.runCount - 1].start >= lastBreak) --line.runCount;
            // At least one run is left, because the first run begins at start and lastBreak lies
            // beyond it.
            TextRun& last = line.runs[line.runCount - 1];
            last.count = lastBreak - last.start;
        }
    }

    // Indent of the next line.
    if (brokeAtLineEnd || !metrics.hangingIndent) {
        line.nextIndent = 0;
    } else if (indent == 0) {
        // A wrapped paragraph that opens with a tab lines up its following lines one tab in; they
        // pass that indent on until a line break resets it.
        line.nextIndent = (line.runCount > 0 && line.runs[0].kind == TEXTRUN_TAB) ? tab : 0;
    } else {
        line.nextIndent = indent;
    }
}

int TextPageLayout::LinesPerPage() const
{
    if (lineHeight <= 0) return 0;
    const int room = clientHeight - marginTop - marginBottom;
    return room > 0 ? room / lineHeight : 0;
}

std::vector<TextPageStart> TextPageLayout::Paginate(const wchar_t* text, int length) const
{
    std::vector<TextPageStart> pages;
    if (!text || length <= 0) return pages;
    if (clientWidth <= marginLeft + marginRight || clientHeight <= marginTop + marginBottom) return pages;
    const int perPage = LinesPerPage();
    if (perPage <= 0) return pages;

    TextLine line;
    int pos = 0, indent = 0, lineNo = 0;
    while (pos < length) {
        if (lineNo % perPage == 0) {
            // Text beyond the last allowed page gets no page start and so cannot be shown.
            if (static_cast<int>(pages.size()) == USED_PAGES) break;
            // The indent is stored too, since a page can begin in the middle of a wrapped
            // paragraph.
            pages.push_back(TextPageStart{pos, indent});
        }
        BreakLine(text, length, pos, indent, line);
        if (line.next <= pos) break;   // cannot happen: a line takes at least one character
        pos = line.next;
        indent = line.nextIndent;
        ++lineNo;
    }
    return pages;
}

std::vector<TextLine> TextPageLayout::PageLines(const wchar_t* text, int length,
                                                const std::vector<TextPageStart>& pages, int page) const
{
    std::vector<TextLine> lines;
    if (page < 0 || page >= static_cast<int>(pages.size())) return lines;
    const int perPage = LinesPerPage();
    // The last page has no successor and may run to the end of the text; the perPage test in the
    // loop still holds it to one page when paging stopped early.
    const int stop = page + 1 < static_cast<int>(pages.size()) ? pages[page + 1].offset : length;
    int pos = pages[page].offset, indent = pages[page].indent;
    while (pos < stop && static_cast<int>(lines.size()) < perPage) {
        TextLine line;
        BreakLine(text, length, pos, indent, line);
        if (line.next <= pos) break;
        lines.push_back(line);
        pos = line.next;
        indent = line.nextIndent;
    }
    return lines;
}

int TextPageLayout::PageOf(const std::vector<TextPageStart>& pages, int offset)
{
    int page = 0;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (pages[i].offset <= offset) page = i;
    return page;
}
