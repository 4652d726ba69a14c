/*
 * Text, path, size and date conversions for the choice dialogs, free of window code. Lengths and
 * cuts step through the text with mbcs::CharLen, so limits count characters and not bytes. Null
 * texts and paths are treated as empty.
 */
#include "ChoiceTexts.h"
#include <climits>
#include <cstring>

int CountChars(const char* text)
{
    int n = 0;
    for (const char* p = text; p && *p; p += mbcs::CharLen(p)) ++n;
    return n;
}

CString FirstChars(const char* text, int maxChars)
{
    if (!text) return CString();
    const char* p = text;
    for (int n = 0; *p && n < maxChars; ++n) p += mbcs::CharLen(p);
    return CString(text, static_cast<int>(p - text));
}

// With a limit of 14, a text of 14 characters stays whole, while one of 15 becomes 14 characters
// plus the three dots.
CString CutLabel(const char* text, int maxChars)
{
    if (CountChars(text) <= maxChars) return CString(text);
    return FirstChars(text, maxChars) + "...";
}

CString LastFolderName(const char* folder)
{
    CString path = folder ? folder : "";
    if (!path.IsEmpty() && mbcs::LastIndexOf(path, '\\') == path.GetLength() - 1)
        path = path.Left(path.GetLength() - 1);
    const int slash = mbcs::LastIndexOf(path, '\\');
    // For "c:\texts\" the trailing backslash goes first, the last one left is at 2, and "texts"
    // remains.
    return FirstChars(path.GetString() + slash + 1, MAX_PATH);
}

CString StoredPath(const char* chosen, const char* programFolder, bool folder)
{
    CString path = chosen ? chosen : "";
    if (folder && (path.IsEmpty() || mbcs::LastIndexOf(path, '\\') != path.GetLength() - 1)) path += "\\";
    path.MakeLower();
    CString base = programFolder ? programFolder : "";
    base.MakeLower();
    // The base needs its ending backslash, or a sibling folder with the same beginning would
    // match. With base "c:\prog\", the folder "C:\Prog\Texts" is stored as "texts\".
    if (!base.IsEmpty() && path.GetLength() >= base.GetLength() && path.Left(base.GetLength()) == base)
        path = path.Mid(base.GetLength());
    return path;
}

int SizeInKB(ULONGLONG bytes)
{
    // Adding half a unit rounds to the nearest: 1535 bytes give 1, 1536 give 2.
    const ULONGLONG kb = (bytes + 512) / 1024;
    if (kb < 1) return 1;
    return kb > static_cast<ULONGLONG>(INT_MAX) ? INT_MAX : static_cast<int>(kb);
}

CString FileTitleOf(const char* fileName)
{
    CString name = fileName ? fileName : "";
    return name.GetLength() > 4 ? name.Left(name.GetLength() - 4) : name;
}

CString FileDateText(const FILETIME& written, const FILETIME& accessed, const FILETIME& created)
{
    // A FILETIME of zero in both halves counts as not set.
    auto set = [](const FILETIME& t) { return t.dwLowDateTime != 0 || t.dwHighDateTime != 0; };
    const FILETIME* when = set(written) ? &written : set(accessed) ? &accessed : set(created) ? &created : nullptr;
    FILETIME local;
    SYSTEMTIME st;
    if (!when || !FileTimeToLocalFileTime(when, &local) || !FileTimeToSystemTime(&local, &st)) return "NoDefine!";
    CString text;
    text.Format("%d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
}
