// The interface sounds are the skin's: the built-in look names the installed files and a skin
// may name its own.
#include "UiSounds.h"
#include "AppServices.h"

const char* UiSoundPath(int id)
{
    if (id < 0 || id >= UISOUND_COUNT) return nullptr;
    const CString* paths = GetAppServices().m_pUiSoundPaths;
    return paths ? paths[id].GetString() : nullptr;
}
