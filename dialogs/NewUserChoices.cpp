/*
 * Carries the choices for a new account into its user record. ApplyNewUserChoices stores texts,
 * flags and skin colours, and has PickLessonSets search the tutorial folder for files that suit
 * the chosen layout.
 */
#include "NewUserChoices.h"
#include "../app/RecordFile.h"
#include "../desk/content/KbTrainFile.h"
#include "../desk/keyboard/KeyLayout.h"

namespace {
BYTE Flag(BOOL b) { return b ? 1 : 0; }

void PickLessonSets(const char* appFolder, const char* layoutName, UserRecord& user)
{
    KeyLayoutHeader layout{};
    const CString layoutPath = CString(appFolder) + "KBLayout\\" + layoutName + ".kbl";
    // Without a readable layout there is nothing to match, and the slots keep their defaults.
    if (!IsKeyLayoutFile(layoutPath, &layout)) return;
    char* slots[3] = {user.Tutorial_File_1, user.Tutorial_File_2, user.Tutorial_File_3};
    bool taken[3] = {false, false, false};
    WIN32_FIND_DATAA fd;
    HANDLE find = ::FindFirstFileA(CString(appFolder) + "Tutorial\\*.btf", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const CString relative = CString("Tutorial\\") + fd.cFileName;
        KbTrainHeader header{};
        if (!ProbeHeader(CString(appFolder) + relative, &header)) continue;
        const int type = header.TrainType;
        // The range test guards the array index. The first fitting file of a type takes its slot;
        // later ones are passed over.
        if (type < 0 || type > 2 || taken[type]) continue;
        // Type 2 fits whatever the layout is; types 0 and 1 must match its type number.
        if (type != 2 && static_cast<DWORD>(header.KeyboardLayoutType) != layout.KeyboardLayoutType) continue;
        // One size serves the three slots, so the three fields must stay equally long.
        StoreFieldText(slots[type], sizeof user.Tutorial_File_1, relative);
        taken[type] = true;
    } while (::FindNextFileA(find, &fd));
    ::FindClose(find);
}
}  // namespace

void ApplyNewUserChoices(const NewUserChoices& c, const char* appFolder, UserRecord& user)
{
    StoreFieldText(user.Keyboard_LayoutFile, sizeof user.Keyboard_LayoutFile, c.layoutName);
    user.AllowErrorKey = Flag(c.errorStrokes);
    user.AllowBackgndMusic = Flag(c.backgroundMusic);
    user.SoundOn = Flag(c.sound);
    user.Keyboard_AdvanceView = Flag(c.advancedKeyboard);
    user.AllowIMEWordCodeTips = Flag(c.wordTips);
    user.UseInternalIME = Flag(c.internalIme);
    StoreFieldText(user.IME_Codetip_File, sizeof user.IME_Codetip_File, c.codeTipsName);
    PickLessonSets(appFolder, c.layoutName, user);
    // Without a preset the three values are stored as 0.
    user.SkinHue = c.hasPreset ? c.preset.hue : 0;
    user.SkinSaturation = c.hasPreset ? c.preset.saturation : 0;
    user.SkinLight = c.hasPreset ? c.preset.light : 0;
}
