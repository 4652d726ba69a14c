/*
 * Reads strict numbers and tests, joins and splits paths; the functions share no state and report
 * through their result or the caller's buffer.
 */
#include "PathHelpers.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>

int ParseStrictInt(const char* text)
{
    if (!text) return 0;
    long value = atol(text);
    char printed[24];
    snprintf(printed, sizeof printed, "%ld", value);
    // Only the lengths are compared: "012" gives 12, which prints as two characters against three,
    // so the result is 0.
    return strlen(printed) >= strlen(text) ? static_cast<int>(value) : 0;
}

void GetProgramFolder(CString& out)
{
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A count equal to the buffer size means the path was cut, so no folder is given rather than a
    // wrong one.
    if (n == 0 || n >= sizeof path) { out.Empty(); return; }
    int slash = mbcs::LastIndexOf(path, '\\');
    out = CString(path, slash + 1);
}

BOOL FileExists(const char* pathOrPattern)
{
    if (!pathOrPattern || !*pathOrPattern) return FALSE;
    _finddata_t data;
    intptr_t h = _findfirst(pathOrPattern, &data);
    if (h == -1) return FALSE;
    _findclose(h);
    return TRUE;
}

void MakeFullPath(CString& out, const char* base, const char* path)
{
    if (!path) return;
    if (strchr(path, ':') || (path[0] == '\\' && path[1] == '\\') || !base) out = path;
    else out = CString(base) + path;
}

BOOL GetFolderPart(const char* path, char* out)
{
    int slash = path ? mbcs::LastIndexOf(path, '\\') : -1;
    // On FALSE out is left as it was.
    if (slash < 0) return FALSE;
    memcpy(out, path, slash + 1);
    out[slash + 1] = '\0';
    return TRUE;
}

BOOL GetFileNamePart(const char* path, char* out)
{
    int slash = path ? mbcs::LastIndexOf(path, '\\') : -1;
    if (slash < 0 || path[slash + 1] == '\0') return FALSE;
    strcpy(out, path + slash + 1);
    return TRUE;
}
