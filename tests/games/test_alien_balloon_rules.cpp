#include "AlienGame.h"
#include "BalloonGame.h"
#include "GameRig.h"
#include <gtest/gtest.h>

using AlienRig = GameRig<CAlienGame>;
using BalloonRig = GameRig<CBalloonGame>;

namespace {
// Moves every object out of the spawn zone near the right edge (and clear of the base).
void MakeRoom(CGameModel& g)
{
    for (int i = 0; i < g.m_nObjects; ++i) g.m_objects[i].x = 300;
}
}

TEST(AlienRules, SpawnRowsSaucersAndWords)
{
    AlienRig r(L"apple bear", 800, 300);          // rows (300 - 27) / 54 = 5: rows 0..3 are used
    r.Script({2, 1});                             // row 2, not a saucer
    r.Tick();
    ASSERT_EQ(1, r.game.m_nObjects);
    const GameObject& a = r.game.m_objects[0];
    EXPECT_EQ(ALIEN_WORD, a.state);
    EXPECT_EQ(800, a.x);
    EXPECT_EQ(2 * 54, a.y);
    EXPECT_EQ(0, a.textPos);
    EXPECT_EQ(5, r.game.WordLength(0));
    EXPECT_EQ(6, r.game.m_nNextPos);              // the blank after the word is taken too
    EXPECT_EQ(1000u, r.random.seeds.back());      // seeded with the time at the attempt

    // Nothing spawns while an object is near the right edge.
    r.Tick();
    EXPECT_EQ(1, r.game.m_nObjects);

    MakeRoom(r.game);
    r.Script({0, 5});                             // 5 mod 5 = 0: a saucer, which takes no text
    r.Tick();
    ASSERT_EQ(2, r.game.m_nObjects);
    EXPECT_EQ(ALIEN_SAUCER, r.game.m_objects[1].state);
    EXPECT_EQ(6, r.game.m_objects[1].textPos);
    EXPECT_EQ(6, r.game.m_nNextPos);

    // A scene of one row spawns nothing.
    AlienRig flat(L"apple", 800, 27 + 54);
    flat.Tick();
    EXPECT_EQ(0, flat.game.m_nObjects);
}

TEST(AlienRules, LongWordsSplitAndClashingWordsAreSkipped)
{
    std::wstring forty(40, L'x');
    AlienRig r(forty + L" yak", 800, 300);
    for (int n : {32, 8}) {
        r.Script({0, 1});
        r.Tick();
        ASSERT_GT(r.game.m_nObjects, 0);
        EXPECT_EQ(n, r.game.WordLength(r.game.m_nObjects - 1));
        r.game.m_objects[r.game.m_nObjects - 1].textPos += 0;
        MakeRoom(r.game);
        r.game.m_objects[0].state = ALIEN_SAUCER;  // keep the first letter clash out of the way
        r.game.m_objects[0].textPos = 40;          // a blank
    }
    EXPECT_EQ(32, r.game.m_objects[1].textPos);

    // "ant" begins like "apple", which is on screen: it is skipped for "bee".
    AlienRig s(L"apple ant bee", 800, 300);
    s.Script({0, 1});
    s.Tick();
    MakeRoom(s.game);
    s.Script({0, 1});
    s.Tick();
    ASSERT_EQ(2, s.game.m_nObjects);
    EXPECT_EQ(10, s.game.m_objects[1].textPos);
    EXPECT_EQ(3, s.game.WordLength(1));
}

