/*
 * Converts between the system ANSI code page and UTF-16 by asking Windows for the output size
 * first and then converting into a string of just that size. A null pointer, a zero count or a
 * failed size query gives an empty string.
 */
#include "CodePageText.h"
#include <cstring>

std::wstring AnsiToWide(const char* bytes, int count)
{
    if (!bytes) return std::wstring();
    // The length taken here leaves out the NUL, so the result holds only the text itself.
    if (count < 0) count = static_cast<int>(strlen(bytes));
    if (count == 0) return std::wstring();
    int chars = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, count, nullptr, 0);
    if (chars <= 0) return std::wstring();
    std::wstring out(chars, L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, count, &out[0], chars);
    return out;
}

std::string WideToAnsi(const WCHAR* text, int count)
{
    if (!text) return std::string();
    if (count < 0) count = static_cast<int>(wcslen(text));
    if (count == 0) return std::string();
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string out(bytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, count, &out[0], bytes, nullptr, nullptr);
    return out;
}

std::string WideCharToAnsi(WCHAR ch)
{
    char bytes[4] = {};
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, &ch, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    // Without the usedDefault test, a character the code page lacks would come back as a
    // substitute such as '?'.
    if (n <= 0 || usedDefault) return std::string();
    return std::string(bytes, n);
}
