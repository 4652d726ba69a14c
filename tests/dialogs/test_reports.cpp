// The report engine without a window: the line markup, the page arithmetic, the statistics
// figures the reports print, the template reader (and the shipped templates), and the placeholders
// of each report as they come out of its template.
#include "TempDir.h"
#include "print/PagedReports.h"
#include "print/ResultReport.h"
#include "print/TrendReport.h"
#include "../app/RecordFile.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// --- markup -------------------------------------------------------------------------------------

// Every character of a font is as wide as the font's number; line heights by font.
class FakeMeasure : public MarkupMeasure {
public:
    // The text itself is ignored and only its length counts, which makes the expected places plain
    // sums: Name in bold is 4 * 8 = 32 wide.
    SIZE TextSize(int font, const char*, int length) override { return SIZE{length * kWidth[font], kHeight[font]}; }
    int LineHeight(int font) override { return kHeight[font]; }
    static constexpr int kWidth[RF_COUNT] = {7, 6, 8, 9, 12};    // normal, small, bold, middle, large
    static constexpr int kHeight[RF_COUNT] = {15, 13, 15, 20, 30};
};
// Before C++17 a static constexpr array that is indexed at run time also needs this definition
// outside the class, or the program does not link.
constexpr int FakeMeasure::kWidth[RF_COUNT];
constexpr int FakeMeasure::kHeight[RF_COUNT];

// A segment holds offsets into the line it was parsed from, with end one past the last character,
// so the very line that was laid out must be passed here.
std::string SegmentText(const char* line, const MarkupSegment& s) { return std::string(line + s.start, s.end - s.start); }

struct Placed {
    std::string text;
    int font, x, top;
};

// Each case lays out one line of markup and compares the text, font, left edge and top of its
// segments. The expected numbers follow from the margins and the fixed widths of FakeMeasure.
TEST(ReportMarkup, SegmentsFontsWidthsAndPlaces)
{
    // The line is 700 - 94 = 606 wide. Name and Smith measure 67 together, so centred they start
    // at 94 + (606 - 67) / 2 = 363 and right-aligned at 700 - 67 = 633; Smith then follows 200
    // further on and may pass the margin.
    const int L = 94, R = 700, Y = 100;
    struct Case {
        const char* line;
        int align;
        // The height is that of the tallest font met in the line, even one that draws nothing, and
        // a line without any text still takes the 15 of the normal font. A smaller segment is
        // lowered by the difference, as 30 - 13 = 17 for small beside large.
        int height;
        std::vector<Placed> expect;
    } cases[] = {
        // Name in bold in a 200-pixel segment, Smith 200 pixels right of the line's start.
        {"<b width200>Name<x>Smith", 0, 15, {{"Name", RF_BOLD, 94, 100}, {"Smith", RF_NORMAL, 294, 100}}},
        // Centred by the measured widths only (32 + 35), not by the fixed one.
        {"<b width200>Name<x>Smith", 1, 15, {{"Name", RF_BOLD, 363, 100}, {"Smith", RF_NORMAL, 563, 100}}},
        {"<b width200>Name<x>Smith", 2, 15, {{"Name", RF_BOLD, 633, 100}, {"Smith", RF_NORMAL, 833, 100}}},
        // The only segment with the right flag ends at the right margin ...
        {"<m right>Total", 0, 20, {{"Total", RF_MIDDLE, 655, 100}}},
        // ... but not when another segment follows it.
        {"<m right>Total<b>Sum", 0, 20, {{"Total", RF_MIDDLE, 94, 100}, {"Sum", RF_BOLD, 139, 105}}},
        // A right-flagged fixed width ends there too.
        {"a<s width100 right>b", 0, 15, {{"a", RF_NORMAL, 94, 100}, {"b", RF_SMALL, 600, 102}}},
        // Mixed fonts share the bottom of the tallest.
        {"<s>small<l>large", 0, 30, {{"small", RF_SMALL, 94, 117}, {"large", RF_LARGE, 124, 100}}},
        {"plain > text", 0, 15, {{"plain > text", RF_NORMAL, 94, 100}}},
        {"before<b>after", 0, 15, {{"before", RF_NORMAL, 94, 100}, {"after", RF_BOLD, 136, 100}}},
        // Two tags in a row: the later one counts (the line height still sees both).
        {"<b><m>x", 0, 20, {{"x", RF_MIDDLE, 94, 100}}},
        // Text after a "<" that is never closed is not drawn.
        {"<b>x<m never", 0, 15, {{"x", RF_BOLD, 94, 100}}},
        {"text<b", 0, 15, {{"text", RF_NORMAL, 94, 100}}},
        {"", 0, 15, {}},
        {"<Q>other letters are normal", 0, 15, {{"other letters are normal", RF_NORMAL, 94, 100}}},
    };
    FakeMeasure measure;
    // The same object is used for all the cases, so anything a layout failed to reset would show
    // up in the next one.
    MarkupLine line;
    for (const Case& c : cases) {
        LayoutMarkupLine(c.line, c.align, L, R, Y, measure, line);
        EXPECT_EQ(line.height, c.height) << c.line;
        // Has to be an ASSERT: the loop below indexes the expected list by the segment count.
        ASSERT_EQ(line.count, static_cast<int>(c.expect.size())) << c.line;
        for (int k = 0; k < line.count; ++k) {
            const MarkupSegment& s = line.segments[k];
            EXPECT_EQ(SegmentText(c.line, s), c.expect[k].text) << c.line;
            EXPECT_EQ(s.font, c.expect[k].font) << c.line << " " << k;
            EXPECT_EQ(s.x, c.expect[k].x) << c.line << " " << k;
            EXPECT_EQ(s.top, c.expect[k].top) << c.line << " " << k;
        }
    }
}

// The layout reuses a MarkupLine whose first segment carried the right flag. If the flag were not
// cleared, the plain text would be pushed to the right margin.
TEST(ReportMarkup, ALineAfterARightFlaggedOneStartsAtTheLeft)
{
    FakeMeasure measure;
    MarkupLine line;
    LayoutMarkupLine("<b right>Total", 0, 94, 700, 0, measure, line);
    ASSERT_EQ(line.count, 1);
    EXPECT_EQ(line.segments[0].x, 700 - 5 * 8);
    LayoutMarkupLine("Plain", 0, 94, 700, 15, measure, line);
    ASSERT_EQ(line.count, 1);
    EXPECT_FALSE(line.segments[0].right);
    EXPECT_EQ(line.segments[0].x, 94);
}

