// The rules of the rescue game: hostages stand on a random terrain map, each holding one
// character of the text, and a rescuer stands beside the next one to free. The text is typed in
// order; a right key rescues the pointed hostage, a wrong one (when wrong keys count) blows it
// up; a new map with new hostages follows once none is left. Object 0 is always the rescuer.
#pragma once
#include "GameModel.h"

enum SaveState { SAVE_CRASHED = 1, SAVE_RESCUED = 2, SAVE_RESCUER = 3, SAVE_WAITING = 99 };
enum SaveKind { SAVE_KIND_RESCUER = 0, SAVE_KIND_HOSTAGE = 1, SAVE_KIND_EXPLOSION = 4, SAVE_KIND_SIGN = 5 };
enum {
    SAVE_MAP_SIZE = 10, SAVE_CELL = 96, SAVE_MAP_TOP = 10, SAVE_HOSTAGE_OFFSET = 45, SAVE_FRAME = 48,
    SAVE_SOUND_RESCUE = 0, SAVE_SOUND_CRASH = 1, SAVE_RESCUES_PER_SOUND = 15,
};

class CSaveGame : public CGameModel {
public:
    CSaveGame();

    BOOL BuildKinds() override;
    BOOL Tick() override;
    WCHAR GetExpectedChar(int index) const override;
    BOOL OnTypedChar(WCHAR ch, int* textPos) override;

    // A new map of the time's seed; the map is then to be drawn again.
    void GenerateMap();
    // A new wave of hostages on a new map (when none waits).
    void SpawnHostages();
    // Map columns and rows of the scene: fewer than 2 columns give none, more than 10 are cut.
    int MapColumns() const;
    int MapRows() const;
    int FirstWaiting() const;
    static int Low(WORD cell) { return cell & 0xFF; }
    static int High(WORD cell) { return cell >> 8; }

    WORD m_map[SAVE_MAP_SIZE][SAVE_MAP_SIZE];
    BOOL m_bMapDrawn = FALSE;
    // Rescues while sound was on, over the whole run.
    static int s_nRescues;

private:
    void Rescue(GameObject& o);
    void Crash(GameObject& o);
};
