// Bitmap files from skin and lesson folders are outside input: their headers are checked against
// the file's size before the system's loader sees them.
#pragma once
#include <windows.h>
#include <cstddef>

// TRUE when the bytes hold a bitmap file whose headers, colour table and pixel rows all lie
// inside them.
BOOL IsWholeBitmapFile(const BYTE* bytes, size_t size);
// Reads the file and checks it as above; FALSE for a file that does not open or read.
BOOL IsWholeBitmapFile(const char* path);
// LoadImage of a bitmap file that passed the check; null for a missing or damaged file.
HBITMAP LoadCheckedBitmapFile(const char* path);
