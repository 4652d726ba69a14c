// What the new-user dialog lets a new account choose, and how the choices go into its record.
#pragma once
#include "SkinPresets.h"
#include "../app/UserRecord.h"
#include "../framework/KlString.h"

struct NewUserChoices {
    CString layoutName;          // in KBLayout, without ".kbl"
    CString codeTipsName;        // in IMECodeTips
    BOOL errorStrokes = TRUE;
    BOOL backgroundMusic = TRUE;
    BOOL sound = TRUE;
    BOOL advancedKeyboard = TRUE;
    BOOL wordTips = TRUE;
    BOOL internalIme = TRUE;
    BOOL hasPreset = FALSE;
    SkinPreset preset = {0, 0, 0};
};

// Writes the choices over the record's defaults. The lesson sets that match the chosen layout
// (looked for in the "Tutorial" folder of the program folder, ending with a backslash) replace
// the defaults of their slots.
void ApplyNewUserChoices(const NewUserChoices& choices, const char* appFolder, UserRecord& user);
