// The desk's clock: pause arithmetic, limit and digits on injected ticks, the LED digits and the
// dial hands, then the window in a desk stand-in, in the built-in look and the default skin.
#include "../PanelTestHost.h"
#include "views/TimerWnd.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// One call on the timing: S start (a = paused, b = count-down), P pause, R resume, T tick, X stop.
struct Step { char op; DWORD tick; int a = 0, b = 1; };

// What a whole run leaves behind: elapsed is in milliseconds at the tick of the last step,
// timedOut is TRUE if any T step reported the limit, and shown is in seconds.
struct Outcome { DWORD elapsed; BOOL timedOut; DWORD shown; };

// Runs the steps on a fresh clock, so no case depends on the one before. The limit goes in first
// because SetLimit is refused once the clock runs.
Outcome Play(DWORD limit, const std::vector<Step>& steps)
{
    CClockTiming c;
    c.SetLimit(limit);
    BOOL timedOut = FALSE;
    DWORD last = 0;
    for (const Step& s : steps) {
        switch (s.op) {
        case 'S': c.Start(s.tick, s.a, s.b); break;
        case 'P': c.Pause(s.tick, TRUE); break;
        case 'R': c.Pause(s.tick, FALSE); break;
        // Tick stands left of the || on purpose: with timedOut first, short-circuiting would skip
        // the clock's later ticks after the first time-out.
        case 'T': timedOut = c.Tick(s.tick) || timedOut; break;
        case 'X': c.Stop(); break;
        }
        last = s.tick;
    }
    // The elapsed time is read at the last step's own tick, so a run may end on a pause or a stop.
    // ShownSeconds takes no tick and answers from what the clock already holds.
    return Outcome{c.GetElapsedMs(last), timedOut, c.ShownSeconds()};
}
}

TEST(ClockTiming, PausesAreLeftOutOnce)
{
    struct Case { const char* what; DWORD limit; std::vector<Step> steps; Outcome want; };
    // A count-down shows the limit less the whole seconds elapsed: 2500 ms of 60 s gives 60 - 2 =
    // 58. Pauses are subtracted: start 0, pause 1000, resume 4000, tick 6000 leaves 6000 - 3000 =
    // 3000 ms. Across the wrap, unsigned subtraction still holds: 0x800 - 0xFFFFF000 = 0x1800, or
    // 6144 ms, so 60 - 6 = 54. The limit counts as reached at exactly 3000 ms for 3 s, but a limit
    // of 0 needs at least 1 ms.
    const Case cases[] = {
        {"started paused: nothing counts before the first resume", 180,
         {{'S', 1000, 1}, {'T', 4000}, {'R', 5000}, {'T', 8000}}, {3000, FALSE, 177}},
        {"a paused clock shows the full count-down", 180, {{'S', 0, 1}, {'T', 9000}}, {0, FALSE, 180}},
        {"one pause", 60, {{'S', 0, 0}, {'P', 1000}, {'R', 4000}, {'T', 6000}}, {3000, FALSE, 57}},
        {"pausing twice leaves out the whole pause", 60,
         {{'S', 0, 0}, {'P', 1000}, {'P', 3000}, {'R', 4000}, {'T', 6000}}, {3000, FALSE, 57}},
        {"resuming a running clock adds nothing", 60, {{'S', 0, 0}, {'R', 500}, {'T', 2000}}, {2000, FALSE, 58}},
        {"a second resume brings back no stale pause", 60,
         {{'S', 0, 0}, {'P', 1000}, {'R', 2000}, {'R', 9000}, {'T', 10000}}, {9000, FALSE, 51}},
        {"while paused the time up to the pause is kept, not only up to the last tick", 60,
         {{'S', 0, 0}, {'T', 1500}, {'P', 2500}, {'T', 7000}}, {2500, FALSE, 58}},
        {"a pause before the first tick keeps what ran", 60, {{'S', 0, 0}, {'P', 1100}}, {1100, FALSE, 59}},
        {"counting up", CLOCK_NO_LIMIT, {{'S', 0, 0, 0}, {'T', 125000}}, {125000, FALSE, 125}},
        {"the tick counter wraps", 60, {{'S', 0xFFFFF000u, 0}, {'T', 0x800}}, {0x1800, FALSE, 54}},
        {"limit reached", 3, {{'S', 0, 0}, {'T', 2999}, {'T', 3000}}, {3000, TRUE, 0}},
        {"past the limit the count-down shows 0", 3, {{'S', 0, 0}, {'T', 7000}}, {7000, TRUE, 0}},
        {"no limit never times out", CLOCK_NO_LIMIT, {{'S', 0, 0}, {'T', 0xFFFFFFF0u}}, {0xFFFFFFF0u, FALSE, CLOCK_NO_LIMIT - 4294967}},
        {"a limit of 0 waits for the first millisecond", 0, {{'S', 5, 0}, {'T', 5}}, {0, FALSE, 0}},
        {"a limit of 0", 0, {{'S', 5, 0}, {'T', 6}}, {1, TRUE, 0}},
        {"no time passes while paused, however long", 1,
         {{'S', 0, 0}, {'P', 100}, {'T', 60000}, {'R', 60000}, {'T', 60500}}, {600, FALSE, 1}},
        {"stopped", 60, {{'S', 0, 0}, {'T', 5000}, {'X', 6000}}, {0, FALSE, 60}},
    };
    for (const Case& c : cases) {
        Outcome got = Play(c.limit, c.steps);
        EXPECT_EQ(c.want.elapsed, got.elapsed) << c.what;
        EXPECT_EQ(c.want.timedOut, got.timedOut) << c.what;
        EXPECT_EQ(c.want.shown, got.shown) << c.what;
    }
}

