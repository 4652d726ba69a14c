#include "CardGame.h"
#include "GameRig.h"
#include "HitRatGame.h"
#include "SaveGame.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>

using CardRig = GameRig<CCardGame>;
using SaveRig = GameRig<CSaveGame>;
using RatRig = GameRig<CHitRatGame>;

TEST(CardRules, RowsStayInsideTheSceneAndTheDealStopsAt100)
{
    CardRig r(std::wstring(300, L'k'), 800, 400);
    r.Tick();
    ASSERT_GT(r.game.m_nObjects, 0);
    for (int i = 0; i < r.game.m_nObjects; ++i) {
        const GameCard& c = r.game.m_cards[i];
        EXPECT_LE(c.x + CARD_SLOT_W + kCardFaces[c.faceSet].slotOffset, 800 - 50 + 30) << i;
        EXPECT_EQ(i, c.textPos);
        EXPECT_EQ(c.faceSet, (c.y - 200) / 20);
    }
    EXPECT_EQ(r.game.m_nObjects, r.game.m_nNextPos);   // a dropped card's character waits

    CardRig wide(std::wstring(300, L'k'), 30000, 400);
    wide.Tick();
    EXPECT_EQ(CARD_MAX, wide.game.m_nObjects);
    EXPECT_EQ(CARD_MAX, wide.game.m_nNextPos);
}

TEST(CardRules, OnlyThePointedCardAndTheNextRow)
{
    CardRig r(L"abcdefghij", 10000, 400);
    r.Tick();
    ASSERT_EQ(10, r.game.m_nObjects);
    BOOL taken = TRUE;
    r.Type('b', &taken);                          // a later card: wrong, and not accepted
    EXPECT_FALSE(taken);
    EXPECT_EQ(0, r.game.m_nScore);
    r.game.m_bAcceptWrongKeys = TRUE;
    EXPECT_EQ(0, r.Type('b'));                    // now a miss of the pointed card
    EXPECT_EQ(CARD_MISSED, r.game.m_cards[0].state);
    EXPECT_EQ(-100, r.game.m_nScore);
    EXPECT_EQ(1, r.game.m_nErrors);
    EXPECT_EQ(L'b', r.game.GetExpectedChar(1));
    EXPECT_EQ(0, r.game.GetExpectedChar(0));
    for (WCHAR ch = L'b'; ch <= L'j'; ++ch) EXPECT_EQ(ch - L'a', r.Type(ch));
    EXPECT_EQ(800, r.game.m_nScore);
    EXPECT_EQ((std::vector<int>{CARD_SOUND_MISS, 0, 0, 0, 0, 0, 0, 0, 0, 0}), r.events.sounds);
    // The text is used up: no row is dealt, the last one stays.
    r.Tick();
    EXPECT_EQ(10, r.game.m_nObjects);
    r.Type('a', &taken);
    EXPECT_FALSE(taken);
}

TEST(RescueRules, MapCountsAreCapped)
{
    struct { int w, h, columns, rows; } cases[] = {
        {95, 400, 0, 0 + 4}, {191, 400, 0, 4}, {192, 400, 2, 4}, {960, 970, 10, 10}, {5000, 5000, 10, 10},
    };
    for (auto& c : cases) {
        SaveRig r(L"abc", c.w, c.h);
        EXPECT_EQ(c.columns, r.game.MapColumns()) << c.w;
        EXPECT_EQ(c.rows, r.game.MapRows()) << c.h;
        r.Tick();                                 // must end, and place nothing outside the map
        for (int i = 1; i < r.game.m_nObjects; ++i) {
            EXPECT_LT(r.game.m_objects[i].x, 10 * 96 + 48);
            EXPECT_LT(r.game.m_objects[i].y, 10 * 96);
        }
        if (c.columns == 0) EXPECT_EQ(1, r.game.m_nObjects);
    }
}

TEST(RescueRules, AMapWithoutLedgesPlacesNothingAndEnds)
{
    SaveRig r(L"abc", 960, 500);
    r.random.script.assign(400, 0);               // every cell 0: nowhere to stand
    r.Tick();
    EXPECT_EQ(1, r.game.m_nObjects);
    EXPECT_EQ(0, r.game.m_nNextPos);
}

TEST(RescueRules, HostagesStandLeftToRightAndNeverInColumnZero)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SaveRig r(std::wstring(200, L'q'), 960, 500);
        r.clock.seconds = seed;
        r.Tick();
        ASSERT_GT(r.game.m_nObjects, 1) << seed;
        int lastRow = -1, lastX = -1, lastPos = -1;
        for (int i = 1; i < r.game.m_nObjects; ++i) {
            const GameObject& h = r.game.m_objects[i];
            int col = (h.x - 48) / 96, row = (h.y - 45) / 96;
            EXPECT_GE(col, 1) << seed;
            EXPECT_NE(0, CSaveGame::Low(r.game.m_map[row][col])) << seed;
            if (row == lastRow) EXPECT_GT(h.x, lastX) << seed;
            EXPECT_GT(h.textPos, lastPos);
            lastRow = row, lastX = h.x, lastPos = h.textPos;
        }
        // The rescuer stands beside the first hostage.
        r.Tick();
        EXPECT_EQ(r.game.m_objects[1].x - 48, r.game.m_objects[0].x);
    }
}

