// Texts and paths of the choice dialogs, apart from their windows: tab labels cut on whole
// characters, folder names, paths stored relative to the program folder, and the size and date
// texts of a test-text file. The user record's fixed fields are read and written with FieldText and
// SetFieldText (RecordFile.h), which never overrun them nor split a character.
#pragma once
#include "../../app/RecordFile.h"
#include "../../framework/KlString.h"
#include <windows.h>
#include <cstddef>

// The number of characters of an ANSI text (a double-byte character counts one).
int CountChars(const char* text);
// The first maxChars characters of a text, never half of a double-byte character.
CString FirstChars(const char* text, int maxChars);
// A tab label: the text itself, or its first maxChars characters followed by "..." when longer.
CString CutLabel(const char* text, int maxChars);
// The last name of a folder path: the text after the previous backslash, a trailing backslash
// ignored, at most 260 characters; empty for an empty path.
CString LastFolderName(const char* folder);
// A path as the dialogs store it: lower case and, when it lies inside the program folder (compared
// without regard to case), relative to it. With folder set a backslash is appended when missing.
CString StoredPath(const char* chosen, const char* programFolder, bool folder);
// A test-text file as the list shows it.
struct TestTextEntry {
    CString title;     // the file name less its last four characters
    int sizeKB;        // size / 1024 to the nearest whole number, at least 1
    CString date;      // "%d-%02d-%02d" of its local time, or "NoDefine!"
};
int SizeInKB(ULONGLONG bytes);
CString FileTitleOf(const char* fileName);
// The last-write time, else the last-access, else the creation time, as a local date.
CString FileDateText(const FILETIME& written, const FILETIME& accessed, const FILETIME& created);
