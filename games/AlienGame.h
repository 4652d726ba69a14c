// The rules of the alien attack game: aliens fly in rows from the right edge towards the base at
// the left; each carries a word of the text (single-byte content) or one character. The first
// letter locks an alien, the rest of its word destroys it; an alien at the base is a miss.
#pragma once
#include "GameModel.h"

enum AlienState { ALIEN_WORD = 2, ALIEN_SAUCER = 4, ALIEN_EXPLODING = 5 };
enum AlienKind { ALIEN_KIND_WORD = 0, ALIEN_KIND_SAUCER = 1, ALIEN_KIND_LOCKED = 2, ALIEN_KIND_EXPLOSION = 3 };
enum {
    ALIEN_FRAME_W = 95, ALIEN_FRAME_H = 27, ALIEN_EXPLOSION_H = 37,
    ALIEN_ROW_SPACING = 54, ALIEN_BASE_X = 48, ALIEN_MAX_WORD = 32,
    ALIEN_SOUND_HIT = 0,
};

class CAlienGame : public CGameModel {
public:
    CAlienGame();

    BOOL BuildKinds() override;
    void Start() override;
    void SetPaused(BOOL pause) override;
    void SetSpeedLevel(int level) override;
    void SetDensityLevel(int level) override;
    BOOL Tick() override;
    WCHAR GetExpectedChar(int index) const override;
    BOOL OnTypedChar(WCHAR ch, int* textPos) override;
    void OnObjectHit(int index);

    int MoveDelay() const { return m_nMoveDelay; }
    int DensityLimit() const { return m_nDensityLimit; }
    int Misses() const { return m_nMisses; }
    int LockedId() const { return m_nLockedId; }
    int TypedCount() const { return m_nTyped; }
    int WordLength(int index) const { return m_objects[index].user[2]; }
    // Word aliens on screen.
    int CountWords() const;

    int m_nMisses = 0;
    int m_nEmptyScreens = 0;
    // Shared by every alien game of the run; Start leaves it.
    static BOOL s_bFoundEmpty;

private:
    void TrySpawn(int words);
    int FindLocked() const;
    void Unlock() { m_nLockedId = -1; m_nTyped = 0; }
    static bool IsSeparator(WCHAR ch) { return ch == L' ' || ch == L'\r' || ch == L'\n' || ch == 8; }

    int m_nMoveDelay = 20;
    int m_nDensityLimit = 4;
    CPauseSpan m_pause;
    int m_nNextId = 0;
    int m_nLockedId = -1;
    int m_nTyped = 0;
};
