/*
 * Paces a wipe by elapsed time and computes the offsets of a push wipe. RunWipe asks the clock
 * which step is due, draws it if it is new, then sleeps until the next one. Both clock functions
 * are passed in, so the loop itself never calls the system timer.
 */
#include "PageWipe.h"

WipeClock SystemWipeClock()
{
    WipeClock clock;
    clock.nowUs = [] {
        LARGE_INTEGER now, freq;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&freq);
        return freq.QuadPart ? now.QuadPart * 1000000 / freq.QuadPart : static_cast<LONGLONG>(GetTickCount()) * 1000;
    };
    clock.sleepMs = [](DWORD ms) { Sleep(ms); };
    return clock;
}

void RunWipe(int steps, DWORD stepMs, const WipeClock& clock, const std::function<void(int step)>& draw)
{
    if (steps <= 0) return;
    const LONGLONG start = clock.nowUs();
    const LONGLONG stepUs = static_cast<LONGLONG>(stepMs) * 1000;
    // Step k is shown from (k - 1) steps' time on; the last one ends the wipe.
    const LONGLONG lastDue = (steps - 1) * stepUs;
    LONGLONG longestSleep = 0;
    int shown = 0;
    for (;;) {
        const LONGLONG elapsed = clock.nowUs() - start;
        // With 5 steps of 10 ms, 25 ms elapsed gives step 3, and 40 ms or more gives step 5.
        int due = elapsed >= lastDue || stepUs <= 0 ? steps : static_cast<int>(elapsed / stepUs) + 1;
        if (due > shown) {
            shown = due;
            draw(shown);
        }
        if (shown >= steps) return;
        const LONGLONG before = clock.nowUs() - start;
        const LONGLONG wait = shown * stepUs - before;
        if (wait <= 0) continue;
        // A sleep as long as the longest one yet would end after the wipe: the last step now.
        if (lastDue - before < longestSleep) {
            draw(steps);
            return;
        }
        // Rounded up, so a wait of 5200 microseconds asks for 6 ms and does not end early through
        // truncation.
        clock.sleepMs(static_cast<DWORD>((wait + 999) / 1000));
        const LONGLONG slept = clock.nowUs() - start - before;
        if (slept > longestSleep) longestSleep = slept;
    }
}

std::vector<int> PushWipeOffsets(int width, int step)
{
    std::vector<int> offsets;
    if (step <= 0) return offsets;
    // Width 40 and step 5 give 5, 10, 15, 20, 30; the width itself is left out.
    for (int off = step; off < width; off += off < width / 2 ? step : 2 * step) offsets.push_back(off);
    return offsets;
}
