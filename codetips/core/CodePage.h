// The ANSI code page as the core sees it: two conversions passed in by the host
// (MultiByteToWideChar/WideCharToMultiByte in the DLL, a stand-in natively).
#pragma once
#include <cstddef>

namespace quillet {

struct CodePage {
    // Converts srcLen bytes into at most dstCap UTF-16 units; the number written, 0 on failure.
    // composite asks for decomposed characters (MB_COMPOSITE), as the table loader does.
    size_t (*toWide)(const char* src, size_t srcLen, char16_t* dst, size_t dstCap, bool composite);
    // Converts srcLen UTF-16 units into at most dstCap bytes; the number written, 0 on failure.
    size_t (*toAnsi)(const char16_t* src, size_t srcLen, char* dst, size_t dstCap);
};

}  // namespace quillet