TEST(AlienRules, LockingTypingAndEnter)
{
    AlienRig r(L"cat cow", 800, 300);
    r.game.m_bWordMode = FALSE;                   // one character each: both begin with 'c'
    r.Script({0, 1});
    r.Tick();
    MakeRoom(r.game);
    r.Script({1, 1});
    r.Tick();
    ASSERT_EQ(2, r.game.m_nObjects);
    r.game.m_bWordMode = TRUE;
    r.game.m_objects[0].user[2] = 3;              // "cat"
    r.game.m_objects[1].textPos = 4;              // "cow"
    r.game.m_objects[1].user[2] = 3;

    EXPECT_EQ(-1, r.Type('z'));                   // no word begins with it
    EXPECT_EQ(0, r.Type('c'));                    // locks the first in table order
    EXPECT_EQ(r.game.m_objects[0].id, r.game.LockedId());
    EXPECT_EQ(ALIEN_KIND_LOCKED, r.game.m_objects[0].kind);
    EXPECT_EQ(L'a', r.game.GetExpectedChar(0));
    EXPECT_EQ(L'c', r.game.GetExpectedChar(1));
    EXPECT_EQ(-1, r.Type('o'));                   // wrong: the lock stays
    EXPECT_EQ(r.game.m_objects[0].id, r.game.LockedId());
    EXPECT_EQ(0, r.Type(13));                     // Enter releases it, counted as correct
    EXPECT_EQ(-1, r.game.LockedId());
    EXPECT_EQ(ALIEN_KIND_WORD, r.game.m_objects[0].kind);
    EXPECT_TRUE(r.events.sounds.empty());         // wrong keys are silent

    r.Type('c');
    r.Type('a');
    EXPECT_EQ(2, r.Type('t'));                    // the word's last character
    EXPECT_EQ(100, r.game.m_nScore);
    EXPECT_EQ(ALIEN_EXPLODING, r.game.m_objects[0].state);
    EXPECT_EQ(std::vector<int>{ALIEN_SOUND_HIT}, r.events.sounds);
    EXPECT_EQ(-1, r.game.LockedId());
}

TEST(AlienRules, MissesLowerTheSpeedAndTheSixthEndsOnce)
{
    AlienRig r(L"a b c d e f g h", 800, 300);
    r.game.m_bAutoAdjust = FALSE;                 // the speed falls on misses all the same
    r.game.SetSpeedLevel(2);
    r.game.Start();
    std::vector<int> speeds;
    for (int miss = 0; miss < 6; ++miss) {
        r.Script({0, 1});
        r.Tick();
        ASSERT_EQ(1, r.game.CountWords());
        r.game.m_objects[r.game.m_nObjects - 1].x = 47;
        DWORD spawned = static_cast<DWORD>(r.game.m_objects[r.game.m_nObjects - 1].spawnTime);
        r.Tick(250);
        ASSERT_EQ(static_cast<size_t>(miss + 1), r.events.misses.size());
        EXPECT_EQ(static_cast<int>(r.clock.ticks - spawned), r.events.misses.back().second);
        speeds.push_back(r.game.m_nSpeedLevel);
    }
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0}), speeds);
    EXPECT_EQ(1, r.events.gameOvers);
    // Over is over, though the desk stops the game only when the posted game over arrives.
    r.game.m_objects[0].state = ALIEN_WORD;
    r.game.m_objects[0].x = 10;
    r.game.m_nObjects = 1;
    r.Tick(250);
    EXPECT_EQ(6u, r.events.misses.size());
    EXPECT_EQ(1, r.events.gameOvers);
}

TEST(AlienRules, SixEmptyScreensGiveBackALife)
{
    AlienRig r(L"a b c d e f g h i j k l m n", 800, 300);
    r.game.m_nMisses = 2;
    CAlienGame::s_bFoundEmpty = FALSE;
    int speed = r.game.m_nSpeedLevel;
    for (int i = 0; i < 6; ++i) {
        r.game.m_nObjects = 0;                    // an empty screen, then a word is spawned
        r.Script({0, 1});
        r.Tick();
    }
    EXPECT_EQ(1, r.game.Misses());
    EXPECT_EQ(speed + 1, r.game.m_nSpeedLevel);
}

TEST(AlienRules, DensityZeroAllowsThreeAliens)
{
    AlienRig r(L"a b c d e f g h i j", 800, 600);
    r.game.SetDensityLevel(0);
    r.game.m_bAutoAdjust = FALSE;
    for (int i = 0; i < 8; ++i) {
        r.Script({i % 8, 1});
        r.Tick();
        MakeRoom(r.game);
    }
    EXPECT_EQ(3, r.game.CountWords());
}

TEST(AlienRules, ResumeShiftsSpawnTimesOnlyAfterAPause)
{
    AlienRig r(L"apple", 800, 300);
    r.Script({0, 1});
    r.Tick();
    int spawned = r.game.m_objects[0].spawnTime;
    r.game.SetPaused(FALSE);                      // no pause: nothing added
    EXPECT_EQ(spawned, r.game.m_objects[0].spawnTime);
    r.game.SetPaused(TRUE);
    r.clock.ticks += 700;
    r.game.SetPaused(TRUE);                       // still the first pause
    r.clock.ticks += 300;
    r.game.SetPaused(FALSE);
    EXPECT_EQ(spawned + 1000, r.game.m_objects[0].spawnTime);
}

