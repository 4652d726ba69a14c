/*
 * Checks how the board's text is divided into lines, runs and pages and where the caret stands, by
 * arithmetic alone, without a window or a font. Each layout test gives a CBoardLayout made-up
 * metrics, a width and a text, in that order, and only then asks for lines, pages or the caret. A
 * line is found from its start offset, and the length returned leads to the next one. Pages need
 * BuildPageTable first, while the caret is looked up from a page start and a line count passed in.
 * Round widths let the expected numbers be worked out by hand.
 */
#include "views/BoardLayout.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Latin characters 10 pixels, double-byte 20, TAB 30, blank its own 10; no spacing unless asked.
BoardMetrics FixedMetrics(int spacing = 0, bool wordBreak = true)
{
    BoardMetrics m;
    for (int i = 0; i < 255; ++i) m.widths[i] = 10;
    // The last entry serves all double-byte characters; the entries below it are for single
    // characters.
    m.widths[255] = 20;
    m.tabWidth = 30;
    // Zero means that blanks have no label box and keep their entry in widths, here 10. A test
    // that sets 24 gets blanks 24 wide.
    m.blankWidth = 0;
    m.spacing = spacing;
    m.wordBreak = wordBreak;
    return m;
}

// The lengths of the lines of the whole text.
std::vector<int> LineLengths(CBoardLayout& layout)
{
    std::vector<int> out;
    BoardLine line;
    int pos = 0, n;
    // LayoutLine returns the number of characters it placed, and 0 at the end of the text, which
    // ends the loop.
    while ((n = layout.LayoutLine(pos, line)) > 0) {
        out.push_back(n);
        pos += n;
    }
    return out;
}

std::wstring Repeat(const std::wstring& piece, int times)
{
    std::wstring s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}
}

