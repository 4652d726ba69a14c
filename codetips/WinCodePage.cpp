/*
 * Wraps the two Win32 conversions as plain functions and hands them out through one constant
 * CodePage, with lengths checked first and failures turned into 0.
 */
#include "WinCodePage.h"

#include <windows.h>

#include <climits>

namespace quillet {

namespace {

size_t AnsiToWide(const char* src, size_t srcLen, char16_t* dst, size_t dstCap, bool composite) {
    // A zero dstCap would make the API return the size it needs instead of writing, and lengths
    // above INT_MAX would not survive the casts to int.
    if (srcLen == 0 || dstCap == 0 || srcLen > INT_MAX || dstCap > INT_MAX) return 0;
    int n = MultiByteToWideChar(GetACP(), composite ? MB_COMPOSITE : 0, src, static_cast<int>(srcLen),
                                reinterpret_cast<wchar_t*>(dst), static_cast<int>(dstCap));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t WideToAnsi(const char16_t* src, size_t srcLen, char* dst, size_t dstCap) {
    if (srcLen == 0 || dstCap == 0 || srcLen > INT_MAX || dstCap > INT_MAX) return 0;
    int n = WideCharToMultiByte(GetACP(), 0, reinterpret_cast<const wchar_t*>(src), static_cast<int>(srcLen), dst,
                                static_cast<int>(dstCap), nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

const CodePage kAnsi{AnsiToWide, WideToAnsi};

}  // namespace

const CodePage& WindowsAnsiCodePage() { return kAnsi; }

}  // namespace quillet