TEST(ReportMarkup, TagAttributesRulesAndMeasureFonts)
{
    // The tags are given without their brackets. The first letter alone selects the font, with
    // normal for an unknown or empty one. A width must be a word of its own, so bwidth20 has none;
    // its digits are read up to the first other character, so 99x gives 99.
    struct { const char* tag; int width; bool right; int font; } tags[] = {
        {"b width200", 200, false, RF_BOLD}, {"m width=150 right", 150, true, RF_MIDDLE}, {"s width", 0, false, RF_SMALL},
        {"bwidth20", 0, false, RF_BOLD},     {"l right", 0, true, RF_LARGE},            {"b width 99x", 99, false, RF_BOLD},
        {"n width99999999999", 999999, false, RF_NORMAL},   // more digits than a page needs stop counting
        {"", 0, false, RF_NORMAL},
    };
    for (auto& t : tags) {
        EXPECT_EQ(ParseTagWidth(t.tag), t.width) << t.tag;
        EXPECT_EQ(MarkupTagRight(t.tag), t.right) << t.tag;
        EXPECT_EQ(MarkupTagFont(t.tag), t.font) << t.tag;
    }
    // The taller font decides, large over small and middle over bold, and bold is preferred to
    // normal. A line in small type alone is measured as small, not as normal.
    struct { const char* line; int font; } measured[] = {
        {"<s>a<l>b", RF_LARGE}, {"<b>x<m>y", RF_MIDDLE}, {"<s>only", RF_SMALL}, {"plain", RF_NORMAL},
        {"%LINE%", RF_NORMAL},  {"a<b>c", RF_BOLD},
    };
    for (auto& m : measured) EXPECT_EQ(MeasureFontOfLine(m.line), m.font) << m.line;
    // A rule must be the whole line, letter for letter: a space before or after it, or lower case,
    // makes it ordinary text.
    struct { const char* line; int rule; } rules[] = {
        {"%LINE%", RULE_THIN}, {"%THICK_LINE%", RULE_THICK}, {"%LINE% ", RULE_NONE}, {" %LINE%", RULE_NONE},
        {"%line%", RULE_NONE},
    };
    for (auto& r : rules) EXPECT_EQ(RuleOfLine(r.line), r.rule) << r.line;
}

TEST(ReportMarkup, NothingIsWrittenPastTheLimits)
{
    // The guard bytes lie directly behind the MarkupLine in memory. A write past the end of its
    // segment array would change them, and they are checked after the layout and again at the end.
    struct Guarded {
        MarkupLine line;
        unsigned char guard[64];
    } g;
    memset(g.guard, 0xAB, sizeof g.guard);
    std::string many;
    // 300 segments are asked for, more than a line can hold; the surplus is dropped and the count
    // stops at the limit.
    for (int i = 0; i < 300; ++i) many += "<b>x";
    FakeMeasure measure;
    LayoutMarkupLine(many.c_str(), 0, 94, 700, 0, measure, g.line);
    EXPECT_EQ(g.line.count, MARKUP_MAX_SEGMENTS);
    for (unsigned char b : g.guard) ASSERT_EQ(b, 0xAB);

    // A text longer than 259 characters is cut there, never inside a double-byte character.
    const std::string longText(400, 'a');
    ParseMarkupLine(longText.c_str(), g.line);
    ASSERT_EQ(g.line.count, 1);
    EXPECT_EQ(g.line.segments[0].end - g.line.segments[0].start, MARKUP_MAX_TEXT);
    // The first double-byte character occupies bytes 258 and 259, counted from 0. A cut after 259
    // bytes would keep its first half alone, so the text has to end at 258.
    const std::string cjk = std::string(258, 'a') + "\xD6\xD0\xCE\xC4";
    ParseMarkupLine(cjk.c_str(), g.line);
    EXPECT_EQ(g.line.segments[0].end, 258);

    // A tag longer than 259 characters: what lies past the limit is not read.
    const std::string longTag = "<b" + std::string(400, 'x') + " width120>text";
    // The width lies beyond the part of the tag that is kept and comes out as 0, but the closing
    // bracket is still found, so the text after the tag is drawn in the tag's font.
    ParseMarkupLine(longTag.c_str(), g.line);
    ASSERT_EQ(g.line.count, 1);
    EXPECT_EQ(g.line.segments[0].font, RF_BOLD);
    EXPECT_EQ(g.line.segments[0].fixedWidth, 0);
    EXPECT_EQ(SegmentText(longTag.c_str(), g.line.segments[0]), "text");
    for (unsigned char b : g.guard) ASSERT_EQ(b, 0xAB);
}

TEST(ReportMarkup, EscapesAndPlaceholders)
{
    EXPECT_STREQ(ExpandEscapes("one\\ntwo\\tthree"), "one\ntwo\tthree");
    // A backslash before any other letter stays as it is, and so does one at the very end, where
    // no letter follows to be read.
    EXPECT_STREQ(ExpandEscapes("a\\b\\"), "a\\b\\");
    // 0x5C is also a trail byte of the code page: a double-byte character is no escape.
    EXPECT_STREQ(ExpandEscapes("\x95\x5Cn"), "\x95\x5Cn");

    // The value of the first entry is the name of the second, which shows whether replaced text is
    // searched again. The text is gone through once from left to right, so the inserted %B% stays
    // while the one already in the text becomes b.
    const Placeholder values[] = {{"%A%", "%B%"}, {"%B%", "b"}, {"%NAME%", "<Ann>"}};
    struct { const char* text; const char* out; } cases[] = {
        {"%A%%B%", "%B%b"},             // what is put in is not searched again
        {"x %B% y %B%", "x b y b"},     // every occurrence
        {"%X% and 100%", "%X% and 100%"},
        {"%a%", "%a%"},                 // case-sensitive
        {"%NAME%", "<Ann>"},
        {"\xD6\xD0%B%", "\xD6\xD0" "b"},
    };
    for (auto& c : cases) EXPECT_STREQ(ReplacePlaceholders(c.text, values, 3), c.out) << c.text;
}

// --- page arithmetic ----------------------------------------------------------------------------

TEST(ReportLayout, RowsPerPageAndMargins)
{
    // In the first case 1123 - 94 - 132 leaves 897, less title and foot 757, and 757 / 50 gives 15
    // whole rows. In the second the blocks need 300 of 400 pixels, so the 100 left are split into
    // margins of 50, and exactly one row of 150 fits.
    struct {
        int H, T, B, Thm, Bhm, title, detail, foot;
        bool tooShort;
        int top, bottom, topHm, bottomHm, rows;
    } cases[] = {
        {1123, 94, 132, 2500, 3500, 100, 50, 40, false, 94, 132, 2500, 3500, 15},
        // The blocks fit the paper but not inside the margins: both margins shrink alike.
        {400, 94, 132, 2500, 3500, 100, 150, 50, false, 50, 50, 1327, 1327, 1},
        // Too short even for the blocks: the margins stay and no row fits (never a negative count).
        {200, 94, 132, 2500, 3500, 100, 150, 50, true, 94, 132, 2500, 3500, 0},
        {1123, 94, 132, 2500, 3500, 100, 0, 40, false, 94, 132, 2500, 3500, 0},
        {0, 94, 94, 2500, 2500, 0, 0, 0, false, 0, 0, 0, 0, 0},
        {300, 0, 0, 0, 0, 100, 60, 20, false, 0, 0, 0, 0, 3},
    };
    for (auto& c : cases) {
        // A detail block of height 0 must give 0 rows without a division by it, and paper of
        // height 0 ends with margins of 0 without counting as too short.
        PageFit in;
        in.paperHeight = c.H;
        in.topMargin = c.T;
        in.bottomMargin = c.B;
        in.topMarginHm = c.Thm;
        in.bottomMarginHm = c.Bhm;
        in.titleHeight = c.title;
        in.detailHeight = c.detail;
        in.footHeight = c.foot;
        PageFitResult r = FitPage(in);
        EXPECT_EQ(r.tooShort, c.tooShort) << c.H;
        EXPECT_EQ(r.topMargin, c.top) << c.H;
        EXPECT_EQ(r.bottomMargin, c.bottom) << c.H;
        EXPECT_EQ(r.topMarginHm, c.topHm) << c.H;
        EXPECT_EQ(r.bottomMarginHm, c.bottomHm) << c.H;
        EXPECT_EQ(r.rowsPerPage, c.rows) << c.H;
    }
    // Pages are rounded up, so 25 rows at 10 a page take three. No rows, or no room for a row,
    // gives no pages.
    struct { int rows, perPage, pages; } counts[] = {{25, 10, 3}, {30, 30, 1}, {0, 10, 0}, {25, 0, 0}, {10, 10, 1}, {1, 8, 1}};
    for (auto& c : counts) EXPECT_EQ(PageCountOf(c.rows, c.perPage), c.pages) << c.rows << "/" << c.perPage;
    // Page numbers count from 0 and are held between 0 and the last page. A report without pages
    // stays on page 0, so the result is not proof that the page exists.
    struct { int page, count, kept; } clamps[] = {{2, 3, 2}, {5, 3, 2}, {0, 0, 0}, {3, 0, 0}, {-1, 2, 0}};
    for (auto& c : clamps) EXPECT_EQ(ClampPage(c.page, c.count), c.kept) << c.page << " of " << c.count;
}

