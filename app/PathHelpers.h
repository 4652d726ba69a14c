// Path and number helpers shared by the whole program.
#pragma once
#include "../framework/KlString.h"
#include <windows.h>

// Decimal value of the text when it is written exactly as "%ld" would write it, else 0
// (so "012", " 12" and "12a" give 0); NULL gives 0.
int ParseStrictInt(const char* text);
// The folder of the program file, with its trailing backslash, in the case the system reports.
void GetProgramFolder(CString& out);
// TRUE when any file or folder matches the path or wildcard pattern.
BOOL FileExists(const char* pathOrPattern);
// out = path when it is absolute (has ':' or starts with "\\\\"), else base + path.
// A NULL path leaves out unchanged.
void MakeFullPath(CString& out, const char* base, const char* path);
// The path up to and including its last backslash; FALSE when it has none.
// out must hold at least strlen(path) + 1 bytes.
BOOL GetFolderPart(const char* path, char* out);
// What follows the last backslash; FALSE when there is no backslash or nothing follows it.
BOOL GetFileNamePart(const char* path, char* out);
