// Sound paths of the built-in look, used until the skin object provides its own.
#include "UiSounds.h"
#include "TypingApp.h"

namespace {
const char* const kBuiltInSounds[UISOUND_COUNT] = {
    "sound\\iconhover.wav", "sound\\ResultBad.wav", "sound\\ResultGood.wav",
    "sound\\ResultVeryGood.wav", "sound\\WndOpen.wav", "sound\\WndClose.wav",
    "sound\\MenuExpand.wav", "sound\\flippage.wav", "sound\\Strike.wav",
};
CString g_soundPaths[UISOUND_COUNT];
}

const char* UiSoundPath(int id)
{
    if (id < 0 || id >= UISOUND_COUNT) return nullptr;
    g_soundPaths[id] = CString(GetTypingApp().m_szAppFolder) + kBuiltInSounds[id];
    return g_soundPaths[id];
}