TEST(ReportLayout, PaperZoomPanningAndPageRanges)
{
    // The conversion is at 96 pixels an inch, rounded to the nearest: 29700 * 96 / 2540 is 1122.5
    // and a little more, hence 1123, while 42000 gives 1587.4 and so 1587.
    struct { int hm, px; } sizes[] = {{2500, 94}, {3500, 132}, {21000, 794}, {29700, 1123}, {0, 0}, {42000, 1587}};
    for (auto& s : sizes) EXPECT_EQ(HundredthsMmToPixels(s.hm), s.px) << s.hm;

    // The smaller of the two ratios decides, rounded to a whole percent. For a view of 1000 by
    // 600, upright A4 gives 126 by width and 600 / 1123 = 53 by height. An empty view still gives
    // 1, and a page without a size gives 100.
    struct { int vw, vh, pw, ph, zoom; } zooms[] = {
        {1000, 600, 794, 1123, 53},    // A4 portrait in a wide view: the page height fits
        {600, 1000, 794, 1123, 76},    // in a tall view the width decides
        {1000, 600, 1123, 794, 76},    // landscape paper in a wide view that is too low for its width
        {1200, 1000, 1123, 794, 107},
        {0, 0, 794, 1123, 1},          // never 0
        {500, 400, 0, 0, 100},
    };
    for (auto& z : zooms) EXPECT_EQ(FullPageZoom(z.vw, z.vh, z.pw, z.ph), z.zoom) << z.vw << "x" << z.vh;
    // The leading number of the list text is the zoom; a text without one gives 0, which marks the
    // zoom that has to be worked out from the view.
    EXPECT_EQ(ZoomOfText("25%"), 25);
    EXPECT_EQ(ZoomOfText("Full Page"), 0);

    // The offset may run from client - page up to 0. With a page of 800 in a view of 500 the lower
    // limit is -300, so -290 - 50 stops there.
    struct { int offset, delta, client, page, out; } pans[] = {
        {0, -50, 500, 800, -50}, {-290, -50, 500, 800, -300}, {0, 30, 500, 800, 0}, {-20, 30, 500, 800, 0},
        {0, -50, 500, 400, 0},   // the page fits: no panning that way
    };
    for (auto& p : pans) EXPECT_EQ(PanOffset(p.offset, p.delta, p.client, p.page), p.out) << p.offset << " " << p.delta;

    // Turning the paper swaps width and height and moves the margins with the sides they belong
    // to. The margins exist in pixels and in hundredths of a millimetre, and the two sets have to
    // turn together.
    PaperSetup a4;
    a4.width = 794;
    a4.height = 1123;
    a4.margins = RECT{94, 94, 94, 132};
    TurnPaper(a4);
    EXPECT_EQ(a4.width, 1123);
    EXPECT_EQ(a4.height, 794);
    EXPECT_EQ(a4.margins.right, 132);   // the 35 mm bottom margin becomes the right one
    EXPECT_EQ(a4.margins.bottom, 94);
    EXPECT_EQ(a4.marginsHm.right, 3500);
    EXPECT_EQ(a4.marginsHm.left, 2500);

    // The request counts pages from 1, the result from 0. A range past the ends is cut to the
    // pages there are, and a reversed one such as 3 to 2 prints its first page alone. With no
    // pages the result is 0 to -1, over which a loop does nothing.
    struct { bool given; int from, to, count, first, last; } ranges[] = {
        {false, 0, 0, 3, 0, 2}, {true, 2, 3, 3, 1, 2}, {true, 0, 9, 3, 0, 2}, {true, 3, 2, 3, 2, 2}, {true, 1, 1, 0, 0, -1},
    };
    for (auto& r : ranges) {
        PageRange p = PrintedPages(r.given, r.from, r.to, r.count);
        EXPECT_EQ(p.first, r.first) << r.from << "-" << r.to;
        EXPECT_EQ(p.last, r.last) << r.from << "-" << r.to;
    }

    // The same page is changed step by step: with three charts beside much text the room is shared
    // out, with little text the upper limit applies, and with paper lower than its margins and
    // blocks the height becomes 0.
    PageFit page;
    page.paperHeight = 1123;
    page.topMargin = 94;
    page.bottomMargin = 132;
    page.titleHeight = 60;
    page.footHeight = 30;
    page.detailHeight = 400;
    EXPECT_EQ(TrendChartHeight(3, 15, page), 210);
    EXPECT_EQ(TrendChartHeight(0, 15, page), 0);
    page.detailHeight = 100;
    EXPECT_EQ(TrendChartHeight(1, 15, page), 250);   // at most 250
    page.paperHeight = 100;
    EXPECT_EQ(TrendChartHeight(2, 15, page), 0);     // no room: nothing, never a negative height
}

// --- statistics figures -------------------------------------------------------------------------

ActionRecord Record(int user, int type, DWORD strokes, DWORD correct, DWORD ms, const char* file = "")
{
    // Start time and ContentName are the same for all records made here. Tests that need an order
    // or a later date must get it from the position in the list or set it themselves.
    ActionRecord r{};
    r.UserID = user;
    r.ContentType = type;
    r.Strokes = strokes;
    r.CorrectStrokes = correct;
    r.Duration = ms;
    SetFieldText(r.FileName, file);
    SetFieldText(r.ContentName, "Lesson 3");
    r.StartTime.wYear = 2026;
    r.StartTime.wMonth = 3;
    r.StartTime.wDay = 4;
    return r;
}

