/*
 * Builds the path of the preset file, fills a combo with the preset names and looks a shift up
 * again by its values. The table runs parallel to the combo: the shift at position n belongs to
 * the combo's item n, so a selection index or a FindSkinPreset result serves for both.
 */
#include "SkinPresets.h"
#include "../app/ConfigStore.h"
#include "../framework/KlString.h"
#include <cstdio>

void SkinPresetsPath(const char* appFolder, char* out, int size)
{
    std::snprintf(out, static_cast<size_t>(size), "%ssysdat\\%s", appFolder, "Present_SkinTheme.ini");
}

// The combo must be empty beforehand, because the index it returns is used directly as the table
// position.
int LoadSkinPresets(const char* path, HWND combo, SkinPreset table[SKIN_PRESET_MAX])
{
    CConfigStore ini;
    int count = 0;
    ini.ReadIniInt(path, "General", "Present_Count", count, 0);
    int added = 0;
    for (int i = 1; i <= count; ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "Theme_%d", i);
        char name[260] = "";
        ini.ReadIniString(path, section, "Name", name, sizeof name, "");
        CString text(name);
        text.TrimRight();
        // A section without a name is skipped, so the number added can be lower than
        // Present_Count.
        if (text.IsEmpty()) continue;
        const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        if (index < 0) continue;
        SkinPreset preset{};
        ini.ReadIniInt(path, section, "Hue", preset.hue, 0);
        ini.ReadIniInt(path, section, "Saturation", preset.saturation, 0);
        ini.ReadIniInt(path, section, "Light", preset.light, 0);
        // A sorted combo may put the name before earlier ones: their shifts move down with them.
        const int at = static_cast<int>(index);
        if (at >= SKIN_PRESET_MAX) break;
        // With two presets stored and a new name placed at 0, entry 1 moves to 2 and 0 to 1, then
        // the new shift takes 0. Going from the end down keeps entries from being overwritten
        // before they move.
        for (int k = added; k > at; --k) table[k] = table[k - 1];
        table[at] = preset;
        ++added;
        if (added >= SKIN_PRESET_MAX) break;
    }
    return added;
}

int FindSkinPreset(const SkinPreset* table, int count, int hue, int saturation, int light)
{
    for (int i = 0; i < count; ++i)
        if (table[i].hue == hue && table[i].saturation == saturation && table[i].light == light) return i;
    return -1;
}
