/*
 * Breaks a borrowed text into lines, runs and pages for an area of a given width. SetText empties
 * the page table, BuildPageTable refills it by stepping through the text with LayoutLine, and the
 * page lookups read it. The table rests on the text, metrics and width, and in free typing also on
 * the typed count, so it has to be built again when one of them changes. BuildPageTable and
 * PlaceCaret share one scratch line, so even the const PlaceCaret writes to the object.
 */
#include "BoardLayout.h"

namespace {
bool IsBreakPoint(WCHAR ch)
{
    // Word break may end a line after one of these, so text of double-class characters can be
    // split between any two of them.
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == 0x3000 ||
           BoardCharClass(ch) == BOARD_CLASS_DOUBLE;
}

bool IsLetterOrDigit(WCHAR ch)
{
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}
}

int BoardCharClass(WCHAR ch)
{
    // A line feed is not listed, so it counts as a single character with a width of its own and
    // does not end a line.
    if (ch == L'\t' || ch == L'\r' || ch == L' ') return BOARD_CLASS_SPECIAL;
    return ch <= 128 ? BOARD_CLASS_SINGLE : BOARD_CLASS_DOUBLE;
}

int BoardLinesPerPage(int areaHeight, int lineHeight, int lineGap, bool singleLine)
{
    // With two rows per line, height 20 and gap 6 the step is 48, so an area of 300 holds 6 lines;
    // with single rows the step is 26 and it holds 11.
    int step = singleLine ? lineHeight + lineGap : 2 * lineHeight + lineGap + 2;
    if (lineHeight + lineGap <= 0 || step <= 0) return 1;
    int lines = areaHeight / step;
    return lines < 1 ? 1 : lines;
}

void CBoardLayout::SetText(const WCHAR* text, int length, const WCHAR* typed, int typedCount)
{
    m_text = text;
    m_length = text && length > 0 ? length : 0;
    m_typed = typed;
    m_typedCount = typedCount;
    // Every line holds at least one character, so a text never has more pages than characters
    // (one more for the empty line after a closing carriage return).
    size_t need = static_cast<size_t>(m_length) + 2;
    // The table only grows, so a shorter text reuses the memory.
    if (m_pages.size() < need) m_pages.resize(need);
    m_pageCount = 0;
}

int CBoardLayout::LaidOutLength() const
{
    if (!m_text) return 0;
    // The typed count is held between 0 and the text length, because the layout reads m_text up to
    // this value.
    if (m_freeTyping) return m_typedCount < 0 ? 0 : (m_typedCount < m_length ? m_typedCount : m_length);
    return m_length;
}

int CBoardLayout::Advance(WCHAR ch) const
{
    switch (BoardCharClass(ch)) {
    case BOARD_CLASS_DOUBLE:
        return m_metrics.widths[255];
    case BOARD_CLASS_SPECIAL:
        if (ch == L'\t') return m_metrics.tabWidth;
        if (ch == L'\r') return 0;
        return m_metrics.blankWidth ? m_metrics.blankWidth : m_metrics.widths[' '];
    default:
        // Only codes up to 128 get here, so the index stays inside the table.
        return m_metrics.widths[ch];
    }
}

int CBoardLayout::StateAt(int offset) const
{
    if (!m_typed || offset >= m_typedCount || offset < 0) return BOARD_UNTYPED;
    return m_typed[offset] == m_text[offset] ? BOARD_CORRECT : BOARD_WRONG;
}