TEST(StatisticsFigures, HistoryRowsNamesAndSpeeds)
{
    // 30 wrong strokes cost 150 hits at factor 5 and 300 at factor 10. The second uses up all 300
    // strokes, so net hits, net speed and accuracy come out as 0 and the gross speed is unchanged.
    struct { int factor; bool wpm; float gross, net, accuracy; int netHits; } cases[] = {
        {5, true, 60.0f, 30.0f, 50.0f, 150}, {10, true, 60.0f, 0.0f, 0.0f, 0}, {5, false, 300.0f, 150.0f, 50.0f, 150},
    };
    for (auto& c : cases) {
        HistoryRow row;
        MakeHistoryRow(Record(1, 30, 300, 270, 60000, "C:\\Texts\\Story.TXT"), 7, c.factor, c.wpm, "Typing at will", row);
        EXPECT_FLOAT_EQ(row.grossSpeed, c.gross);
        EXPECT_FLOAT_EQ(row.netSpeed, c.net);
        EXPECT_FLOAT_EQ(row.accuracy, c.accuracy);
        EXPECT_EQ(row.netHits, c.netHits);
        EXPECT_EQ(row.wrong, 30);
        EXPECT_EQ(row.seconds, 60);
        EXPECT_EQ(row.recordOrdinal, 7);
        EXPECT_STREQ(row.name, "Story");
    }
    HistoryRow row;
    MakeHistoryRow(Record(1, 30, 10, 10, 0), 0, 5, false, "Typing at will", row);   // no time: no speed
    EXPECT_FLOAT_EQ(row.grossSpeed, 0.0f);
    // For a test the name is what follows the last backslash, without its ending; a path with no
    // backslash gives an empty name, and a dot at the very start of the name is not cut off. Free
    // typing takes the text passed in, and a lesson takes its ContentName.
    struct { int type; const char* file; const char* name; } names[] = {
        {30, "TestText\\Story.TXT", "Story"}, {31, "a\\b.txt", "b"}, {32, "x\\.txt", ".txt"}, {30, "Story.txt", ""},
        {99, "", "Typing at will"},         {10, "Tutorial\\English.btf", "Lesson 3"},
    };
    for (auto& n : names) EXPECT_STREQ(ContentNameOf(Record(1, n.type, 1, 1, 1, n.file), "Typing at will"), n.name) << n.file;
    // Kind 0 holds lessons, and kind 2 holds the tests that may be shown in words a minute. Kind 3
    // stays in characters even for a user who counts in words.
    EXPECT_TRUE(HistoryKindHasType(0, 11));
    EXPECT_FALSE(HistoryKindHasType(0, 20));
    EXPECT_FALSE(HistoryKindHasType(2, 33));
    EXPECT_TRUE(HistoryKindInWpm(2, TRUE));
    EXPECT_FALSE(HistoryKindInWpm(3, TRUE));

    // Newest first, other users and other kinds left out, ordinals among the live records.
    TempDir dir;
    CActionFile file;
    const std::string path = dir.file("action.dat");
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_TRUE(file.Open(path.c_str()));
    // The records have the same start time, so newest first can only mean last added first. The
    // ordinals stay those of the file, 3 and 0, although just two of the four records belong to
    // this user and kind.
    const ActionRecord records[] = {Record(1, 30, 100, 100, 60000, "a\\first.txt"), Record(2, 30, 1, 1, 1000),
                                    Record(1, 10, 5, 5, 1000), Record(1, 30, 200, 190, 60000, "a\\second.txt")};
    for (const ActionRecord& r : records) ASSERT_TRUE(file.AddRecord(&r));
    HistoryRow rows[4];
    ASSERT_EQ(LoadHistoryRows(file, 1, 2, 5, false, "Typing at will", rows, 4), 2);
    EXPECT_STREQ(rows[0].name, "second");
    EXPECT_EQ(rows[0].recordOrdinal, 3);
    EXPECT_STREQ(rows[1].name, "first");
    EXPECT_EQ(rows[1].recordOrdinal, 0);
    // The last argument is the room in the array: loading stops when it is full and reports what
    // was stored, not how many records would match.
    EXPECT_EQ(LoadHistoryRows(file, 1, 2, 5, false, "", rows, 1), 1);
}

TEST(StatisticsFigures, RankingSumsAndOrder)
{
    RankRow rows[3];
    MakeRankRow(1, "Ann", rows[0]);
    MakeRankRow(2, "Bob", rows[1]);
    MakeRankRow(3, "Cy", rows[2]);
    EXPECT_STREQ(rows[0].userName, "Ann");
    // User 9 has no row, so that record must be ignored and not added to someone else. Cy's only
    // record is of another type and leaves the sums at 0.
    std::vector<ActionRecord> records = {Record(1, 30, 300, 270, 60000), Record(1, 30, 300, 270, 60000),
                                         Record(2, 30, 100, 100, 60000), Record(9, 30, 999, 999, 60000),
                                         Record(3, 31, 500, 500, 60000)};
    // The second pass runs over the rows already filled by the first, so the sums must start from
    // 0 again; otherwise 120 wrong strokes would be found instead of 60.
    for (bool wpm : {false, true}) {
        ComputeRanking(records, 30, UsedErrorFactor(0), wpm, rows, 3);
        // 600 strokes, 540 correct, 120 s, factor 0 read as 5: wrong 60, net hits 300.
        EXPECT_EQ(rows[0].wrong, 60);
        EXPECT_EQ(rows[0].netHits, 300);
        EXPECT_EQ(rows[0].seconds, 120);
        // The speeds come from the sums and not from an average of the records: 600 strokes in two
        // minutes are 300 a minute or 60 words, and the 300 net hits give 150 or 30.
        EXPECT_FLOAT_EQ(rows[0].grossSpeed, wpm ? 60.0f : 300.0f);
        EXPECT_FLOAT_EQ(rows[0].netSpeed, wpm ? 30.0f : 150.0f);
        EXPECT_EQ(rows[2].strokes, 0);   // Cy has no English test
        EXPECT_FLOAT_EQ(rows[2].netSpeed, 0.0f);
    }
    SortRankRows(rows, 3, RANK_NET_HITS);
    EXPECT_STREQ(rows[0].userName, "Ann");
    EXPECT_STREQ(rows[1].userName, "Bob");
    EXPECT_STREQ(rows[2].userName, "Cy");
    // Sorting also numbers the rows anew from 1 in their new order, so the rank is not tied to the
    // user.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].rank, i + 1);
    // Equal keys keep their order while the row in place already holds the greatest key.
    rows[0].netSpeed = rows[1].netSpeed = 50;
    rows[2].netSpeed = 10;
    SortRankRows(rows, 3, RANK_NET_SPEED);
    EXPECT_STREQ(rows[0].userName, "Ann");
    EXPECT_STREQ(rows[1].userName, "Bob");
}

