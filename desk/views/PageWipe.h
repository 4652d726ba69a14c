// The pace of the typing board's page-turn wipe, apart from its drawing. A wipe is a number of
// steps with a short pause after each; a step's place on the screen follows the time that has
// passed, not the number of pauses taken, because a pause lasts as long as the system's sleep
// does: a whole timer tick (about 15.6 ms) on Windows by default, exactly what was asked under
// Wine. Steps whose time has gone by are left out, so the wipe keeps its length either way.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>

// Where the time comes from and how the wipe waits; the board uses the performance counter and
// Sleep, a test its own.
struct WipeClock {
    std::function<LONGLONG()> nowUs;     // microseconds, any origin
    std::function<void(DWORD)> sleepMs;
};
WipeClock SystemWipeClock();

// Plays `steps` steps of `stepMs` each: draw(step) is called for step 1, then for every later
// step whose time has come, always for the last one, in rising order. Once a sleep has shown how
// long sleeps take, none is begun that would end after the wipe: the wipe lasts its steps' time
// at most (plus one drawing), however coarse the sleeps.
void RunWipe(int steps, DWORD stepMs, const WipeClock& clock, const std::function<void(int step)>& draw);

// The offsets of the wipe in which the old page moves out to the right: 5 pixels a step across
// the first half of the width, then 10.
std::vector<int> PushWipeOffsets(int width, int step);
