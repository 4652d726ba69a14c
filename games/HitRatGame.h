// The rules of the hit rats game: rats climb out of holes on a 48-pixel grid, each showing one
// character of the text and the seconds it has been up. Typing the character hits the rat; a rat
// up for the escape time runs away, and one that leaves the scene is a miss.
#pragma once
#include "GameModel.h"

enum HitRatState { RAT_HIT = 1, RAT_RUNNING = 2, RAT_UP = 3, RAT_RISING = 4 };
enum HitRatKind {
    RAT_KIND_RISING = 0, RAT_KIND_UP = 1, RAT_KIND_LEFT = 2, RAT_KIND_RIGHT = 3, RAT_KIND_AWAY_UP = 4,
    RAT_KIND_HIT = 5, RAT_KIND_RESTLESS = 6,
};
enum HitRatDirection { RAT_RUN_LEFT = 1, RAT_RUN_RIGHT = 2, RAT_RUN_UP = 3 };
enum {
    RAT_CELL = 48, RAT_GRID_CELLS = 256,
    RAT_SOUND_HIT = 0, RAT_SOUND_RUN = 1, RAT_SOUND_WRONG = 2, RAT_SOUND_UPGRADE = 4,
};

class CHitRatGame : public CGameModel {
public:
    CHitRatGame();

    BOOL BuildKinds() override;
    void Start() override;
    // The rats of the last game give their holes back: the desk replays at the same size, and
    // the grid is rebuilt only when the size changes.
    void Reset() override;
    void SetPaused(BOOL pause) override;
    void Resize(int cx, int cy) override;
    void SetSpeedLevel(int level) override;
    void SetDensityLevel(int level) override;
    BOOL Tick() override;
    WCHAR GetExpectedChar(int index) const override;
    BOOL OnTypedChar(WCHAR ch, int* textPos) override;
    void OnObjectMissed(int index);
    void OnObjectHit(int index);
    // Frees the rat's hole, then removes its record.
    void RemoveRat(int index);

    static int Hole(const GameObject& o) { return o.moveTime & 0xFFFF; }
    static int Direction(const GameObject& o) { return (o.moveTime >> 16) & 0xFFFF; }
    // The columns of the top two rows that may hold holes: 5 .. 4 + k.
    int TopRowHoles() const { return (m_nWidth - 528) / RAT_CELL; }
    int SpawnInterval() const { return m_nSpawnInterval; }
    int DensityLimit() const { return m_nDensityLimit; }
    int Misses() const { return m_nMisses; }

    int m_grid[RAT_GRID_CELLS];
    int m_nMisses = 0;
    int m_nEscapeTime = 6;
    int m_nEmptyScreens = 0;
    int m_nSpawnInterval = 1500;

private:
    void TrySpawn(int up, int rising);
    // A random available hole (its index), -1 when there is none; the search is bounded.
    int PickHole(int columns, int rows);
    bool HoleCandidate(int row, int col, int columns) const;

    int m_nDensityLimit = 4;
    DWORD m_lastSpawn = 0;
    CPauseSpan m_pause;
};