TEST(ClockTiming, WrongStateIsRefusedAndChangesNothing)
{
    CClockTiming c;
    EXPECT_FALSE(c.Stop());
    EXPECT_FALSE(c.Pause(10, TRUE));
    EXPECT_FALSE(c.IsPaused());
    EXPECT_TRUE(c.SetLimit(30));
    EXPECT_TRUE(c.Start(100, FALSE, TRUE));
    // This call differs from the first in tick, pause flag and direction, so the checks below
    // would notice if any of them were taken over. The elapsed time at 2000 must be 2000 - 100 =
    // 1900, not 1100.
    EXPECT_FALSE(c.Start(900, TRUE, FALSE));      // running: the first start stays
    EXPECT_FALSE(c.IsPaused());
    EXPECT_TRUE(c.IsCountDown());
    EXPECT_FALSE(c.SetLimit(5));
    EXPECT_EQ(30u, c.Limit());
    EXPECT_EQ(1900u, c.GetElapsedMs(2000));
    EXPECT_TRUE(c.Stop());
    // Once stopped, the elapsed time is 0 whatever tick is passed in.
    EXPECT_EQ(0u, c.GetElapsedMs(5000));
}

TEST(ClockDigits, SixCharactersAlways)
{
    // The digits are hours, minutes and seconds, two each: 3725 = 1 x 3600 + 2 x 60 + 5 gives
    // 010205. 359999 is 99:59:59, the most six digits can hold, and larger values stay there.
    struct { DWORD seconds; const char* shown; } cases[] = {
        {0, "000000"}, {59, "000059"}, {180, "000300"}, {3725, "010205"}, {359999, "995959"},
        {360000, "995959"}, {CLOCK_NO_LIMIT, "995959"},
    };
    for (auto& c : cases) {
        // Filled with x so that a missing terminator shows: the formatter has to write the zero
        // after the sixth digit itself, or the comparison would read on into the x.
        char out[8] = "xxxxxxx";
        FormatClockDigits(c.seconds, out);
        EXPECT_STREQ(c.shown, out) << c.seconds;
    }
    SYSTEMTIME t{};
    t.wHour = 23; t.wMinute = 5; t.wSecond = 9;
    // Exactly six digits and the terminator, the smallest buffer the formatter may be given.
    char out[7];
    FormatTimeOfDayDigits(t, out);
    EXPECT_STREQ("230509", out);
}