TEST(BoardLayout, LineBreaks)
{
    // At width 75 seven characters of 10 fit, "aaaa bb". Word break goes back to just after the
    // blank, giving 5, while without it the line keeps all 7. At width 95 the nine characters
    // "aaaa bbbb" fit exactly up to a blank, so nothing is moved back and that blank starts the
    // second line.
    struct Case {
        const char* name;
        std::wstring text;
        int width;
        bool wordBreak;
        std::vector<int> lines;
    } cases[] = {
        {"word break ends after the last blank", L"aaaa bbbb cccc", 75, true, {5, 5, 4}},
        {"without word break the width decides", L"aaaa bbbb cccc", 75, false, {7, 7}},
        {"a blank at the edge needs no break", L"aaaa bbbb cccc", 95, true, {9, 5}},
        {"one long word breaks inside", L"abcdefghij", 45, true, {4, 4, 2}},
        {"Chinese breaks after any character", L"\x4e2d\x6587\x4e2d\x6587\x4e2d\x6587", 45, true, {2, 2, 2}},
        {"Chinese then a word breaks after the Chinese", L"\x4e2d\x6587" L"abcd", 75, true, {2, 4}},
        {"carriage return ends its line", L"ab\rcd\r\rx", 1000, true, {3, 3, 1, 1}},
        {"the first character stays even when too wide", L"ab", 5, true, {1, 1}},
        {"a character exactly at the edge fits", L"abc", 30, true, {3}},
        {"a line holds at most 512 characters", std::wstring(600, L'a'), 100000, true, {512, 88}},
        {"empty text has no line", L"", 100, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBoardLayout layout;
        layout.SetMetrics(FixedMetrics(0, c.wordBreak));
        layout.SetWidth(c.width);
        layout.SetText(c.text.c_str(), static_cast<int>(c.text.size()), nullptr, 0);
        EXPECT_EQ(c.lines, LineLengths(layout));
    }
}

TEST(BoardLayout, PlacesOfCharactersWithSpacingTabAndBlank)
{
    // Worked example for spacing 3: a and b advance 10 + 3 each, to 13 and 26, the double-byte
    // character 20 + 2 * 3, to 52, and c ends at 65. A carriage return has no width but still adds
    // its spacing, so with spacing 2 the places go from 12 to 14.
    struct Case {
        const char* name;
        std::wstring text;
        int spacing;
        int blankLabelWidth;
        std::vector<int> x;   // x of every character and after the last
    } cases[] = {
        {"spacing after a character, twice after double-byte", L"ab\x4e2d" L"c", 3, 0, {0, 13, 26, 52, 65}},
        {"TAB box and a blank of its own width", L"a\tb c", 0, 0, {0, 10, 40, 50, 60, 70}},
        {"a blank with a label takes the label's box", L"a b", 0, 24, {0, 10, 34, 44}},
        {"carriage return takes no room", L"a\r", 2, 0, {0, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardMetrics m = FixedMetrics(c.spacing);
        m.blankWidth = c.blankLabelWidth;
        CBoardLayout layout;
        layout.SetMetrics(m);
        layout.SetWidth(1000);
        layout.SetText(c.text.c_str(), static_cast<int>(c.text.size()), nullptr, 0);
        BoardLine line;
        // The whole text has to land on one line, or the places compared next would not cover
        // every character.
        ASSERT_EQ(static_cast<int>(c.text.size()), layout.LayoutLine(0, line));
        EXPECT_EQ(c.x, std::vector<int>(line.x, line.x + line.count + 1));
    }
}

TEST(BoardLayout, RunsSplitOnClassAndTypingState)
{
    // Class 0 is a blank, 1 a single-byte and 2 a double-byte character; state 0 is untyped, 1
    // correct and 2 wrong. In the first row a and b share a run, c against X starts a wrong one,
    // and d is untyped although the typed buffer holds a d there, because only 3 characters count
    // as typed.
    struct Case {
        const char* name;
        std::wstring text, typed;
        int typedCount;
        // first, class, state of every run
        std::vector<std::vector<int>> runs;
    } cases[] = {
        {"correct, wrong, untyped", L"abcd", L"abXd", 3, {{0, 1, 1}, {2, 1, 2}, {3, 1, 0}}},
        {"blank and double-byte are runs of their own", L"a b\x4e2d", L"a b", 3, {{0, 1, 1}, {1, 0, 1}, {2, 1, 1}, {3, 2, 0}}},
        {"nothing typed is one run", L"abc", L"", 0, {{0, 1, 0}}},
        {"without typed text every character is untyped", L"ab", L"", 2, {{0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBoardLayout layout;
        layout.SetMetrics(FixedMetrics());
        layout.SetWidth(1000);
        // An empty typed text is passed as null. The last row relies on this: its count is 2, yet
        // without a buffer to compare with nothing counts as typed.
        layout.SetText(c.text.c_str(), static_cast<int>(c.text.size()), c.typed.empty() ? nullptr : c.typed.c_str(),
                       c.typedCount);
        BoardLine line;
        layout.LayoutLine(0, line);
        ASSERT_EQ(c.runs.size(), static_cast<size_t>(line.runCount));
        for (int i = 0; i < line.runCount; ++i) {
            EXPECT_EQ(c.runs[i], (std::vector<int>{line.runs[i].first, line.runs[i].cls, line.runs[i].state})) << i;
            // Runs leave no gap: each ends where the next begins, and the last ends with the text.
            int end = i + 1 < line.runCount ? line.runs[i + 1].first : static_cast<int>(c.text.size());
            EXPECT_EQ(end, line.runs[i].end) << i;
        }
    }
}

// A 512-character line typed alternately right and wrong has a run for every character.
TEST(BoardLayout, EveryCharacterOfAFullLineMayBeARun)
{
    // Longer than a line can hold, so the 512 limit and not the text ends the line. Odd offsets
    // are wrong, hence the last run, at 511, is wrong too. The right edge of the line is x[512],
    // so a full line uses 513 places.
    std::wstring text(700, L'a'), typed;
    for (int i = 0; i < 700; ++i) typed += (i % 2) ? L'x' : L'a';
    CBoardLayout layout;
    layout.SetMetrics(FixedMetrics());
    layout.SetWidth(1000000);
    layout.SetText(text.c_str(), 700, typed.c_str(), 700);
    BoardLine line;
    ASSERT_EQ(512, layout.LayoutLine(0, line));
    ASSERT_EQ(512, line.runCount);
    EXPECT_EQ(511, line.runs[511].first);
    EXPECT_EQ(BOARD_WRONG, line.runs[511].state);
    EXPECT_EQ(512, line.runs[511].end);
    EXPECT_EQ(5120, line.x[512]);
}

TEST(BoardLayout, LinesPerPage)
{
    // One line takes 40 + 10, so 300 holds 6. With a typed line below, each takes at least 90:
    // three need 270 and a fourth does not fit. The result never drops below 1, neither for a
    // height of 49 or 5 nor for a line height and gap of 0.
    struct Case { int height, lineHeight, gap; bool single; int lines; } cases[] = {
        {300, 40, 10, true, 6},
        {300, 40, 10, false, 3},   // a typed line under every source line
        {49, 40, 10, true, 1},
        {5, 40, 10, false, 1},
        {100, 0, 0, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, BoardLinesPerPage(c.height, c.lineHeight, c.gap, c.single))
            << c.height << " " << c.lineHeight << " " << c.gap << " " << c.single;
}

TEST(BoardLayout, PageTableAndPageOfOffset)
{
    // Ten lines of two characters at three a page put 6 characters on a page, so pages start at 0,
    // 6, 12 and 18. Nine such lines fill three pages exactly, and the empty line after the last
    // return opens a fourth at 18, the text's length. Offsets past the end, such as 500, belong to
    // the last page, and even an empty text has one page.
    struct Case {
        const char* name;
        std::wstring text;
        int linesPerPage;
        std::vector<int> starts;
        std::vector<std::pair<int, int>> offsetPage;
    } cases[] = {
        {"ten short lines, three a page", Repeat(L"a\r", 10), 3, {0, 6, 12, 18}, {{0, 0}, {5, 0}, {6, 1}, {19, 3}, {500, 3}}},
        {"a closing carriage return opens an empty line", Repeat(L"a\r", 9), 3, {0, 6, 12, 18}, {{18, 3}}},
        {"one page only", L"abc", 5, {0}, {{0, 0}, {2, 0}, {99, 0}}},
        {"no text", L"", 2, {0}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBoardLayout layout;
        layout.SetMetrics(FixedMetrics());
        layout.SetWidth(1000);
        layout.SetText(c.text.c_str(), static_cast<int>(c.text.size()), nullptr, 0);
        layout.BuildPageTable(c.linesPerPage);
        std::vector<int> starts;
        for (int p = 0; p < layout.PageCount(); ++p) starts.push_back(layout.PageStart(p));
        EXPECT_EQ(c.starts, starts);
        for (auto& op : c.offsetPage) EXPECT_EQ(op.second, layout.PageOfOffset(op.first)) << op.first;
    }
}

// 24000 one-character lines, one line a page: every line is a page, far more than 2048.
TEST(BoardLayout, LongTextOfShortLinesKeepsEveryPage)
{
    // 12000 lines of one character and 6000 of two make 24000 characters on 18000 lines.
    std::wstring text = Repeat(L"\r", 12000) + Repeat(L"a\r", 6000);
    ASSERT_EQ(24000u, text.size());
    CBoardLayout layout;
    layout.SetMetrics(FixedMetrics());
    layout.SetWidth(1000);
    layout.SetText(text.c_str(), 24000, text.c_str(), 23999);
    layout.BuildPageTable(1);
    EXPECT_EQ(12000 + 6000 + 1, layout.PageCount());
    EXPECT_EQ(11999, layout.PageStart(11999));
    // The last line with characters begins at 23998, so offset 23999 is its carriage return and
    // lies on the same page.
    EXPECT_EQ(12000 + 2 * 5999, layout.PageStart(17999));
    EXPECT_EQ(17999, layout.PageOfOffset(23999));
    EXPECT_EQ(24000, layout.PageStart(18000));   // the empty line after the last carriage return
    // Rebuilding from a later page keeps the pages before it.
    layout.BuildPageTable(1, 17000);
    EXPECT_EQ(18001, layout.PageCount());
    // Offset 21999 is on page 12000 + 4999 = 16999, the last one before the rebuilt part, so this
    // reads an entry that had to survive.
    EXPECT_EQ(16999, layout.PageOfOffset(12000 + 2 * 4999 + 1));
}

TEST(BoardLayout, CaretPlaces)
{
    struct Case {
        const char* name;
        std::wstring text;
        int typedCount;
        bool freeTyping;
        int pageStart, lines;
        int line, x;
    } cases[] = {
        {"at the next character", L"ab cd", 2, false, 0, 3, 0, 20},
        {"on the second line after a word break", L"aaaa bbbb cccc", 7, false, 0, 3, 1, 20},
        {"on a later page", L"aaaa bbbb cccc", 12, false, 10, 1, 0, 20},
        {"behind the last character", L"aaaa bbbb cccc", 14, false, 5, 2, 1, 40},
        {"after a closing carriage return: the next line", L"ab\r", 3, false, 0, 2, 1, 0},
        {"... which may be off the page", L"ab\r", 3, false, 0, 1, -1, 0},
        {"before a typed character on another page", L"aaaa bbbb cccc", 2, false, 5, 2, -1, 0},
        {"free typing: after the typed text", L"ab\rcd\0\0\0", 4, true, 0, 3, 1, 10},
        {"free typing: after a typed carriage return", L"ab\r\0\0", 3, true, 0, 3, 1, 0},
        {"free typing: nothing typed", L"\0\0\0", 0, true, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBoardLayout layout;
        layout.SetMetrics(FixedMetrics());
        layout.SetWidth(75);
        layout.SetFreeTyping(c.freeTyping);
        // The text serves as its own typed text, so every typed character is correct and only the
        // count moves the caret.
        layout.SetText(c.text.c_str(), static_cast<int>(c.text.size()), c.text.c_str(), c.typedCount);
        CBoardLayout::CaretPlace place = layout.PlaceCaret(c.pageStart, c.lines);
        EXPECT_EQ(c.line, place.line);
        // A caret off the page has no place to compare; the 0 in those rows only fills the field.
        if (c.line >= 0) EXPECT_EQ(c.x, place.x);
    }
}

// Free typing lays out only what has been typed and grows its pages from the current one.
TEST(BoardLayout, FreeTypingPagesFollowTheTypedText)
{
    // Full size from the start: the loop below writes into it without calling SetText again, so
    // the pointer the layout was given has to stay valid.
    std::wstring buffer(100, L'\0');
    CBoardLayout layout;
    layout.SetMetrics(FixedMetrics());
    layout.SetWidth(1000);
    layout.SetFreeTyping(true);
    layout.SetText(buffer.c_str(), 100, buffer.c_str(), 0);
    layout.BuildPageTable(2);
    EXPECT_EQ(1, layout.PageCount());
    const wchar_t typed[] = L"a\rb\rc\rd";
    for (int i = 0; i < 7; ++i) {
        buffer[i] = typed[i];
        // The character is in the buffer before the count covers it. The rebuild then starts at
        // the last page, since the pages before it are full and cannot change.
        layout.SetTypedCount(i + 1);
        layout.BuildPageTable(2, layout.PageCount() - 1);
    }
    EXPECT_EQ(2, layout.PageCount());
    // Two lines a page: "a\r" and "b\r" fill offsets 0 to 3, so the second page starts at 4 and
    // holds the d at offset 6.
    EXPECT_EQ(4, layout.PageStart(1));
    EXPECT_EQ(1, layout.PageOfOffset(6));
}
