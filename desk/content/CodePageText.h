// Where ANSI (system code page) text and UTF-16 meet in the practice content and its readers.
#pragma once
#include <windows.h>
#include <string>

// The UTF-16 text of count bytes of ANSI text (count -1: up to the NUL). MB_PRECOMPOSED.
std::wstring AnsiToWide(const char* bytes, int count = -1);
// The ANSI bytes of count UTF-16 characters (count -1: up to the 0).
std::string WideToAnsi(const WCHAR* text, int count = -1);
// One UTF-16 character as ANSI bytes (1 or 2; empty when it has no form in the code page).
std::string WideCharToAnsi(WCHAR ch);
