// The random source of every practice-text generator. By default each generation seeds the
// C library generator with the current time; tests inject a source of their own instead.
#pragma once
#include <cstdlib>
#include <ctime>

using PracticeRandom = int (*)();

// The source to draw from for one generation: the injected one as it is, else rand() freshly
// seeded with the current time.
inline PracticeRandom BeginGeneration(PracticeRandom injected)
{
    if (injected) return injected;
    srand(static_cast<unsigned>(time(nullptr)));
    return rand;
}