TEST(StatisticsFigures, TrendSeriesAndChartScale)
{
    StatisticSeries s;
    AddStatisticRecord(s, Record(1, 10, 100, 90, 60000), TRUE);    // practice
    AddStatisticRecord(s, Record(1, 30, 300, 270, 60000), TRUE);   // 300 a minute: 60 words
    AddStatisticRecord(s, Record(1, 31, 100, 0, 0), TRUE);         // no time: speed 0
    AddStatisticRecord(s, Record(1, 99, 0, 0, 30000), TRUE);
    // This type adds to the test time and moves the date of the last test, but belongs to none of
    // the chart series, so the counts below stay as they were.
    ActionRecord review = Record(1, 33, 50, 50, 10000);
    review.StartTime.wDay = 9;
    AddStatisticRecord(s, review, TRUE);   // time and date, but no chart
    EXPECT_EQ(s.practiceMs, 60000u);
    // The test time is the sum of everything that is not practice: 60000 + 0 + 30000 + 10000.
    EXPECT_EQ(s.testMs, 100000u);
    EXPECT_EQ(s.lastTest.wDay, 9);
    EXPECT_EQ(s.counts[0], 1);
    EXPECT_EQ(s.speeds[0][0], 60);
    // The chart's accuracy is the plain share of correct strokes, 270 of 300, without the error
    // factor that brings the same record to 50 in the history.
    EXPECT_EQ(s.accuracy[0][0], 90);
    EXPECT_EQ(s.counts[1], 1);
    EXPECT_EQ(s.speeds[1][0], 0);
    EXPECT_EQ(s.accuracy[1][0], 0);
    EXPECT_EQ(s.counts[3], 1);
    EXPECT_EQ(s.counts[2], 0);

    // Pass 60, full mark 180, a panel of 100: 60 just above the middle, 180 and more on top, 0 at
    // the bottom.
    EXPECT_EQ(ChartValueOffset(60, 60, 180, 100), 49);
    EXPECT_EQ(ChartValueOffset(180, 60, 180, 100), 0);
    EXPECT_EQ(ChartValueOffset(400, 60, 180, 100), 0);
    EXPECT_EQ(ChartValueOffset(0, 60, 180, 100), 99);
    EXPECT_EQ(ChartValueOffset(100, 100, 100, 100), 0);   // full mark equal to pass
    EXPECT_EQ(ChartValueOffset(-5, 0, 0, 100), 100);       // a pass level of 0 divides by nothing
    // The largest stroke count in one millisecond gives a speed far beyond an int. It must be held
    // at the largest positive value, since a wrapped number could turn negative and upset the
    // chart.
    AddStatisticRecord(s, Record(1, 31, 0xFFFFFFFF, 0, 1), FALSE);
    EXPECT_EQ(s.speeds[1][1], 0x7FFFFFFF);
}

// --- templates ------------------------------------------------------------------------------------

struct Report {
    // Collects the messages a page reports. The handler keeps a pointer to this object, so it has
    // to outlive the page it watches and must not be moved; a null argument is stored as an empty
    // text.
    std::vector<std::pair<int, std::string>> messages;
    void Watch(CReportPage& page)
    {
        page.m_onMessage = [this](int id, const char* arg) { messages.emplace_back(id, arg ? arg : ""); };
    }
};

// Gives a test template the header without which LoadTemplate takes nothing from the file.
std::string Ini(const std::string& body) { return "[General]\r\nTag=KEYLOOM_PRINT_TEMPL\r\n" + body; }