TEST(ClockDial, HandsOfTheTimeOfDay)
{
    const POINT c = {35, 35};
    // Angles are degrees growing clockwise from 3 o'clock, with 270 straight up, and are not
    // reduced below 360. At 6:30:29 the second hand is at 270 + 30 x 6 = 450, the minute hand at
    // 270 + 180 + 3 = 453 and the hour hand at 270 + 180 + 15 = 465. With radius 32 the hands are
    // 16, 21 and 32 long, and the offsets from the centre are cut toward zero: 16 x sin 465 =
    // 15.45 gives y = 35 + 15 = 50.
    struct { int h, m, s; int hourAngle, minuteAngle, secondAngle; POINT hour, minute, second; } cases[] = {
        // 3 o'clock: the hour hand right, the minute hand up, the second hand one second on.
        {15, 0, 0, 360, 270, 276, {51, 35}, {35, 14}, {38, 4}},
        // 6:30:29: the second hand points straight down (s + 1 = 30).
        {6, 30, 29, 465, 453, 450, {31, 50}, {34, 55}, {35, 67}},
        {0, 0, 59, 270, 276, 630, {35, 19}, {37, 15}, {35, 3}},
    };
    for (auto& k : cases) {
        DialHands d = ComputeDialHands(k.h, k.m, k.s, c, 32);
        EXPECT_EQ(k.hourAngle, d.hourAngle) << k.h << ":" << k.m;
        EXPECT_EQ(k.minuteAngle, d.minuteAngle) << k.h << ":" << k.m;
        EXPECT_EQ(k.secondAngle, d.secondAngle) << k.h << ":" << k.m;
        EXPECT_EQ(k.hour.x, d.hourEnd.x); EXPECT_EQ(k.hour.y, d.hourEnd.y);
        EXPECT_EQ(k.minute.x, d.minuteEnd.x); EXPECT_EQ(k.minute.y, d.minuteEnd.y);
        EXPECT_EQ(k.second.x, d.secondEnd.x); EXPECT_EQ(k.second.y, d.secondEnd.y);
    }
}

TEST(LedDigits, LayoutAndPlaces)
{
    int used = 0;
    // Six digits of 11 take 66, and gaps and colons take the other 40 of the 106 used. The pixels
    // that do not make up another full pixel per digit stay unused, which is why 106 is less than
    // the 115 offered.
    LedGeometry g = LayoutLedDigits(115, 30, 4, 4, &used);
    EXPECT_EQ(11, g.digitWidth);
    EXPECT_EQ(106, used);
    int digits[6], colons[2];
    PlaceLedDigits(g, 0, digits, colons);
    const int wantDigits[6] = {0, 15, 40, 55, 80, 95};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(wantDigits[i], digits[i]) << i;
    EXPECT_EQ(31, colons[0]);
    EXPECT_EQ(71, colons[1]);
    EXPECT_EQ(used, digits[5] + g.digitWidth);      // the last digit ends where the width ends
    LayoutLedDigits(10, 30, 4, 4, &used);           // too narrow: no negative digits
    // With digits of width 0 only the 40 for gaps and colons remains, so the used width may exceed
    // the 10 that were offered.
    EXPECT_EQ(40, used);
}

TEST(LedDigits, SegmentsAsPainted)
{
    // Each digit painted large; one pixel inside every segment tells whether it is lit.
    CLedDigits led;
    // The terms after 6 * 40 are the room for gaps and colons, chosen so that each digit comes out
    // 40 wide. The probe points below only hit their segments at that width.
    led.Layout(6 * 40 + 20 + 8 + 16, 60, 4, 4, RGB(255, 255, 255));
    const LedGeometry& g = led.Geometry();
    ASSERT_EQ(40, g.digitWidth);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(screen);
    CBitmap bmp;
    // Made from the screen DC, because a new memory DC starts with a monochrome bitmap, and a
    // bitmap compatible with that would be monochrome too.
    bmp.CreateCompatibleBitmap(screen, 60, 80);
    HGDIOBJ oldBmp = dc.SelectObject(bmp);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldPen = dc.SelectObject(pen);
    // Segments: top, upper left, upper right, middle, lower left, lower right, bottom.
    const char* pictures[10] = {"1110111", "0010010", "1011101", "1011011", "0111010",
                                "1101011", "1101111", "1010010", "1111111", "1111011"};
    // In the same order as the characters of a picture, for a digit 40 wide and 60 high. For 1 the
    // picture 0010010 means that only (37, 15) and (37, 45) are lit.
    const POINT probes[7] = {{20, 2}, {2, 15}, {37, 15}, {20, 30}, {2, 45}, {37, 45}, {20, 57}};
    // The eleventh round draws a colon, which is no digit and must light no segment.
    for (int d = 0; d <= 10; ++d) {
        // Without clearing, segments of the previous digit would still be lit and pass for this
        // one's.
        dc.FillSolidRect(0, 0, 60, 80, 0);
        RECT rc = {0, 0, 40, 60};
        led.DrawDigit(dc, d < 10 ? static_cast<char>('0' + d) : ':', rc);
        for (int s = 0; s < 7; ++s) {
            bool lit = dc.GetPixel(probes[s].x, probes[s].y) == RGB(255, 255, 255);
            // The d < 10 test has to come first, since pictures has no entry for the eleventh
            // round.
            bool want = d < 10 && pictures[d][s] == '1';
            EXPECT_EQ(want, lit) << "digit " << d << " segment " << s;
        }
        // The bevels leave the corners dark.
        EXPECT_EQ(0u, dc.GetPixel(0, 0) & 0xFFFFFF) << d;
    }
    // The pen and bitmap must be out of the DC before their destructors run, as GDI objects should
    // not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBmp);
}

