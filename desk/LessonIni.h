// INI access shared by the lesson-set readers.
#pragma once
#include "../framework/KlString.h"
#include <windows.h>

// The path as the profile functions must see it: a bare file name would be looked for in the
// Windows folder, so every name is made full first.
CString FullIniPath(const char* path);
// The value of a key without writing anything back; FALSE when the key is missing. Used for the
// tag, so that a file that is not a lesson set is never written to.
BOOL PeekIniString(const char* fullPath, const char* section, const char* key, char* out, int size);
// A name that matches no file is taken relative to the program folder.
CString ResolveAgainstProgramFolder(const char* path);
