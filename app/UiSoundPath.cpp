// The interface sounds are the skin's: the built-in look names the installed files and a skin
// may name its own.
#include "UiSounds.h"
#include "TypingApp.h"

const char* UiSoundPath(int id)
{
    if (id < 0 || id >= UISOUND_COUNT) return nullptr;
    return GetTypingApp().m_aspect.m_strSounds[id];
}
