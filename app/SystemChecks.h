// What start-up asks of the system it runs on: the Windows version class and the display.
#pragma once
#include <windows.h>

// Windows version classes; callers only tell 0 (the 9x family) from the rest.
enum WindowsVersionClass {
    WINVER_CLASS_9X = 0,
    WINVER_CLASS_NT4 = 1,
    WINVER_CLASS_2000 = 2,
    WINVER_CLASS_XP = 3,
    WINVER_CLASS_2003 = 4,
    WINVER_CLASS_NT_LATER = 5,   // any other NT-family system (NT 3.x, Vista and later)
};

// The class of a system as GetVersionEx describes it.
int ClassifyWindowsVersion(const OSVERSIONINFOA& info);

// The message that ends start-up on this display (too few colours, too narrow), or 0.
int DisplayProblemMessage(int bitsPerPixel, int width);