TEST(BalloonRules, SpawnColumnsAndEveryCharacterBecomesABalloon)
{
    BalloonRig r(L"a b", 74 * 4, 400);            // four columns
    // column pick, colour, period, sway counter, bounce
    r.Script({1, 3, 50, 7, 2});
    r.Tick();
    ASSERT_EQ(1, r.game.m_nObjects);
    const GameObject& b = r.game.m_objects[0];
    EXPECT_EQ(74, b.x);                           // free columns 0..3, the last left out: 1 mod 3
    EXPECT_EQ(3, CBalloonGame::Colour(b));
    EXPECT_EQ(150, b.user[1]);
    EXPECT_EQ(7 % 150, b.user[0]);
    EXPECT_EQ(0, b.textPos);

    // The blank is a balloon too; the interval must pass first while one flies.
    r.Tick(100);
    EXPECT_EQ(1, r.game.m_nObjects);
    r.Script({0, 0, 0, 0, 0});
    r.Tick(1000);
    ASSERT_EQ(2, r.game.m_nObjects);
    EXPECT_EQ(L' ', r.game.TextAt(r.game.m_objects[1].textPos));
    EXPECT_EQ(0, r.game.m_objects[1].x);          // column 1 is taken: free 0, 2, 3

    // With one free column nothing spawns.
    BalloonRig narrow(L"abc", 74 * 1 + 10, 400);
    narrow.Tick();
    EXPECT_EQ(0, narrow.game.m_nObjects);
}

TEST(BalloonRules, HitsWrongKeysAndMisses)
{
    BalloonRig r(L"xy", 74 * 6, 400);
    r.game.m_bAutoAdjust = FALSE;
    r.Script({0, 0, 0, 0, 0});
    r.Tick();
    ASSERT_EQ(1, r.game.m_nObjects);
    EXPECT_EQ(-1, r.Type('q'));                   // wrong while one flies: -100
    EXPECT_EQ(-100, r.game.m_nScore);
    EXPECT_EQ(0, r.Type('x'));
    EXPECT_EQ(0, r.game.m_nScore);
    EXPECT_EQ(BALLOON_POPPING, r.game.m_objects[0].state);
    BOOL taken = TRUE;
    r.Type('q', &taken);                          // only a popping balloon: not taken
    EXPECT_FALSE(taken);
    EXPECT_EQ((std::vector<int>{BALLOON_SOUND_WRONG, BALLOON_SOUND_HIT}), r.events.sounds);

    // A balloon on the ground costs 300 and is charged; without adjustment the speed stays.
    r.Script({0, 0, 0, 0, 0});
    r.Tick(1000);
    int last = r.game.m_nObjects - 1;
    ASSERT_EQ(BALLOON_FLYING, r.game.m_objects[last].state);
    r.game.m_objects[last].y = 400 - 94;
    int speed = r.game.m_nSpeedLevel;
    r.Tick(500);
    EXPECT_EQ(-300, r.game.m_nScore);
    ASSERT_EQ(1u, r.events.misses.size());
    EXPECT_EQ(1, r.events.misses[0].first);
    EXPECT_EQ(500, r.events.misses[0].second);
    EXPECT_EQ(speed, r.game.m_nSpeedLevel);
    EXPECT_EQ(1, r.game.Misses());
}

TEST(BalloonRules, DensityLevelsAndAutomaticAdjustment)
{
    BalloonRig r(L"abcdefghijklmnop", 74 * 12, 600);
    r.game.SetDensityLevel(0);
    r.game.m_bAutoAdjust = FALSE;
    for (int i = 0; i < 10; ++i) r.Tick(1000);
    EXPECT_EQ(2, r.game.CountFlying());

    // A miss at speed 3 with adjustment on lowers the speed; six empty screens raise it again.
    BalloonRig a(L"abcdef", 74 * 6, 400);
    a.game.SetSpeedLevel(3);
    a.game.Start();
    a.Script({0, 0, 0, 0, 0});
    a.Tick();
    a.game.m_objects[0].y = 400;
    a.Tick(1000);
    EXPECT_EQ(2, a.game.m_nSpeedLevel);
    a.game.m_nObjects = 0;
    a.game.m_nEmptyScreens = 0;
    for (int i = 0; i < 6; ++i) {
        a.game.m_nObjects = 0;
        a.Tick(10);
    }
    EXPECT_EQ(3, a.game.m_nSpeedLevel);
    EXPECT_EQ(0, a.game.Misses());
    EXPECT_EQ(BALLOON_SOUND_UPGRADE, a.events.sounds.back());
}
