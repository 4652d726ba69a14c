// The speed meter: figures, bar lengths and pieces, the pulse and the string formats, then the
// window over a desk picture in the built-in look and the default skin.
#include "../PanelTestHost.h"
#include "desk/shell/DeskApp.h"
#include "views/SpeedMeterWnd.h"
#include <gtest/gtest.h>
#include <string>

namespace {
// The meter reads its texts and palette through the application object.
CDeskApp g_app;
}

TEST(SpeedMeterFigures, SpeedAccuracyAndTheirTexts)
{
    struct { MeterValues v; double speed, accuracy; int speedBar, accuracyBar; const char* text; } cases[] = {
        // Nothing elapsed, nothing typed: empty bars, the CPM text with two blanks before the 0.
        {{0, 200, 0, 0, 0, 0, 0}, 0.0, 0.0, 0, 0, "  0 CPM/min"},
        {{0, 200, 0, 0, 100, 75, 60000}, 100.0, 75.0, 50, 75, " 100 CPM/min"},
        // Above the full mark: a full bar and the true value.
        {{0, 200, 0, 0, 300, 300, 60000}, 300.0, 100.0, 100, 100, " 300 CPM/min"},
        // Words per minute are a fifth of the characters.
        {{0, 200, 0, 1, 100, 100, 60000}, 100.0, 100.0, 50, 100, " 20 WPM/min"},
        // A full mark of 0: any speed fills the bar, none leaves it empty.
        {{0, 0, 0, 0, 10, 9, 60000}, 10.0, 90.0, 100, 90, " 10 CPM/min"},
        {{0, 0, 0, 0, 0, 0, 60000}, 0.0, 0.0, 0, 0, "  0 CPM/min"},
        {{0, 200, 0, 0, 7, 3, 1500}, 280.0, 300.0 / 7, 100, 42, " 280 CPM/min"},
    };
    CSpeedMeterWnd meter;
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.speed, MeterSpeed(c.v)) << c.text;
        EXPECT_DOUBLE_EQ(c.accuracy, MeterAccuracy(c.v)) << c.text;
        EXPECT_EQ(c.speedBar, SpeedBarLength(MeterSpeed(c.v), c.v.fullMarkSpeed, 100)) << c.text;
        EXPECT_EQ(c.accuracyBar, AccuracyBarLength(MeterAccuracy(c.v), 100)) << c.text;
        meter.SetValues(c.v);
        EXPECT_STREQ(c.text, meter.SpeedText()) << c.text;
    }
    EXPECT_EQ(99, SpeedBarLength(199.9, 200, 100));
    EXPECT_EQ(100, SpeedBarLength(200.0, 200, 100));
}

TEST(SpeedMeterFigures, BarPiecesFollowTheEndCapRule)
{
    // End caps 3 wide: a bar shorter than one cap has two half-length caps; from one cap on the
    // caps keep their width and the middle fills what is left beyond two caps.
    struct { int length; int cap, middle; } cases[] = {
        {0, 0, 0}, {-4, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 3, 0}, {5, 3, 0}, {6, 3, 0}, {7, 3, 1}, {100, 3, 94},
    };
    for (auto& c : cases) {
        BarPieces p = SplitBar(c.length, 3);
        EXPECT_EQ(c.cap, p.cap) << c.length;
        EXPECT_EQ(c.middle, p.middle) << c.length;
    }
}

TEST(SpeedMeterFigures, PulseDrainsInAHundredSteps)
{
    CWinkLevel w;
    EXPECT_EQ(0, w.Level());
    w.Wink();
    EXPECT_EQ(99, w.Level());
    int steps = 0;
    while (w.Step()) ++steps;
    EXPECT_EQ(98, steps);            // with the one in Wink, 100 steps in all
    EXPECT_EQ(0, w.Level());
    EXPECT_FALSE(w.Step());
    EXPECT_EQ(0, w.Level());
    EXPECT_EQ(50, WinkBarLength(50, 100));
}

TEST(SpeedMeterFigures, OnlyFormatsOfOneNumberAreTakenFromTheStringFile)
{
    struct { const char* format; const char* kinds; BOOL ok; } cases[] = {
        {"% 3d CPM/min", "di", TRUE}, {"%d", "di", TRUE}, {"%.2f %%", "fFeEgG", TRUE}, {"%-08.3f", "f", TRUE},
        {"Speed", "di", FALSE}, {"%s CPM", "di", FALSE}, {"%d %d", "di", FALSE}, {"%n", "di", FALSE},
        {"%.2f %%", "di", FALSE}, {"50%", "di", FALSE}, {"%ld", "di", FALSE}, {nullptr, "di", FALSE},
        {"%99d", "di", TRUE}, {"%.12f", "f", TRUE}, {"%999999999d", "di", FALSE}, {"%.100f", "f", FALSE},
    };
    for (auto& c : cases) EXPECT_EQ(c.ok, IsSingleNumberFormat(c.format, c.kinds)) << (c.format ? c.format : "null");
}

namespace {
struct MeterScene {
    TestAspect aspect;
    TempDir dir;
    CPanelHost host;
    CSpeedMeterWnd meter;

