/*
 * Reads a text file in one go into a fresh NUL-terminated buffer that takes the place of the
 * caller's, which is freed once the file has opened.
 */
#include "TipsText.h"
#include "../framework/File.h"
#include <algorithm>
#include <new>

TipsReadResult ReadTipsFile(const char* path, char*& tips, int& lines)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return TipsReadResult::NotOpened;

    delete[] tips;
    tips = nullptr;
    lines = 0;
    char* buffer = new (std::nothrow) char[TIPS_BUFFER_SIZE];
    if (!buffer) return TipsReadResult::NoMemory;
    try {
        UINT length = static_cast<UINT>(std::min<ULONGLONG>(file.GetLength(), TIPS_BUFFER_SIZE - 1));
        if (length == 0) {
            delete[] buffer;
            return TipsReadResult::Empty;
        }
        // Text mode can deliver fewer bytes than asked, so the terminator follows the count
        // actually read.
        UINT got = file.Read(buffer, length);
        buffer[got] = '\0';
    } catch (const CFileException&) {
        delete[] buffer;
        return TipsReadResult::NotOpened;
    }
    tips = buffer;
    // A last line without a line feed adds nothing: "a\nb" counts 1.
    lines = static_cast<int>(std::count(buffer, buffer + strlen(buffer), '\n'));
    return TipsReadResult::Read;
}
