/*
 * Fills the combo boxes of the settings dialogs from folders on disk and reads item texts back.
 * The three file lists go through AddMatches, which runs a wildcard search and sends the accepted
 * names to the combo; the callers differ only in pattern, filter and the number of characters cut
 * off the end. FindItemExact and SelectedOrFirstText translate between stored names and list
 * positions.
 */
#include "ConfigLists.h"
#include "../app/PathHelpers.h"
#include "../app/AppServices.h"
#include <cstring>
#include <vector>

namespace {
enum class Take { Folders, PlainFiles, Any };

// cutTail drops the extension by length, without looking for a dot: "Dvorak.kbl" with 4 gives
// "Dvorak". A search that finds nothing leaves the combo as it was.
void AddMatches(HWND combo, const CString& pattern, Take take, int cutTail)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = ::FindFirstFileA(pattern, &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const DWORD a = fd.dwFileAttributes;
        const bool folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (take == Take::Folders && (!folder || !strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, ".."))) continue;
        if (take == Take::PlainFiles && (folder || (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))) continue;
        CString name(fd.cFileName);
        if (cutTail > 0) {
            if (name.GetLength() < cutTail) continue;
            name = name.Left(name.GetLength() - cutTail);
        }
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    } while (::FindNextFileA(find, &fd));
    ::FindClose(find);
}
}  // namespace

void FillSkinList(HWND combo, const char* appFolder)
{
    AddMatches(combo, CString(appFolder) + "skin\\*.*", Take::Folders, 0);
}

void FillKeyboardLayoutList(HWND combo, const char* appFolder)
{
    AddMatches(combo, CString(appFolder) + "KBLayout\\*.kbl", Take::PlainFiles, 4);
}

void FillCodeTipsList(HWND combo, const char* appFolder)
{
    AddMatches(combo, CString(appFolder) + "IMECodeTips\\*.ct", Take::Any, 3);
}

// The configuration page uses the list position itself as the language number, so the order of
// these two calls matters.
void AddLanguageNames(HWND combo)
{
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4"));
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5"));
}

// Compares with strcmp because CB_FINDSTRINGEXACT ignores letter case; of several equal items the
// first wins.
int FindItemExact(HWND combo, const char* text)
{
    const int n = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        const int len = static_cast<int>(::SendMessageA(combo, CB_GETLBTEXTLEN, i, 0));
        if (len < 0) continue;
        // The reported length leaves out the final zero, which CB_GETLBTEXT also writes, hence the
        // extra byte.
        std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
        ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf.data()));
        if (strcmp(buf.data(), text) == 0) return i;
    }
    return -1;
}

CString SelectedOrFirstText(HWND combo)
{
    int i = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    const int n = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // CB_GETCURSEL gives a negative value when nothing is selected.
    if (i < 0 || i >= n) i = 0;
    if (n <= 0) return CString();
    const int len = static_cast<int>(::SendMessageA(combo, CB_GETLBTEXTLEN, i, 0));
    if (len < 0) return CString();
    std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
    ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf.data()));
    return CString(buf.data());
}

CString AppFolder()
{
    if (CWinApp::GetApp() && GetAppServices().m_szAppFolder[0]) return CString(GetAppServices().m_szAppFolder);
    CString folder;
    GetProgramFolder(folder);
    return folder;
}