    bool Make(bool skin, const char* title)
    {
        if (!LoadLook(aspect, skin, dir)) return false;
        if (!host.Make(aspect, title, 800, 300, 0, 0)) return false;
        if (!meter.Create(WS_VISIBLE, &host, 3)) return false;
        const TypingInfoLayout& l = aspect.m_infoTutor;
        meter.SetSkin(&l);
        if (!meter.CaptureBackground(host.Back(), 0)) return false;
        meter.MoveWindow(l.nStartX, l.nStartY, l.nCodeTipsX + l.nCodeTipsWidth, 20);
        return true;
    }
    COLORREF At(int x, int y) { return KeyloomProcess::ClientPixel(meter.m_hWnd, x, y); }
    COLORREF BackAt(int x, int y) { return host.Back().GetPixel(aspect.m_infoTutor.nStartX + x, aspect.m_infoTutor.nStartY + y); }
};
}

TEST(SpeedMeterWindow, BarsOverTheDeskPictureInBothLooks)
{
    for (bool skin : {false, true}) {
        MeterScene s;
        ASSERT_TRUE(s.Make(skin, skin ? "Speed meter - Lagoon" : "Speed meter - built-in look"));
        const TypingInfoLayout& l = s.aspect.m_infoTutor;
        EXPECT_EQ(l.nCodeTipsX + l.nCodeTipsWidth + l.nLabelGap, s.meter.MeterWidth());
        EXPECT_EQ(20, s.meter.MeterHeight());
        // Half the full-mark speed, 75 % accuracy.
        s.meter.SetValues(MeterValues{0, 200, 0, 0, 100, 75, 60000});
        s.meter.SetCaption("Strike count");
        s.meter.SetValueText("jfkd");
        s.meter.Wink();
        EXPECT_TRUE(s.meter.WinkTimerRuns());
        PumpFor(300);
        EXPECT_LT(s.meter.WinkLevel(), 99);
        EXPECT_GT(s.meter.WinkLevel(), 80);
        s.host.UpdateWindow();
        s.meter.UpdateWindow();
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, skin ? "speed_meter_lagoon.bmp" : "speed_meter_builtin.bmp"));

        // The speed bar reaches half way; beyond it the desk picture shows.
        const int mid = 10;
        EXPECT_NE(s.BackAt(l.nSpeedX + 5, mid), s.At(l.nSpeedX + 5, mid));
        EXPECT_EQ(s.BackAt(l.nSpeedX + l.nBarWidth - 3, mid), s.At(l.nSpeedX + l.nBarWidth - 3, mid));
        EXPECT_NE(s.BackAt(l.nAccuracyX + 70, mid), s.At(l.nAccuracyX + 70, mid));
        EXPECT_EQ(s.BackAt(l.nAccuracyX + 90, mid), s.At(l.nAccuracyX + 90, mid));

        // The pulse ends with its timer, and with the window.
        s.meter.KillWinkTimer();
        EXPECT_FALSE(s.meter.WinkTimerRuns());
        EXPECT_EQ(0, s.meter.WinkLevel());
        s.meter.Wink();
        s.meter.DestroyWindow();
        EXPECT_FALSE(s.meter.WinkTimerRuns());
    }
}

// A keystroke changes the value text and the pulse: only their two columns are painted again,
// an unchanged text paints nothing, and the strip then looks as after a whole repaint.
TEST(SpeedMeterWindow, AKeystrokeRepaintsOnlyTheValueAndPulseColumns)
{
    for (bool skin : {false, true}) {
        MeterScene s;
        ASSERT_TRUE(s.Make(skin, "Speed meter - repaint"));
        const TypingInfoLayout& l = s.aspect.m_infoTutor;
        s.meter.SetValues(MeterValues{0, 200, 0, 0, 100, 75, 60000});
        s.meter.SetCaption("Strike count");
        s.meter.SetValueText("11");
        s.host.UpdateWindow();
        s.meter.UpdateWindow();
        RECT pending;
        s.meter.SetValueText("11");
        EXPECT_FALSE(GetUpdateRect(s.meter.m_hWnd, &pending, FALSE)) << "the same text paints nothing";
        s.meter.SetValueText("12");
        s.meter.Wink();   // no message is pumped below: the pulse stays where the keystroke put it
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(NULLREGION, GetUpdateRgn(s.meter.m_hWnd, region, FALSE));
        const int mid = 10;
        EXPECT_TRUE(PtInRegion(region, l.nCodeTipsX + l.nCodeTipsWidth / 2, mid));
        EXPECT_TRUE(PtInRegion(region, l.nWinkX + l.nBarWidth / 2, mid));
        for (int x : {l.nSpeedX + l.nBarWidth / 2, l.nAccuracyX + l.nBarWidth / 2, l.nSpeedX - 20, l.nCodeTipsX - 10})
            EXPECT_FALSE(PtInRegion(region, x, mid)) << x;
        DeleteObject(region);
        s.meter.UpdateWindow();
        const std::vector<DWORD> shown = KeyloomProcess::ClientPixels(s.meter.m_hWnd);
        s.meter.Invalidate(FALSE);
        s.meter.UpdateWindow();
        EXPECT_TRUE(shown == KeyloomProcess::ClientPixels(s.meter.m_hWnd)) << (skin ? "Lagoon" : "built-in");
        s.meter.DestroyWindow();
    }
}