namespace {
class ClockScene {
public:
    TestAspect aspect;
    TempDir dir;
    CPanelHost host;
    CTimerWnd clock;

    // The look must be loaded before the host and the host before the clock, as each is passed to
    // the next. Returns false at the first step that fails.
    bool Make(bool skin, const char* title, void (*edit)(const std::string&) = nullptr)
    {
        if (!LoadLook(aspect, skin, dir, edit)) return false;
        if (!host.Make(aspect, title, 260, 140, 40, 40)) return false;
        RECT rc = {20, 20, 40, 40};
        if (!clock.Create("Clock", WS_VISIBLE, rc, &host, &aspect)) return false;
        clock.SetFixed(TRUE);
        Pump();
        return true;
    }
    SIZE ClockSize()
    {
        RECT rc;
        clock.GetWindowRect(&rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    ~ClockScene()
    {
        // A test may have destroyed the window itself, so the handle is checked first.
        if (clock.m_hWnd) clock.DestroyWindow();
    }
};

// Points the skin's dial entry at a bitmap name that the tests do not supply, so that the look has
// to fall back on the built-in dial.
void DropDial(const std::string& ini) { WritePrivateProfileStringA("TimerWnd", "Bitmap_Emulate", "nodial.bmp", ini.c_str()); }
}

TEST(ClockWindow, CountsDownPausedUntilResumedAndReportsTheLimit)
{
    ClockScene s;
    ASSERT_TRUE(s.Make(false, "Clock - built-in look"));
    EXPECT_FALSE(s.clock.IsLedMode());
    BITMAP dial{};
    GetObjectA(s.aspect.m_hEmulateBitmap, sizeof dial, &dial);
    EXPECT_EQ(dial.bmWidth, s.ClockSize().cx);
    s.clock.UpdateWindow();
    EXPECT_TRUE(Screenshot(s.host.m_hWnd, "clock_dial_builtin.bmp"));

    s.clock.SetLedMode(TRUE);
    EXPECT_EQ(113, s.ClockSize().cx);             // LED_Width 112, outline 3, margins 3: 107 + 2 x 3
    EXPECT_EQ(30, s.ClockSize().cy);
    ASSERT_TRUE(s.clock.SetLimit(180));
    ASSERT_TRUE(s.clock.Start(TRUE, TRUE));
    EXPECT_EQ(1, s.host.ticks);                   // the start ticks at once
    char shown[7];
    s.clock.GetShownDigits(shown);
    EXPECT_STREQ("000300", shown);
    PumpFor(1300);                                 // paused: still 3 minutes, ticks go on
    s.clock.GetShownDigits(shown);
    EXPECT_STREQ("000300", shown);
    // One tick came from the start, and 1300 ms leaves room for at least one more. Only a lower
    // bound is checked because timer messages can be late.
    EXPECT_GE(s.host.ticks, 2);
    EXPECT_EQ(0u, s.clock.GetElapsedMs());
    s.clock.UpdateWindow();
    EXPECT_TRUE(Screenshot(s.host.m_hWnd, "clock_led_countdown_builtin.bmp"));

    ASSERT_TRUE(s.clock.Pause(FALSE));
    // One second after the resume 179 s are left, hence 2:59. The 1300 ms spent paused must not be
    // counted, and polling avoids relying on exact timer delivery.
    ASSERT_TRUE(WaitUntil([&] { s.clock.GetShownDigits(shown); return std::string(shown) == "000259"; }, 3000));
    EXPECT_EQ(0, s.host.timeouts);

    // A one-second limit: the time-out comes with the elapsed time and the limit, and repeats
    // every second until the clock is stopped.
    EXPECT_FALSE(s.clock.SetLimit(1));            // not while running
    ASSERT_TRUE(s.clock.Stop());
    ASSERT_TRUE(s.clock.SetLimit(1));
    ASSERT_TRUE(s.clock.Start(FALSE, TRUE));
    ASSERT_TRUE(WaitUntil([&] { return s.host.timeouts >= 2; }, 4000));
    EXPECT_GE(s.host.lastTimeoutElapsed, 1000u);
    EXPECT_EQ(1, s.host.lastTimeoutLimit);
    ASSERT_TRUE(s.clock.Stop());
    // Taken after Stop. The wait that follows is longer than the one-second tick, so a timer still
    // running would change the counts.
    const int timeouts = s.host.timeouts, ticks = s.host.ticks;
    PumpFor(1200);
    EXPECT_EQ(timeouts, s.host.timeouts);
    EXPECT_EQ(ticks, s.host.ticks);                // a stopped clock tells nothing

    // Destroyed, the clock's timer goes with it.
    s.clock.DestroyWindow();
    EXPECT_FALSE(KillTimer(nullptr, IDT_CLOCK_TICK));
}

TEST(ClockWindow, SkinLooksAndTheBuiltInDialForASkinWithoutOne)
{
    {
        ClockScene s;
        ASSERT_TRUE(s.Make(true, "Clock - Lagoon"));
        s.clock.UpdateWindow();
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, "clock_dial_lagoon.bmp"));
        s.clock.SetLedMode(TRUE);
        // 725 s is 12 minutes and 5 seconds, giving the picture differing digits.
        s.clock.SetLimit(725);
        s.clock.Start(TRUE, TRUE);
        PumpFor(100);
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, "clock_led_countdown_lagoon.bmp"));
        // The face is the skin's LED background.
        EXPECT_EQ(s.aspect.m_crLedBack, KeyloomProcess::ClientPixel(s.clock.m_hWnd, 1, 1));
    }
    {
        ClockScene s;
        ASSERT_TRUE(s.Make(true, "Clock - skin without a dial", DropDial));
        EXPECT_FALSE(s.clock.IsLedMode());
        BITMAP dial{};
        // GetObject returns 0 for a missing bitmap, so this also proves that the look holds a dial
        // at all.
        ASSERT_TRUE(GetObjectA(s.aspect.m_hEmulateBitmap, sizeof dial, &dial));
        EXPECT_EQ(dial.bmWidth, s.ClockSize().cx);
        s.clock.UpdateWindow();
        EXPECT_TRUE(Screenshot(s.host.m_hWnd, "clock_dial_skin_without_dial.bmp"));
    }
}

