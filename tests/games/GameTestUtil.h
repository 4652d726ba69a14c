// Services a game test drives by hand: a clock that moves only when told, and an event sink
// that records sounds and desk calls.
#pragma once
#include "GameModel.h"
#include "GameWnd.h"
#include <functional>
#include <vector>

struct FakeClock : IGameClock {
    DWORD ticks = 100000;
    unsigned seconds = 1000;
    DWORD Ticks() override { return ticks; }
    unsigned Seconds() override { return seconds; }
};

// Plays back a script of values, then the C runtime's sequence of the last seed.
struct ScriptedRandom : IGameRandom {
    std::vector<int> script;
    size_t next = 0;
    CGameRandom lcg;
    std::vector<unsigned> seeds;
    void Seed(unsigned s) override { seeds.push_back(s); lcg.Seed(s); }
    int Next() override { return next < script.size() ? script[next++] : lcg.Next(); }
};

struct RecordingEvents : IGameEvents {
    std::vector<int> sounds;
    std::vector<std::pair<int, int>> misses;   // text position, milliseconds
    int gameOvers = 0;
    void PlayGameSound(int code) override { sounds.push_back(code); }
    void ChargeMissDelay(int pos, int ms) override { misses.push_back({pos, ms}); }
    void GameOver() override { ++gameOvers; }
};

struct RecordingDesk : CGameDeskLink {
    std::vector<std::pair<int, int>> misses;
    int gameOvers = 0;
    std::function<void()> onGameOver;
    void ChargeMissDelay(int pos, int ms) override { misses.push_back({pos, ms}); }
    void OnGameOver() override { ++gameOvers; if (onGameOver) onGameOver(); }
};

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps messages for about ms milliseconds, or until done() holds.
template <class F>
inline bool PumpUntil(DWORD ms, F done)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        PumpMessages();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    PumpMessages();
    return done();
}
