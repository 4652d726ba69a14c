/*
 * Sorts version data into classes and tests the display against its minimums, using only the
 * values passed in.
 */
#include "SystemChecks.h"

int ClassifyWindowsVersion(const OSVERSIONINFOA& vi)
{
    if (vi.dwPlatformId != VER_PLATFORM_WIN32_NT) return WINVER_CLASS_9X;
    if (vi.dwMajorVersion == 4) return WINVER_CLASS_NT4;
    if (vi.dwMajorVersion == 5) {
        if (vi.dwMinorVersion == 0) return WINVER_CLASS_2000;
        if (vi.dwMinorVersion == 1) return WINVER_CLASS_XP;
        return WINVER_CLASS_2003;
    }
    return WINVER_CLASS_NT_LATER;
}

int DisplayProblemMessage(int bitsPerPixel, int width)
{
    // Depth is tested first, so a display failing both gets 51048; exactly 8 bits and 768 pixels
    // pass.
    if (bitsPerPixel < 8) return 51048;
    if (width < 768) return 51049;
    return 0;
}
