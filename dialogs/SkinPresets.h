// The named colour shifts of the skin (SysDat\Present_SkinTheme.ini), shared by the skin colour
// page and the new-user dialog.
#pragma once
#include <windows.h>

struct SkinPreset {
    int hue;
    int saturation;
    int light;
};

enum { SKIN_PRESET_MAX = 31 };

// The preset file of a program folder (ending with a backslash).
void SkinPresetsPath(const char* appFolder, char* out, int size);
// Adds the presets of the file to the combo (CB_ADDSTRING) and stores each shift at the index the
// combo gave it; at most SKIN_PRESET_MAX presets. Returns the number added.
int LoadSkinPresets(const char* path, HWND combo, SkinPreset table[SKIN_PRESET_MAX]);
// The first of count presets equal in all three values, or -1.
int FindSkinPreset(const SkinPreset* table, int count, int hue, int saturation, int light);
