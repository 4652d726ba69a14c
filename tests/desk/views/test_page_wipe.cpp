// The pace of the board's page-turn wipe: with sleeps that last a whole Windows timer tick the
// wipe still takes its own length, and with exact sleeps it shows every step.
#include "views/PageWipe.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
const LONGLONG kTickUs = 15625;   // the default Windows timer tick

// A clock that only moves when the wipe sleeps or draws.
struct StandInClock {
    LONGLONG now = 1000000;
    LONGLONG sleepFloorUs = 0;    // a sleep lasts at least this long
    LONGLONG drawUs = 0;
    WipeClock Make()
    {
        WipeClock c;
        c.nowUs = [this] { return now; };
        c.sleepMs = [this](DWORD ms) {
            LONGLONG asked = static_cast<LONGLONG>(ms) * 1000;
            now += asked > sleepFloorUs ? asked : sleepFloorUs;
        };
        return c;
    }
};
}  // namespace

TEST(PageWipe, LengthDoesNotFollowTheSleepGranularity)
{
    // The step counts of a 700 x 190 board: from the left (w / 5 + 1), from the top (h / 5 + 1),
    // rising (h / 5) and pushing the old page out.
    const int push = static_cast<int>(PushWipeOffsets(700, 5).size());
    struct Case {
        const char* what;
        int steps;
        LONGLONG sleepFloorUs, drawUs;
    } cases[] = {
        {"from the left, tick sleeps", 141, kTickUs, 0},
        {"from the left, tick sleeps, slow drawing", 141, kTickUs, 900},
        {"from the top, tick sleeps", 39, kTickUs, 150},
        {"rising, tick sleeps", 38, kTickUs, 0},
        {"pushing out, tick sleeps", push, kTickUs, 300},
        {"from the left, exact sleeps", 141, 0, 0},
        {"from the left, exact sleeps, slow drawing", 141, 0, 900},
        {"rising, exact sleeps", 38, 0, 150},
    };
    for (const Case& c : cases) {
        StandInClock clock;
        clock.sleepFloorUs = c.sleepFloorUs;
        clock.drawUs = c.drawUs;
        std::vector<int> drawn;
        const LONGLONG start = clock.now;
        RunWipe(c.steps, 2, clock.Make(), [&](int step) {
            drawn.push_back(step);
            clock.now += clock.drawUs;
        });
        const LONGLONG took = clock.now - start;
        const LONGLONG planned = c.steps * 2000LL;
        ASSERT_FALSE(drawn.empty()) << c.what;
        EXPECT_EQ(1, drawn.front()) << c.what;
        EXPECT_EQ(c.steps, drawn.back()) << c.what << ": the last step is always shown";
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_LT(drawn[i - 1], drawn[i]) << c.what;
        // At most the steps' time and one drawing; not cut short by more than one sleep.
        EXPECT_LE(took, planned + c.drawUs) << c.what;
        EXPECT_GE(took, planned - 2000 - (c.sleepFloorUs ? c.sleepFloorUs : 2000)) << c.what;
        if (c.sleepFloorUs == 0 && c.drawUs == 0) {
            EXPECT_EQ(static_cast<size_t>(c.steps), drawn.size()) << c.what << ": exact sleeps show every step";
        }
    }
}

TEST(PageWipe, PushOffsetsDoubleTheirStepPastHalfTheWidth)
{
    EXPECT_EQ((std::vector<int>{5, 10, 15, 20, 30}), PushWipeOffsets(40, 5));
    EXPECT_TRUE(PushWipeOffsets(5, 5).empty());
    EXPECT_TRUE(PushWipeOffsets(100, 0).empty());
}

TEST(PageWipe, NoStepsDrawNothing)
{
    StandInClock clock;
    int calls = 0;
    RunWipe(0, 2, clock.Make(), [&](int) { ++calls; });
    EXPECT_EQ(0, calls);
    RunWipe(1, 2, clock.Make(), [&](int step) { calls += step; });
    EXPECT_EQ(1, calls);
}
