/*
 * Checks helpers that make text and draw: durations and dates put into words, one tip picked out
 * of a text, and a blit that leaves out a key colour. The table tests run one input per row and
 * give each row a fresh output string. The drawing test paints two memory bitmaps and reads single
 * pixels back.
 */
#include "DateTexts.h"
#include "DrawHelpers.h"
#include "TipPick.h"
#include <gtest/gtest.h>

TEST(Durations, PartsThatAreNotZero)
{
    const DurationUnits units{"hours", "min.", "sec."};
    // Hours are not folded into days: 90061 is 25 * 3600 + 60 + 1, so it reads 25 hours.
    struct { UINT s; const char* text; } cases[] = {
        {0, ""}, {59, "59 sec."}, {60, "1 min."}, {61, "1 min. 1 sec."}, {3600, "1 hours"},
        {3725, "1 hours 2 min. 5 sec."}, {7200, "2 hours"}, {3601, "1 hours 1 sec."},
        {90061, "25 hours 1 min. 1 sec."},
    };
    for (auto& c : cases) {
        // Without old text in the string, the row for 0 seconds would pass even if nothing were
        // written.
        CString out = "stale";
        FormatDuration(c.s, out, units);
        EXPECT_STREQ(c.text, out) << c.s;
    }
}

TEST(Dates, ShortDateAndDateTimeComeFromTheLocale)
{
    SYSTEMTIME t{};
    t.wYear = 2023; t.wMonth = 7; t.wDay = 9; t.wHour = 13; t.wMinute = 5; t.wSecond = 2;
    CString date, both;
    FormatShortDate(t, date);
    FormatDateTime(t, both);
    EXPECT_NE(-1, date.Find("2023"));
    EXPECT_EQ(0, both.Find(date)) << both;    // the date, a blank, then the time
    EXPECT_NE(-1, both.Find("05"));
}

TEST(TipOfTheDay, EveryLineCanComeUpAndNoneIsEmpty)
{
    const char* text = "first\nsecond\nthird\n";    // three line feeds, the last one trailing
    // The number wraps by the line count: 3 % 3 is 0, and 32767 % 3 is 1, the second line. With
    // the flag set, 7 is ignored.
    struct { bool first; int random; const char* tip; } cases[] = {
        {true, 7, "first"}, {false, 0, "first"}, {false, 1, "second"}, {false, 2, "third"},
        {false, 3, "first"}, {false, 32767, "second"},
    };
    for (auto& c : cases) {
        CString out;
        ASSERT_TRUE(PickTipLine(text, 3, c.first, c.random, out));
        EXPECT_STREQ(c.tip, out) << c.random;
    }
    // Blank lines and CR LF ends give no empty tip either.
    CString out;
    // Of the four lines only index 2 has text, so the pick of index 1 has to move on.
    ASSERT_TRUE(PickTipLine("\r\n\nonly\r\n\n", 4, false, 1, out));
    EXPECT_STREQ("only", out);
    ASSERT_TRUE(PickTipLine("\nsecond\n", 2, true, 0, out));
    EXPECT_STREQ("second", out);
    // Nothing to show: out stays.
    out = "kept";
    EXPECT_FALSE(PickTipLine("no line feed", 0, false, 0, out));
    EXPECT_FALSE(PickTipLine("\n\n", 2, false, 0, out));
    EXPECT_FALSE(PickTipLine(nullptr, 3, false, 0, out));
    EXPECT_STREQ("kept", out);
}

TEST(TransparentBlitTest, KeysOnTheSheetsTopLeftPixelForEveryFrame)
{
    CClientDC screen(nullptr);
    CDC sheetDC, dstDC;
    ASSERT_TRUE(sheetDC.CreateCompatibleDC(screen));
    ASSERT_TRUE(dstDC.CreateCompatibleDC(screen));
    CBitmap sheet, dst;
    ASSERT_TRUE(sheet.CreateCompatibleBitmap(screen, 20, 10));
    ASSERT_TRUE(dst.CreateCompatibleBitmap(screen, 10, 10));
    HGDIOBJ oldSheet = sheetDC.SelectObject(sheet);
    HGDIOBJ oldDst = dstDC.SelectObject(dst);

    const COLORREF key = RGB(255, 0, 255), ink = RGB(0, 128, 0), ground = RGB(10, 20, 30);
    // Two frames of 10 x 10: frame 1 has its own corner colour, which must not be the key.
    sheetDC.FillSolidRect(0, 0, 20, 10, key);
    sheetDC.FillSolidRect(10, 0, 10, 1, RGB(1, 2, 3));
    sheetDC.FillSolidRect(13, 3, 4, 4, ink);
    dstDC.FillSolidRect(0, 0, 10, 10, ground);

    COLORREF bkBefore = ::GetBkColor(sheetDC);
    // Source column 10 is frame 1, so the ink at sheet (13, 3) lands at (3, 3) and covers (4, 4).
    ASSERT_TRUE(TransparentBlit(dstDC, 0, 0, 10, 10, sheetDC, 10, 0));
    EXPECT_EQ(ink, dstDC.GetPixel(4, 4));
    EXPECT_EQ(ground, dstDC.GetPixel(1, 5));           // key pixels left out
    EXPECT_EQ(RGB(1, 2, 3), dstDC.GetPixel(0, 0));     // the frame's own corner is drawn
    EXPECT_EQ(bkBefore, ::GetBkColor(sheetDC));        // colours restored
    EXPECT_FALSE(TransparentBlit(nullptr, 0, 0, 10, 10, sheetDC, 0, 0));
    EXPECT_FALSE(TransparentBlit(dstDC, 0, 0, 0, 10, sheetDC, 0, 0));
    // The bitmaps are destroyed before the DCs, and GDI does not delete a bitmap that is still
    // selected.
    sheetDC.SelectObject(oldSheet);
    dstDC.SelectObject(oldDst);
}