// The first pass finds how many characters fit, the second records their places and runs. For a
// pos inside the text at least one character is taken, so callers that step by the result always
// move on.
int CBoardLayout::LayoutLine(int pos, BoardLine& line) const
{
    line.start = pos;
    line.count = 0;
    line.runCount = 0;
    line.x[0] = 0;
    const int length = LaidOutLength();
    if (pos < 0 || pos >= length) return 0;

    // Where the line ends.
    int n = 0, x = 0;
    bool byWidth = false;
    while (pos + n < length && n < BOARD_LINE_MAX_CHARS) {
        WCHAR ch = m_text[pos + n];
        int right = x + Advance(ch);
        // The spacing after the last character may hang over the edge. At width 100, advance 10
        // and spacing 3 the eighth character would span 91 to 101, so the line keeps seven.
        if (right > m_width) {
            byWidth = true;
            // A first character wider than the area is kept, or the line would be empty.
            if (n > 0) break;
        }
        int cls = BoardCharClass(ch);
        x = right + (cls == BOARD_CLASS_DOUBLE ? 2 : 1) * m_metrics.spacing;
        ++n;
        if (ch == L'\r' || byWidth) break;
    }
    // Only a cut by width with a letter or digit on both sides splits a word; the character cap
    // leaves byWidth false.
    if (m_metrics.wordBreak && byWidth && pos + n < length && IsLetterOrDigit(m_text[pos + n]) &&
        IsLetterOrDigit(m_text[pos + n - 1])) {
        // In "one two" cut before the "w", n is 5; the blank at 3 makes it 4 and "two" moves down
        // whole. Without a break point the word stays cut at the edge.
        for (int b = n - 2; b >= 0; --b) {
            if (IsBreakPoint(m_text[pos + b])) {
                n = b + 1;
                break;
            }
        }
    }

    // Places and runs of the characters kept.
    x = 0;
    // No class or state is -1, so the first character always opens a run.
    int prevClass = -1, prevState = -1;
    for (int i = 0; i < n; ++i) {
        WCHAR ch = m_text[pos + i];
        int cls = BoardCharClass(ch);
        int state = StateAt(pos + i);
        if (cls != prevClass || state != prevState) {
            if (line.runCount) line.runs[line.runCount - 1].end = pos + i;
            line.runs[line.runCount++] = BoardRun{pos + i, x, cls, state, pos + i + 1};
            prevClass = cls;
            prevState = state;
        }
        line.x[i] = x;
        x += Advance(ch) + (cls == BOARD_CLASS_DOUBLE ? 2 : 1) * m_metrics.spacing;
    }
    if (line.runCount) line.runs[line.runCount - 1].end = pos + n;
    line.x[n] = x;
    line.count = n;
    return n;
}

void CBoardLayout::BuildPageTable(int linesPerPage, int fromPage)
{
    m_linesPerPage = linesPerPage < 1 ? 1 : linesPerPage;
    int page = 0, pos = 0;
    // A page not yet in the table cannot be resumed from, so the build then starts at 0.
    if (fromPage > 0 && fromPage < m_pageCount) {
        page = fromPage;
        pos = m_pages[page];
    }
    m_pages[page] = pos;
    m_pageCount = page + 1;
    const int length = LaidOutLength();
    BoardLine* line = &m_scratch;
    int lines = 0;
    for (;;) {
        // A closing carriage return leaves an empty line for the caret. At two lines per page
        // "a\rb\r" fills page 0, and this line opens page 1 at offset 4.
        bool emptyLast = pos == length && pos > 0 && m_text[pos - 1] == L'\r';
        if (pos >= length && !emptyLast) break;
        // A page opens only once another line is known to follow, so a full last page adds no
        // empty one.
        if (lines == m_linesPerPage) {
            if (static_cast<size_t>(m_pageCount) == m_pages.size()) m_pages.push_back(pos);
            else m_pages[m_pageCount] = pos;
            ++m_pageCount;
            lines = 0;
        }
        if (emptyLast) break;
        pos += LayoutLine(pos, *line);
        ++lines;
    }
}

int CBoardLayout::PageStart(int page) const
{
    if (m_pageCount <= 0 || page < 0) return 0;
    if (page >= m_pageCount) page = m_pageCount - 1;
    return m_pages[page];
}

int CBoardLayout::PageOfOffset(int offset) const
{
    if (m_pageCount <= 1) return 0;
    int lo = 0, hi = m_pageCount - 1;   // the last page whose start is at or below the offset
    while (lo < hi) {
        // Rounding up is needed: with lo 3 and hi 4, rounding down would give 3 again and never
        // end.
        int mid = (lo + hi + 1) / 2;
        if (m_pages[mid] <= offset) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

bool CBoardLayout::CaretOnLine(const BoardLine& line, int* x, bool* nextLine) const
{
    *nextLine = false;
    const int end = line.start + line.count;
    if (m_typedCount >= line.start && m_typedCount < end) {
        *x = line.x[m_typedCount - line.start];
        return true;
    }
    // After the last character of the text: behind it, or at the start of the next line after a
    // carriage return.
    if (line.count > 0 && m_typedCount == end && end == LaidOutLength()) {
        if (m_text[end - 1] == L'\r') {
            *x = 0;
            *nextLine = true;
        } else {
            *x = line.x[line.count];
        }
        return true;
    }
    return false;
}

CBoardLayout::CaretPlace CBoardLayout::PlaceCaret(int pageStart, int lines) const
{
    const int length = LaidOutLength();
    if (length == 0) return {0, 0};
    int pos = pageStart;
    for (int i = 0; i < lines && pos < length; ++i) {
        int n = LayoutLine(pos, m_scratch);
        int x;
        bool next;
        if (CaretOnLine(m_scratch, &x, &next)) {
            if (!next) return {i, x};
            // Below the last line the caret is on the following page, hence -1.
            return {i + 1 < lines ? i + 1 : -1, 0};
        }
        pos += n;
    }
    return {-1, 0};
}