TEST(RescueRules, RescueCrashSoundsAndTheEndOfTheText)
{
    SaveRig r(L"ab", 960, 500);
    r.Tick();
    ASSERT_EQ(3, r.game.m_nObjects);
    BOOL taken = TRUE;
    r.Type('z', &taken);
    EXPECT_FALSE(taken);
    r.game.m_bAcceptWrongKeys = TRUE;
    EXPECT_EQ(0, r.Type('z'));                    // blows up the pointed hostage
    EXPECT_EQ(SAVE_CRASHED, r.game.m_objects[1].state);
    EXPECT_EQ(-100, r.game.m_nScore);
    EXPECT_EQ(1, r.game.m_nErrors);
    EXPECT_EQ(1, r.Type('b'));
    EXPECT_EQ(0, r.game.m_nScore);
    EXPECT_EQ(std::vector<int>{SAVE_SOUND_CRASH}, r.events.sounds);

    // The text is used up: only the rescuer stays, and the map is made again each tick.
    for (int i = 0; i < 20; ++i) r.Tick(100);
    EXPECT_EQ(1, r.game.m_nObjects);
    r.game.m_bMapDrawn = TRUE;
    r.Tick(100);
    EXPECT_FALSE(r.game.m_bMapDrawn);

    // Only every fifteenth rescue plays its sound.
    CSaveGame::s_nRescues = 0;
    SaveRig s(std::wstring(40, L'w'), 960, 500);
    int sounds = 0;
    for (int i = 0; i < 31; ++i) {
        if (s.game.GetExpectedChar(s.game.FirstWaiting()) == 0) s.Tick(300);
        s.Type('w');
        s.Tick(300);
    }
    for (int code : s.events.sounds) sounds += code == SAVE_SOUND_RESCUE;
    EXPECT_EQ(2, sounds);
}

TEST(HitRatRules, GridOfWideScenesStaysInItsCells)
{
    for (int w : {64 * 48, 65 * 48, 200 * 48, 5000}) {
        RatRig r(L"abc", 100, 100);
        r.game.m_nMisses = 12345;                 // the member after the grid
        r.game.Resize(w, 4000);
        EXPECT_EQ(12345, r.game.m_nMisses) << w;
        r.game.m_nMisses = 0;
        for (int i = 0; i < 5; ++i) r.Tick(2000);
        for (int i = 0; i < r.game.m_nObjects; ++i) EXPECT_LT(CHitRatGame::Hole(r.game.m_objects[i]), 256) << w;
    }
}

TEST(HitRatRules, HolesAndDirections)
{
    // A scene narrower than 576 pixels has no holes in the top two rows.
    RatRig narrow(L"x", 575, 480);
    for (int col = 0; col < 575 / 48; ++col) {
        EXPECT_NE(0, narrow.game.m_grid[col]);
        EXPECT_NE(0, narrow.game.m_grid[575 / 48 + col]);
    }
    RatRig r(L"abcdef", 960, 480);                // 20 columns, k = 9
    EXPECT_EQ(0, r.game.m_grid[5]);
    EXPECT_EQ(0, r.game.m_grid[13]);
    EXPECT_NE(0, r.game.m_grid[14]);
    EXPECT_NE(0, r.game.m_grid[2 * 20 + 4]);
    EXPECT_EQ(0, r.game.m_grid[3 * 20 + 3]);
    struct { int row, colPick, col, dir; } cases[] = {
        {0, 2, 7, RAT_RUN_UP}, {2, 6, 6, RAT_RUN_RIGHT}, {5, 3, 3, RAT_RUN_LEFT}, {6, 15, 15, RAT_RUN_RIGHT},
    };
    for (auto& c : cases) {
        r.Script({c.row, c.colPick});
        r.Tick(5000);
        const GameObject& o = r.game.m_objects[r.game.m_nObjects - 1];
        EXPECT_EQ(c.col * 48, o.x) << c.row;
        EXPECT_EQ(c.row * 48, o.y);
        EXPECT_EQ(c.dir, CHitRatGame::Direction(o)) << c.row;
        EXPECT_NE(0, r.game.m_grid[CHitRatGame::Hole(o)]);
    }
    // Every hole taken: the search ends without a rat.
    int before = r.game.m_nObjects;
    for (int& cell : r.game.m_grid) cell = 1;
    r.game.SetDensityLevel(4);
    r.Tick(5000);
    EXPECT_EQ(before, r.game.m_nObjects);
}

