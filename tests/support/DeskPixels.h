// What the desk's background shows on the screen, against the desk's own backdrop pictures passed
// through a colour shift.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// The pixels of a rectangle of the screen, top row first.
std::vector<COLORREF> ScreenPixels(const RECT& rc);
// The pixels of a bitmap resource of the module as stored, top row first; empty when missing.
std::vector<COLORREF> ResourcePixels(HMODULE module, int id, int* width, int* height);

struct ShiftMatches {
    int shift = 0;   // sampled background points showing the expected colours
    int other = 0;   // ... showing the other colours instead
};

// Samples the desk window as it is on the screen against its backdrops (the home and the
// tutorial picture of the module, both drawn from the desk's top-left corner): a point counts
// where the two colourings of its backdrop pixel differ and the screen shows one of them; points
// covered by a panel match neither. The backdrop with the most points that match either is
// taken.
using ColourShift = std::function<COLORREF(COLORREF)>;
ShiftMatches DeskBackdropMatches(HWND desk, HMODULE module, const ColourShift& expected, const ColourShift& other);
