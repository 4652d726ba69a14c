// The tips-of-the-day text: one tip per line, read whole into a fixed buffer.
#pragma once
#include <windows.h>

enum { TIPS_BUFFER_SIZE = 32768 };

enum class TipsReadResult {
    NotOpened,   // no such file or it does not open: the present tips stay
    Empty,       // the file holds nothing: there are no tips
    Read,        // the text is in the buffer
    NoMemory,
};

// Reads the file as text (CR LF becomes LF), at most TIPS_BUFFER_SIZE - 1 bytes of it. On Read
// and Empty the old buffer is freed first and *tips / *lines describe the new text (NULL and 0
// when empty); lines is the number of line feeds. The buffer is allocated with new[].
TipsReadResult ReadTipsFile(const char* path, char*& tips, int& lines);