TEST(HitRatRules, EscapesMissesAndTheSixthEndsOnce)
{
    RatRig r(L"abcdefghijklmnop", 960, 480);
    r.game.m_bAutoAdjust = FALSE;
    r.game.SetDensityLevel(0);
    // A rat rises, is up, and after 6 seconds runs off the scene in its direction.
    r.Script({5, 0});
    r.Tick();
    ASSERT_EQ(1, r.game.m_nObjects);
    int spawn = r.game.m_objects[0].spawnTime;
    int hole = CHitRatGame::Hole(r.game.m_objects[0]);
    for (int i = 0; i < 6; ++i) r.Tick(60);
    EXPECT_EQ(RAT_UP, r.game.m_objects[0].state);
    EXPECT_EQ(L'a', r.game.GetExpectedChar(0));
    r.game.SetPaused(TRUE);
    r.clock.ticks += 30000;                       // a long pause counts nowhere
    r.game.SetPaused(FALSE);
    r.game.m_nDensityLevel = 0;
    while (r.game.m_objects[0].state == RAT_UP) r.Tick(100);
    EXPECT_EQ(RAT_RUNNING, r.game.m_objects[0].state);
    EXPECT_EQ(-100, r.game.m_nScore);
    EXPECT_NE(0, r.game.m_grid[hole]);            // its hole stays taken while it runs
    while (r.events.misses.empty()) r.Tick(50);
    EXPECT_EQ(0, r.game.m_grid[hole]);
    EXPECT_EQ(0, r.events.misses[0].first);
    EXPECT_EQ(static_cast<int>(r.clock.ticks) - spawn - 30000, r.events.misses[0].second);

    // Five more misses end the game, once.
    for (int m = 0; m < 6; ++m) {
        for (int i = 0; i < r.game.m_nObjects; ++i) {
            r.game.m_objects[i].state = RAT_RUNNING;
            r.game.m_objects[i].x = -48;
        }
        r.Tick(3000);
        r.Tick(3000);
    }
    EXPECT_EQ(1, r.events.gameOvers);
    EXPECT_EQ(6u, r.events.misses.size()) << "no miss is charged after the sixth";
}

TEST(HitRatRules, KeysAndAutomaticAdjustment)
{
    RatRig r(L"ab", 960, 480);
    BOOL taken = TRUE;
    r.Type('a', &taken);
    EXPECT_FALSE(taken);                          // no objects
    r.Script({5, 0});
    r.Tick();
    r.Type('a', &taken);
    EXPECT_FALSE(taken);                          // rising, not up yet
    for (int i = 0; i < 6; ++i) r.Tick(60);
    ASSERT_EQ(RAT_UP, r.game.m_objects[0].state);
    EXPECT_EQ(-1, r.Type('z'));                   // wrong while a rat is up: no score change
    EXPECT_EQ(0, r.game.m_nScore);
    EXPECT_EQ(0, r.Type('a'));
    EXPECT_EQ(100, r.game.m_nScore);
    EXPECT_EQ((std::vector<int>{RAT_SOUND_WRONG, RAT_SOUND_HIT}), r.events.sounds);

    // Each escape lengthens the interval by 500 while it is below 3000; six empty screens shorten
    // it by 250 and give back a life; Start restores the level's interval.
    RatRig a(L"abcdefgh", 960, 480);
    a.game.SetSpeedLevel(3);
    a.game.Start();
    EXPECT_EQ(750, a.game.SpawnInterval());
    a.game.m_nMisses = 2;
    a.game.m_nObjects = 0;
    for (int i = 0; i < 6; ++i) {
        a.game.m_nObjects = 0;
        a.Tick(10);
    }
    EXPECT_EQ(500, a.game.SpawnInterval());
    EXPECT_EQ(1, a.game.Misses());
    a.Script({5, 0});
    a.game.m_nObjects = 0;
    for (int& cell : a.game.m_grid) cell = 0;
    a.Tick(10);
    for (int i = 0; i < 6; ++i) a.Tick(60);
    ASSERT_EQ(RAT_UP, a.game.m_objects[0].state);
    a.game.m_objects[0].spawnTime -= 6000;
    a.game.SetDensityLevel(0);
    a.Tick(1);
    EXPECT_EQ(1000, a.game.SpawnInterval());
    a.game.Start();
    EXPECT_EQ(750, a.game.SpawnInterval());
}

TEST(HitRatRules, GamesReplayedAtTheSameSizeKeepEveryHole)
{
    // The desk restarts a game at the size it had: Reset and Start, no new grid. Each game ends
    // with rats up, rising and running; the next game must find every hole free again.
    RatRig r(L"abcdefghijklmnopqrstuvwxyz", 640, 480);
    const int freeAtStart = static_cast<int>(std::count(std::begin(r.game.m_grid), std::end(r.game.m_grid), 0));
    ASSERT_GT(freeAtStart, 0);
    r.game.m_bAutoAdjust = FALSE;
    r.game.SetDensityLevel(4);
    for (int game = 0; game < 60; ++game) {
        r.game.Reset();
        r.game.Start();
        ASSERT_EQ(freeAtStart, std::count(std::begin(r.game.m_grid), std::end(r.game.m_grid), 0)) << "game " << game;
        for (int i = 0; i < 40; ++i) r.Tick(250);
        ASSERT_GT(r.game.m_nObjects, 0) << "no rat appears in game " << game;
    }
}
