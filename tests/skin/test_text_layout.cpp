#include "skin/controls/TextPageLayout.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Every single-byte character advances 8 pixels (7 + spacing 1), every double-byte one 16.
TextPageLayout MakeLayout(int width, int height)
{
    TextPageLayout l;
    for (int& w : l.metrics.widths) w = 7;
    l.metrics.widths[255] = 14;
    l.metrics.charSpacing = 1;
    l.metrics.tabWidth = 20;
    l.marginLeft = l.marginTop = l.marginRight = l.marginBottom = 10;
    l.clientWidth = width;
    l.clientHeight = height;
    l.lineHeight = 15;
    return l;
}

// The lines of a text broken from its start, as shown (line breaks left out).
std::vector<std::wstring> Lines(const TextPageLayout& l, const std::wstring& text)
{
    std::vector<std::wstring> out;
    TextLine line;
    int pos = 0, indent = 0;
    while (pos < static_cast<int>(text.size())) {
        l.BreakLine(text.c_str(), static_cast<int>(text.size()), pos, indent, line);
        out.push_back(text.substr(line.start, line.end - line.start));
        if (line.next <= pos) break;
        pos = line.next;
        indent = line.nextIndent;
    }
    return out;
}
}

TEST(TextLayout, BreaksLinesAtBreaksWidthsAndWords)
{
    // 100 pixels wide, margins 10: 80 pixels, ten single-byte characters a line.
    const TextPageLayout l = MakeLayout(100, 200);
    struct Case { const wchar_t* text; std::vector<std::wstring> lines; };
    const Case cases[] = {
        {L"ab\r\ncd", {L"ab", L"cd"}},
        {L"ab\n\rcd", {L"ab", L"cd"}},
        {L"ab\rcd\nef", {L"ab", L"cd", L"ef"}},
        {L"ab\n\ncd", {L"ab", L"cd"}},                       // two line feeds: one break
        {L"ab\n\n\ncd", {L"ab", L"", L"cd"}},
        {L"0123456789abc", {L"0123456789", L"abc"}},         // one long word is cut where it fills the line
        {L"the quick brown", {L"the quick ", L"brown"}},     // an English word moves to the next line
        {L"see c:/d/filename", {L"see c:/d/", L"filename"}},  // a path breaks after a slash
        {L"a\\b\\cdefghijk", {L"a\\b\\", L"cdefghijk"}},
        {L"\x4E00\x4E01\x4E02\x4E03\x4E04\x4E05", {L"\x4E00\x4E01\x4E02\x4E03\x4E04", L"\x4E05"}},
        {L"\x4E00\x4E01\x4E02\x4E03word more", {L"\x4E00\x4E01\x4E02\x4E03", L"word more"}},
        {L"abcd \x4E2D\x6587xyz", {L"abcd \x4E2D\x6587", L"xyz"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(l, c.text), c.lines) << std::wstring(c.text).size();
}

TEST(TextLayout, RunsTabsAndHangingIndent)
{
    TextPageLayout l = MakeLayout(100, 200);
    const std::wstring text = L"\tab cd ef gh ij";   // tab to 20, then 60 pixels of text: "ab cd ef" wraps
    TextLine line;
    l.BreakLine(text.c_str(), static_cast<int>(text.size()), 0, 0, line);
    ASSERT_EQ(line.runCount, 2);
    EXPECT_EQ(line.runs[0].kind, TEXTRUN_TAB);
    EXPECT_EQ(line.runs[1].kind, TEXTRUN_SINGLE);
    EXPECT_EQ(line.runs[1].x, 30);                    // left margin + one tab width
    EXPECT_EQ(line.nextIndent, 20);                   // the wrapped tab line continues one tab further
    TextLine second;
    l.BreakLine(text.c_str(), static_cast<int>(text.size()), line.next, line.nextIndent, second);
    EXPECT_EQ(second.runs[0].x, 30);
    EXPECT_EQ(second.nextIndent, 20);                 // and keeps that indent while it wraps

    l.metrics.hangingIndent = FALSE;
    l.BreakLine(text.c_str(), static_cast<int>(text.size()), 0, 0, line);
    EXPECT_EQ(line.nextIndent, 0);

    // Mixed classes make a run each, and a line never holds more than 32 runs.
    TextPageLayout wide = MakeLayout(4000, 200);
    std::wstring mixed;
    for (int i = 0; i < 40; ++i) mixed += (i % 2) ? L"\x4E2D" : L"a";
    wide.BreakLine(mixed.c_str(), static_cast<int>(mixed.size()), 0, 0, line);
    EXPECT_EQ(line.runCount, TextLine::MAX_RUNS);
    EXPECT_EQ(line.end, 32);
    EXPECT_EQ(Lines(wide, mixed).size(), 2u);

    // A window narrower than one character still takes a character a line.
    TextPageLayout narrow = MakeLayout(22, 200);
    EXPECT_EQ(Lines(narrow, L"abc"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(TextLayout, PagesLoseNothingBetweenThem)
{
    // English and Chinese with tabs and blank lines, long enough for several pages.
    std::wstring text;
    for (int i = 0; i < 12; ++i) {
        text += L"Tip " + std::to_wstring(i) + L": keep your fingers on the home row, see C:\\keyloom\\help/tips.\r\n";
        text += L"\t\x624B\x6307\x653E\x5728\x57FA\x51C6\x952E\x4E0A\xFF0C\x4E0D\x8981\x770B\x952E\x76D8\x3002";
        text += L" Wubi\x4E94\x7B14 typing\n\n";
    }
    const int length = static_cast<int>(text.size());
    struct Size { int width, height; };
    for (const Size s : {Size{200, 80}, Size{137, 100}, Size{300, 61}, Size{90, 400}}) {
        TextPageLayout l = MakeLayout(s.width, s.height);
        const std::vector<TextPageStart> pages = l.Paginate(text.c_str(), length);
        ASSERT_GT(pages.size(), 1u) << s.width;
        ASSERT_LE(pages.size(), 63u);
        const int perPage = l.LinesPerPage();
        int expected = 0;
        for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
            EXPECT_EQ(pages[p].offset, expected) << "page " << p;
            const std::vector<TextLine> lines = l.PageLines(text.c_str(), length, pages, p);
            EXPECT_LE(static_cast<int>(lines.size()), perPage);
            for (const TextLine& line : lines) {
                // Each line starts where the previous one stopped, and fits its width.
                EXPECT_EQ(line.start, expected);
                expected = line.next;
                EXPECT_LE(line.runCount, TextLine::MAX_RUNS);
                if (line.runCount > 0 && line.end - line.start > 1) {
                    const TextRun& last = line.runs[line.runCount - 1];
                    int right = last.x;
                    for (int i = 0; i < last.count; ++i) {
                        const wchar_t c = text[last.start + i];
                        right += c == L'\t' ? 0 : (c >= 255 ? 16 : 8);
                    }
                    EXPECT_LE(right, s.width - 10);
                }
            }
        }
        // The last page ends at the end of the text: nothing is lost.
        if (pages.size() < 63) {
            EXPECT_EQ(expected, length) << s.width;
        }
    }
}

TEST(TextLayout, PageCountsAndLimits)
{
    // Two lines a page: 10 + 2 x 15 + 10 = 50 pixels.
    TextPageLayout l = MakeLayout(200, 50);
    EXPECT_EQ(l.LinesPerPage(), 2);
    EXPECT_EQ(l.Paginate(L"one\ntwo\nthree", 13).size(), 2u);
    EXPECT_EQ(l.Paginate(L"one\ntwo", 7).size(), 1u);
    EXPECT_TRUE(l.Paginate(nullptr, 0).empty());
    EXPECT_TRUE(l.Paginate(L"", 0).empty());

    // No room, no pages, and no division by a line height of 0.
    EXPECT_TRUE(MakeLayout(20, 50).Paginate(L"abc", 3).empty());
    EXPECT_TRUE(MakeLayout(200, 20).Paginate(L"abc", 3).empty());
    TextPageLayout flat = MakeLayout(200, 50);
    flat.lineHeight = 0;
    EXPECT_TRUE(flat.Paginate(L"abc", 3).empty());
    TextPageLayout noTab = MakeLayout(200, 50);
    noTab.metrics.tabWidth = 0;
    EXPECT_FALSE(noTab.Paginate(L"\ta\tb", 4).empty());

    // At most 63 pages: 100 lines at one line a page.
    TextPageLayout tiny = MakeLayout(200, 35);
    std::wstring many;
    for (int i = 0; i < 100; ++i) many += L"x\n";
    const std::vector<TextPageStart> pages = tiny.Paginate(many.c_str(), static_cast<int>(many.size()));
    EXPECT_EQ(pages.size(), 63u);
    EXPECT_EQ(TextPageLayout::PageOf(pages, 0), 0);
    EXPECT_EQ(TextPageLayout::PageOf(pages, 5), 2);
    EXPECT_EQ(TextPageLayout::PageOf(pages, 199), 62);
}
