/*
 * Turns file names into full paths and reads single INI values, telling a missing key from an
 * empty one.
 */
#include "LessonIni.h"
#include "../app/PathHelpers.h"
#include <cstring>

CString FullIniPath(const char* path)
{
    if (!path || !*path) return CString();
    char full[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    // On failure or a result too long for the buffer, the name goes back unchanged.
    if (n == 0 || n >= sizeof full) return CString(path);
    return CString(full);
}

BOOL PeekIniString(const char* fullPath, const char* section, const char* key, char* out, int size)
{
    // Passed as the default, so it comes back for a missing key; a key with an empty value gives
    // "" and TRUE.
    static const char kMissing[] = "\x01<missing>\x01";
    char value[512];
    GetPrivateProfileStringA(section, key, kMissing, value, sizeof value, fullPath);
    if (strcmp(value, kMissing) == 0) {
        if (size > 0) out[0] = 0;
        return FALSE;
    }
    lstrcpynA(out, value, size);
    return TRUE;
}

CString ResolveAgainstProgramFolder(const char* path)
{
    if (!path) return CString();
    if (FileExists(path)) return CString(path);
    CString folder;
    GetProgramFolder(folder);
    CString full;
    MakeFullPath(full, folder, path);
    return full;
}