TEST(ClockWindow, StaysInsideItsParentAndNeedsTheDeskSkin)
{
    ClockScene s;
    ASSERT_TRUE(s.Make(false, "Clock - moved"));
    s.clock.SetLedMode(TRUE);
    // A proposed place past the desk's bottom-right corner is pulled back to the edges.
    RECT wr;
    s.host.GetWindowRect(&wr);
    // Starting at 250, 130 on a desk of 260 x 140, the rectangle sticks out by 96 to the right and
    // 20 below. Pulled back, it starts at 260 - 106 = 154 and 140 - 30 = 110.
    RECT proposed = {wr.left + 250, wr.top + 130, wr.left + 250 + 106, wr.top + 130 + 30};
    s.clock.SendMessage(WM_MOVING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    RECT cr;
    s.clock.GetWindowRect(&cr);
    EXPECT_EQ(wr.left + 260 - 106, cr.left);
    EXPECT_EQ(wr.top + 140 - 30, cr.top);
    // Windows goes on dragging with the rectangle passed in WM_MOVING, so the handler must write
    // the corrected place back into it as well as move the window.
    EXPECT_EQ(cr.left, proposed.left);

    // Created with a control aspect that is not the desk's, the clock refuses to exist.
    CControlAspect plain;
    CTimerWnd refused;
    RECT rc = {0, 0, 10, 10};
    EXPECT_FALSE(refused.Create("Clock", WS_VISIBLE, rc, &s.host, &plain));
    EXPECT_EQ(nullptr, refused.m_hWnd);
}
