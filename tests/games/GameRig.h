// A game's rules with a hand-driven clock, a scripted random source and recorded events.
#pragma once
#include "GameTestUtil.h"
#include <string>

template <class Game>
struct GameRig {
    FakeClock clock;
    ScriptedRandom random;
    RecordingEvents events;
    Game game;
    std::wstring text;

    GameRig(const std::wstring& t, int width, int height) : text(t)
    {
        game.SetServices(&clock, &random, &events);
        game.BuildKinds();
        game.Resize(width, height);
        game.SetText(text.c_str(), static_cast<int>(text.size()));
        game.Start();
    }
    // Moves the clock on and runs one tick.
    BOOL Tick(DWORD ms = 10)
    {
        clock.ticks += ms;
        return game.Tick();
    }
    int Type(WCHAR ch, BOOL* taken = nullptr)
    {
        int pos = 0;
        BOOL t = game.OnTypedChar(ch, &pos);
        if (taken) *taken = t;
        return t ? pos : -99;
    }
    void Script(std::initializer_list<int> values)
    {
        random.script.assign(values);
        random.next = 0;
    }
};