TEST(ReportTemplates, ReadingTheFile)
{
    TempDir dir;
    Report watch;
    {
        // A tag in another case: nothing of the file is used.
        CResultReport r;
        watch.Watch(r);
        r.InitPage();
        r.LoadTemplate(dir.write("t1.txt", "[General]\r\nTag=keyloom_print_templ\r\n[Title]\r\nitem_count=1\r\ntitle_0=X\r\n").c_str());
        EXPECT_TRUE(r.TitleBlock().IsEmpty());
        // Sizes are in tenths of a point. A file that is refused leaves the report with its own
        // defaults, here 18 points for the large font and a normal font that is not bold, unlike
        // the values used for a valid file without font keys.
        EXPECT_EQ(r.FontSpec(RF_LARGE).size, 180);
        EXPECT_EQ(r.FontSpec(RF_NORMAL).bold, 0);
    }
    {
        // No [Font] keys: all four fonts bold at 9, 12, 14 and 9 points, and the keys written back.
        CResultReport r;
        watch.Watch(r);
        r.InitPage();
        // The double backslash puts the two characters \\n into the file, and the reader turns
        // them into a line break. The foot therefore has two lines where the title has one, which
        // the height comparison below relies on.
        const std::string path = dir.write("t2.txt", Ini("[Title]\r\nitem_count=2\r\ntitle_0=\r\ntitle_1=X\r\n"
                                                        "[Detail]\r\nitem_count=2\r\ndetail_0=X\r\ndetail_1=\r\nalign=5\r\n"
                                                        "[Foot]\r\nitem_count=1\r\nfoot_0=one\\ntwo\r\nalign=2\r\n"));
        r.LoadTemplate(path.c_str());
        const int sizes[RF_COUNT] = {90, 90, 90, 120, 140};
        for (int f = 0; f < RF_COUNT; ++f) {
            EXPECT_EQ(r.FontSpec(f).size, sizes[f]) << f;
            EXPECT_EQ(r.FontSpec(f).bold, 1) << f;
            EXPECT_STREQ(r.FontSpec(f).face, "Tahoma");
        }
        const std::string after = TempDir::read(path);
        EXPECT_NE(after.find("middle_font_size=120"), std::string::npos);
        // The keys that were missing are now in the file, so reading a template can change it.
        // That is why the test of the shipped ones works on copies.
        EXPECT_NE(after.find("small_font_bold=1"), std::string::npos);
        EXPECT_STREQ(r.TitleBlock(), "X");         // a leading empty item vanishes
        EXPECT_STREQ(r.DetailBlock(), "X\n");      // a later one is an empty line
        EXPECT_STREQ(r.FootBlock(), "one\ntwo");
        EXPECT_EQ(r.DetailAlign(), 0);             // 5 is no alignment
        EXPECT_EQ(r.FootAlign(), 2);
        EXPECT_GT(r.FootHeight(), r.TitleHeight());
    }
    {
        // A count from the file is only an upper bound: a huge one reads a bounded number of items.
        CResultReport r;
        watch.Watch(r);
        r.InitPage();
        const std::string path = dir.write("t3.txt", Ini("[Title]\r\nitem_count=2000000000\r\ntitle_0=A\r\n"));
        const DWORD start = GetTickCount();
        r.LoadTemplate(path.c_str());
        // The unsigned difference stays right even if the tick counter wraps around in between.
        EXPECT_LT(GetTickCount() - start, 20000u);
        EXPECT_EQ(r.TitleBlock().Find("A\n"), 0);
        // Missing items must not be written back one by one, or the file would grow with the
        // claimed count.
        EXPECT_LE(TempDir::read(path).size(), 20000u);
        // 200 lines do not fit a page.
        ASSERT_EQ(watch.messages.size(), 1u);
        EXPECT_EQ(watch.messages[0].first, 57360);
        // The watcher is shared by the blocks, and the next one expects to see exactly one message
        // of its own.
        watch.messages.clear();
    }
    {
        CResultReport r;
        watch.Watch(r);
        r.InitPage();
        const std::string missing = dir.file("none.txt");
        r.LoadTemplate(missing.c_str());
        ASSERT_EQ(watch.messages.size(), 1u);
        EXPECT_EQ(watch.messages[0].first, 51020);
        EXPECT_EQ(watch.messages[0].second, missing);
        EXPECT_TRUE(r.DetailBlock().IsEmpty());
        // A file that does not exist is reported with its path and is not created, although
        // missing keys of an existing file are written back.
        EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// Runs each shipped template through the reader and compares the file byte for byte afterwards.
// Any key a template lacked would be written back and change the copy, so equal bytes mean that it
// is complete.
TEST(ReportTemplates, ShippedTemplatesAreCompleteAndNeverChangeWhenRead)
{
    TempDir dir;
    for (int kind = 0; kind < REPORT_KIND_COUNT; ++kind) {
        const std::string shipped = std::string(KL_PROGRAM_DIR) + "\\SysDat\\" + ReportTemplateFile(kind);
        const std::string bytes = TempDir::read(shipped);
        ASSERT_FALSE(bytes.empty()) << shipped;
        const std::string copy = dir.write(ReportTemplateFile(kind), bytes);
        // A result report reads all four templates here, since only the blocks and fonts are
        // looked at, not the placeholders a particular kind fills in.
        CResultReport r;
        bool message = false;
        r.m_onMessage = [&](int, const char*) { message = true; };
        r.InitPage();
        r.LoadTemplate(copy.c_str());
        EXPECT_EQ(TempDir::read(copy), bytes) << ReportTemplateFile(kind);
        EXPECT_FALSE(r.TitleBlock().IsEmpty());
        EXPECT_FALSE(r.DetailBlock().IsEmpty());
        EXPECT_FALSE(r.FootBlock().IsEmpty());
        EXPECT_FALSE(message) << ReportTemplateFile(kind);
        EXPECT_GT(r.GetRowsPerPage(), 0) << ReportTemplateFile(kind);
        if (kind == REPORT_TREND) EXPECT_EQ(TrendChartSlots(r.DetailBlock()), 3);
    }
    EXPECT_STREQ(ReportTemplatePath("C:\\Keyloom\\", REPORT_RANK), "C:\\Keyloom\\SysDat\\printtempl_rank.txt");
    // An unknown kind gives an empty path rather than some folder. The program folder is expected
    // to end with a backslash, as in the line before.
    EXPECT_TRUE(ReportTemplatePath("C:\\", 7).IsEmpty());
}

// --- placeholders -----------------------------------------------------------------------------------

// What a page drawn into a metafile holds: its lines and its texts with their places.
int CALLBACK CountLines(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM p)
{
    // Counts records and not strokes: a curve drawn as one polyline adds 1. The result is
    // therefore good for telling lines from no lines, but not for counting them.
    if (rec->iType == EMR_LINETO || rec->iType == EMR_POLYLINETO16 || rec->iType == EMR_POLYLINE16)
        ++*reinterpret_cast<int*>(p);
    // A value other than 0 lets the enumeration go on to the next record; 0 would end it here.
    return 1;
}

struct MetafileText {
    std::wstring text;
    int x, y;
};

int CALLBACK CollectTexts(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM p)
{
    if (rec->iType == EMR_EXTTEXTOUTW) {
        auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(rec);
        // The offset of the text counts bytes from the start of the record. The characters need
        // not end with a null, so the length has to come from nChars.
        const wchar_t* s = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(rec) + t->emrtext.offString);
        reinterpret_cast<std::vector<MetafileText>*>(p)->push_back(
            {std::wstring(s, t->emrtext.nChars), static_cast<int>(t->emrtext.ptlReference.x),
             static_cast<int>(t->emrtext.ptlReference.y)});
    }
    return 1;
}

UserRecord User(BYTE factor, BYTE wpm)
{
    UserRecord u{};
    SetFieldText(u.UserName, "Ann Lee");
    u.Error_Factor = factor;
    u.SpeedUnit_WPM = wpm;
    u.TimesUsage = 42;
    u.DateCreate.wYear = 2025;
    u.DateCreate.wMonth = 1;
    u.DateCreate.wDay = 2;
    u.Single_Pass = 60;
    u.Single_Fullmark = 180;
    return u;
}

// In hundredths of a millimetre: 25 mm on three sides and 35 mm at the bottom. SetPaper takes
// these beside a paper size in pixels.
const RECT kA4Margins{2500, 2500, 2500, 3500};

// A single detail line holds eleven placeholders parted by bars, so one comparison covers all the
// figures of a record and shows at which place a value is wrong.
TEST(ReportPlaceholders, ResultFiguresInBothUnits)
{
    TempDir dir;
    const std::string path = dir.write("r.txt", Ini("[Detail]\r\nitem_count=1\r\ndetail_0=%GROSS_SPEED%|%ERROR_HITS%|"
                                                    "%NET_HITS%|%NET_SPEED%|%ACCURACY%|%GROSS_HITS%|%ERROR_STROKES%|"
                                                    "%ERROR_FACTOR%|%TEST_FILENAME%|%USER_NAME%|%DURATION%\r\n"));
    // Words a minute need both the user's setting and a suitable type: types 30 and 10 print WPM,
    // while 31 and 99 stay in CPM with the setting on. Without a duration the speed is 0 and the
    // duration text is empty. An accuracy of zero prints as 0% without a decimal.
    struct {
        DWORD n, c, ms;
        BYTE factor, wpm;
        int type;
        const char* file;
        const char* expect;
    } cases[] = {
        {300, 270, 60000, 5, 1, 30, "T\\Story.TXT", "60 WPM|150|150|30 WPM|50.0%|300|30|5|Story|Ann Lee|1 min."},
        {300, 270, 60000, 10, 1, 30, "T\\Story.TXT", "60 WPM|300|0|0 WPM|0%|300|30|10|Story|Ann Lee|1 min."},
        {300, 270, 60000, 5, 0, 30, "T\\Story.TXT", "300 CPM|150|150|150 CPM|50.0%|300|30|5|Story|Ann Lee|1 min."},
        {300, 270, 60000, 10, 0, 30, "T\\Story.TXT", "300 CPM|300|0|0 CPM|0%|300|30|10|Story|Ann Lee|1 min."},
        // 1.5 a minute exactly: the single-precision constant makes it round down.
        {3, 3, 120000, 5, 0, 30, "T\\a.txt", "1 CPM|0|3|1 CPM|100.0%|3|0|5|a|Ann Lee|2 min."},
        {90, 90, 60000, 5, 1, 99, "", "90 CPM|0|90|90 CPM|100.0%|90|0|5|Typing at will|Ann Lee|1 min."},
        {60, 60, 60000, 5, 1, 31, "NoFolder.txt", "60 CPM|0|60|60 CPM|100.0%|60|0|5||Ann Lee|1 min."},
        {0, 0, 60000, 5, 0, 30, "T\\x.txt", "0 CPM|0|0|0 CPM|0%|0|0|5|x|Ann Lee|1 min."},
        {50, 50, 0, 5, 0, 30, "T\\x.txt", "0 CPM|0|50|0 CPM|100.0%|50|0|5|x|Ann Lee|"},
        // A stored factor of 0 charges 5, as the result sheet does.
        {300, 270, 60000, 0, 0, 30, "T\\s.txt", "300 CPM|150|150|150 CPM|50.0%|300|30|5|s|Ann Lee|1 min."},
        // Keyboard lessons count words too.
        {300, 300, 60000, 5, 1, 10, "Tutorial\\English.btf", "60 WPM|0|300|60 WPM|100.0%|300|0|5|English.btf|Ann Lee|1 min."},
    };
    for (auto& c : cases) {
        CResultReport r;
        r.InitPage();
        r.LoadTemplate(path.c_str());
        UserRecord u = User(c.factor, c.wpm);
        ActionRecord a = Record(1, c.type, c.n, c.c, c.ms, c.file);
        r.SetUser(&u);
        // With user and record both given the copy is already filled in; the test calls nothing
        // further before comparing.
        r.SetRecord(&a);
        EXPECT_STREQ(r.DetailCopy(), c.expect) << c.n << " " << c.ms << " " << int(c.factor);
    }
    // The last argument is the number of strokes that make one unit, 1 for characters and 5 for
    // words. The result is a whole number: 3 strokes in two minutes are 1.5 and give 1.
    EXPECT_EQ(ResultSpeed(3, 120000, 1), 1);
    EXPECT_EQ(ResultSpeed(300, 60000, 5), 60);
    EXPECT_EQ(ResultSpeed(150, 60000, 5), 30);

    // Before the user and the record are given every placeholder is empty.
    CResultReport early;
    early.InitPage();
    early.LoadTemplate(path.c_str());
    EXPECT_STREQ(early.DetailCopy(), "||||||||||");
    UserRecord u = User(5, 0);
    early.SetUser(&u);
    // With the user but no record, only the name appears and the other ten places stay empty, so
    // the placeholders themselves never reach the page.
    early.Substitute();
    EXPECT_STREQ(early.DetailCopy(), "|||||||||Ann Lee|");
}

TEST(ReportPlaceholders, TrendTextsAndCharts)
{
    TempDir dir;
    StatisticSeries series;
    for (int i = 0; i < 20; ++i) AddStatisticRecord(series, Record(1, 30, 200 + 10 * i, 190, 60000), FALSE);
    TrendReportSource src;
    src.series = &series;
    src.testTimeText = "20 min.";
    src.practiceTimeText = "5 min.";
    src.chartType = 0;
    src.chartTypeText = "English Test";
    UserRecord u = User(5, 0);
    src.levels = TrendLevelsOf(u, 90, FALSE);

    // The slots count charts and not placeholders: a single or normal test stands for two, speed
    // and accuracy, and typing at will for one. The second and third cases therefore give 2 and 2
    // + 1.
    struct { const char* detail; int slots; bool lines; } cases[] = {
        {"%TIMES_USAGE%|%DURATION_TEST%|%DURATION_PRACTICE%|%USER_NAME%", 0, false},
        {"Chart: %TRENDLINE_CHARTNAME%\\n%TRENDLINE_SINGLE%", 2, true},
        {"%TRENDLINE_NORMALTEST%\\n%TRENDLINE_TYPINGATWILL%", 3, true},
        {"%TRENDLINE_TYPINGATWILL%", 1, true},
    };
    for (auto& c : cases) {
        const std::string path = dir.write("trend.txt", Ini(std::string("[Detail]\r\nitem_count=1\r\ndetail_0=") + c.detail + "\r\n"));
        for (bool roomy : {true, false}) {
            CTrendReport r;
            // Paper 10 pixels high cannot hold the blocks, so the page will report it. The message
            // is expected here and is dropped.
            r.m_onMessage = [](int, const char*) {};
            r.InitPage();
            r.SetPaper(794, roomy ? 1123 : 10, roomy ? kA4Margins : RECT{0, 0, 0, 0});
            r.SetUser(&u);
            r.SetSourcePage(&src);
            r.SetRecord(&src);
            r.LoadTemplate(path.c_str());
            EXPECT_EQ(r.ChartSlots(), c.slots) << c.detail;
            if (c.slots == 0) {
                EXPECT_STREQ(r.DetailCopy(), "42|20 min.|5 min.|Ann Lee");
                // 60 is the height a new report starts with; it stays because without a chart in
                // the template none is worked out, on either paper.
                EXPECT_EQ(r.ChartHeight(), 60);   // no chart: never computed
            } else {
                EXPECT_LE(r.ChartHeight(), 250);
                EXPECT_EQ(r.ChartHeight() > 0, roomy);
            }
            // The page drawn into a metafile: charts are lines; a chart without room draws none.
            HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
            ASSERT_TRUE(dc);
            r.RenderPage(dc);
            // Closing ends the recording and gives the metafile in place of the device context,
            // which cannot be used any more. The metafile itself has to be deleted after it has
            // been gone through.
            HENHMETAFILE emf = CloseEnhMetaFile(dc);
            int lines = 0;
            EnumEnhMetaFile(nullptr, emf, CountLines, &lines, nullptr);
            DeleteEnhMetaFile(emf);
            EXPECT_EQ(lines > 0, c.lines && roomy) << c.detail << " roomy " << roomy;
        }
    }
}

std::vector<HistoryRow> HistoryRows(int n)
{
    std::vector<HistoryRow> rows(n);
    for (int i = 0; i < n; ++i) {
        MakeHistoryRow(Record(1, 30, 300, 270, 60000, "T\\Story.txt"), i, 5, true, "Typing at will", rows[i]);
        // The stroke count is overwritten after the row was worked out, so it no longer fits the
        // speeds. It serves as a mark: 1000 + i in the printed line tells which row was filled in.
        rows[i].strokes = 1000 + i;
    }
    return rows;
}

// Takes one report through several paper sizes and checks how rows, pages, current page and foot
// follow. The order matters, since each step starts from the page the one before left.
TEST(ReportPlaceholders, HistoryPagesAndRows)
{
    TempDir dir;
    const std::string path = dir.write("h.txt", Ini("[Title]\r\nitem_count=1\r\ntitle_0=%USER_NAME% %CATEGORY_USE% %TIMES_USAGE%\r\n"
                                                    "[Detail]\r\nitem_count=1\r\ndetail_0=%GROSS_HITS%|%GROSS_SPEED%|%NET_SPEED%|"
                                                    "%ACCURACY%|%ERROR_FACTOR%|%ERROR_HITS%|%CONTENT_NAME%|%DURATION%\r\n"
                                                    "[Foot]\r\nitem_count=1\r\nfoot_0=%PAGE_NUM%/%PAGE_COUNT%\r\n"));
    std::vector<HistoryRow> rows = HistoryRows(25);
    HistoryReportSource src;
    src.rows = rows.data();
    src.count = 25;
    src.categoryText = "Test";
    UserRecord u = User(0, 1);
    std::vector<int> messages;
    CHistoryReport r;
    r.m_onMessage = [&](int id, const char*) { messages.push_back(id); };
    r.InitPage();
    r.SetSourcePage(&src);
    r.SetUser(&u);
    r.LoadTemplate(path.c_str());
    // A page of exactly ten detail blocks.
    const int blocks = r.TitleHeight() + r.FootHeight() + 10 * r.DetailHeight() + r.DetailHeight() / 2;
    // The extra half block leaves room for ten and a half rows, so ten must fit and the last half
    // stays empty.
    r.SetPaper(794, blocks, RECT{0, 0, 0, 0});
    EXPECT_EQ(r.GetRowsPerPage(), 10);
    EXPECT_EQ(r.GetPageCount(), 3);
    // In this report %TIMES_USAGE% prints the number of rows, 25, and not the 42 uses stored with
    // the user.
    EXPECT_STREQ(r.TitleCopy(), "Ann Lee Test 25");
    EXPECT_STREQ(r.FootCopy(), "1/3");
    // The index given to FillRecord counts from the top of the current page. On page 2 index 0 is
    // therefore row 10, and on page 3 index 4 is row 24, the last one.
    ASSERT_TRUE(r.FillRecord(0));
    // Stored factor 0 is printed as stored; the row's speeds are in its unit already.
    EXPECT_STREQ(r.DetailCopy(), "1000|60.0 WPM|30.0 WPM|50.00|0|0|Story|1 min.");
    EXPECT_TRUE(r.NextPage());
    EXPECT_TRUE(r.FillRecord(0));
    EXPECT_EQ(std::string(r.DetailCopy()).substr(0, 4), "1010");
    EXPECT_TRUE(r.NextPage());
    EXPECT_STREQ(r.FootCopy(), "3/3");
    EXPECT_TRUE(r.FillRecord(4));
    EXPECT_FALSE(r.FillRecord(5));   // row 25 does not exist
    EXPECT_FALSE(r.NextPage());
    EXPECT_EQ(r.GetCurrentPage(), 2);
    // Paper for 30 rows: back to page 1 of 1.
    r.SetPaper(794, r.TitleHeight() + r.FootHeight() + 30 * r.DetailHeight(), RECT{0, 0, 0, 0});
    EXPECT_EQ(r.GetPageCount(), 1);
    EXPECT_EQ(r.GetCurrentPage(), 0);
    EXPECT_STREQ(r.FootCopy(), "1/1");
    EXPECT_FALSE(r.PrevPage());
    // None of the papers so far was too short; the next one is, and must report it exactly once.
    EXPECT_TRUE(messages.empty());
    // Too short for one row: a message, no rows, no pages, and still page 0.
    r.SetPaper(794, r.TitleHeight() + r.FootHeight(), RECT{0, 0, 0, 0});
    EXPECT_EQ(r.GetRowsPerPage(), 0);
    EXPECT_EQ(r.GetPageCount(), 0);
    EXPECT_EQ(r.GetCurrentPage(), 0);
    EXPECT_FALSE(r.FillRecord(0));
    EXPECT_FALSE(r.NextPage());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], 57360);

    // No rows at all; free typing prints no "$FREETYPING$".
    HistoryReportSource none;
    CHistoryReport empty;
    empty.InitPage();
    empty.SetSourcePage(&none);
    empty.SetUser(&u);
    empty.LoadTemplate(path.c_str());
    EXPECT_EQ(empty.GetPageCount(), 0);
    EXPECT_EQ(empty.GetCurrentPage(), 0);
    EXPECT_FALSE(empty.FillRecord(0));
    EXPECT_FALSE(empty.NextPage());
    // The category is empty here, so the two spaces around it stand next to each other.
    EXPECT_STREQ(empty.TitleCopy(), "Ann Lee  0");
    SetFieldText(rows[0].name, "$FREETYPING$");
    rows[0].contentType = 99;
    // The source was given by address, so the new count is seen when the next SetPaper works out
    // the pages again.
    src.count = 1;
    r.SetPaper(794, 1123, kA4Margins);
    ASSERT_TRUE(r.FillRecord(0));
    // The row's type now asks for CPM, but the figure before it is still 60.0: the report prints
    // the speeds as the row holds them and converts nothing.
    EXPECT_STREQ(r.DetailCopy(), "1000|60.0 CPM|30.0 CPM|50.00|0|0||1 min.");
}

