// The rules of the balloon game: balloons, each carrying one character of the text, sink from the
// top while swaying; typing a balloon's character pops it, a balloon on the ground is a miss.
#pragma once
#include "GameModel.h"

enum BalloonState { BALLOON_BURSTING = 1, BALLOON_FLYING = 2, BALLOON_POPPING = 5 };
enum BalloonKind { BALLOON_KIND_FLYING = 0, BALLOON_KIND_BURST = 1, BALLOON_KIND_POP = 2 };
enum {
    BALLOON_FRAME = 74, BALLOON_GROUND = 94,
    BALLOON_SOUND_HIT = 0, BALLOON_SOUND_WRONG = 2, BALLOON_SOUND_MISS = 3, BALLOON_SOUND_UPGRADE = 4,
};

class CBalloonGame : public CGameModel {
public:
    CBalloonGame() = default;

    BOOL BuildKinds() override;
    void Start() override;
    void SetPaused(BOOL pause) override;
    void SetSpeedLevel(int level) override;
    void SetDensityLevel(int level) override;
    BOOL Tick() override;
    WCHAR GetExpectedChar(int index) const override;
    BOOL OnTypedChar(WCHAR ch, int* textPos) override;
    void OnObjectHit(int index);
    void OnObjectMissed(int index);

    int CountFlying() const;
    int DensityLimit() const { return m_nDensityLimit; }
    int StepInterval() const { return m_nStepInterval; }
    int SpawnInterval() const;
    int Misses() const { return m_nMisses; }
    static int Colour(const GameObject& o) { return o.moveTime; }

    int m_nMisses = 0;
    int m_nEmptyScreens = 0;
    int m_nCloudX = 0, m_nCloudY = 0;

private:
    void TrySpawn(int flying);

    int m_nDensityLimit = 4;
    DWORD m_lastSpawn = 0;
    unsigned m_speed = 2;
    CPauseSpan m_pause;
    DWORD m_lastStep = 0;
    int m_nStepInterval = 20;
    DWORD m_cloudTime = 0;
};