TEST(ReportPlaceholders, RankRowsAndLandscapePaper)
{
    TempDir dir;
    const std::string path = dir.write("k.txt", Ini("[Title]\r\nitem_count=1\r\ntitle_0=%TODAY%|%USER_NAME%\r\n"
                                                    "[Detail]\r\nitem_count=1\r\ndetail_0=%RECORD_POS%|%USER_NAME%|"
                                                    "%NET_SPEED%|%GROSS_SPEED%|%ERROR_HITS%|%ERROR_FACTOR%|%NET_HITS%\r\n"
                                                    "[Foot]\r\nitem_count=1\r\nfoot_0=%PAGE_NUM%/%PAGE_COUNT%\r\n"));
    RankRow rows[2];
    MakeRankRow(1, "Ann", rows[0]);
    MakeRankRow(2, "Bob", rows[1]);
    std::vector<ActionRecord> records = {Record(1, 30, 600, 540, 120000), Record(2, 30, 60, 60, 60000)};
    ComputeRanking(records, 30, 5, true, rows, 2);
    RankReportSource src;
    src.rows = rows;
    src.count = 2;
    src.wordsPerMinute = TRUE;
    UserRecord u = User(7, 1);
    CRankReport r;
    r.InitPage();
    r.SetSourcePage(&src);
    r.SetUser(&u);
    r.LoadTemplate(path.c_str());
    // In this report the user name belongs to the rows, so the title leaves the placeholder
    // standing as text.
    EXPECT_STREQ(r.TitleCopy(), (std::string(ReportToday()) + "|%USER_NAME%").c_str());
    EXPECT_STREQ(r.FootCopy(), "1/1");
    ASSERT_TRUE(r.FillRecord(0));
    // The error hits are worked out while printing, with the factor 7 of the user given: 60 * 7 =
    // 420. Net hits and speeds come from the rows, which were computed with factor 5: 600 - 300 =
    // 300.
    EXPECT_STREQ(r.DetailCopy(), "1|Ann|30.0 WPM|60.0 WPM|420|7|300");
    ASSERT_TRUE(r.FillRecord(1));
    EXPECT_STREQ(r.DetailCopy(), "2|Bob|12.0 WPM|12.0 WPM|0|7|60");
    EXPECT_FALSE(r.FillRecord(2));
}

TEST(ReportDrawing, LinesLandWhereTheMarkupPutsThem)
{
    // The page drawn into a metafile: its text records hold what was drawn and where.
    TempDir dir;
    const std::string path = dir.write("d.txt", Ini("[Detail]\r\nitem_count=3\r\n"
                                                    "detail_0=<b width200>Name<x>Smith\r\n"
                                                    "detail_1=%LINE%\r\ndetail_2=<m right>Total\r\n"));
    CResultReport r;
    r.InitPage();
    r.SetPaper(794, 1123, kA4Margins);
    r.LoadTemplate(path.c_str());
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dc);
    r.RenderPage(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<MetafileText> texts;
    EnumEnhMetaFile(nullptr, emf, CollectTexts, &texts, nullptr);
    DeleteEnhMetaFile(emf);
    ASSERT_EQ(texts.size(), 3u);   // the rule is no text
    EXPECT_EQ(texts[0].text, L"Name");
    // 94 pixels are the left margin of 25 mm, and Smith starts 200 further right because the tag
    // fixes the width of the segment before it.
    EXPECT_EQ(texts[0].x, 94);
    EXPECT_EQ(texts[1].text, L"Smith");
    EXPECT_EQ(texts[1].x, 294);
    EXPECT_EQ(texts[2].text, L"Total");
    SIZE total{};
    HDC screen = GetDC(nullptr);
    // The real width of a font depends on the machine, so the text is measured with the report's
    // own font instead of being compared with a fixed number. The old font is selected back before
    // the device context is released.
    HGDIOBJ old = SelectObject(screen, r.Font(RF_MIDDLE));
    GetTextExtentPoint32A(screen, "Total", 5, &total);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_NEAR(texts[2].x + total.cx, 794 - 94, 2);   // it ends at the right margin
    EXPECT_EQ(texts[1].y, texts[0].y);
    EXPECT_GE(texts[2].y, texts[0].y + 2 * r.LineHeight(RF_NORMAL));   // below the rule's line
}
}  // namespace
