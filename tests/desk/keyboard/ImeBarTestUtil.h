// Helpers of the input-method bar's tests: the shipped Quillet.dll bound as the program binds it,
// and GBK text turned into UTF-16 for readable expectations.
#pragma once
#include "CodeModule.h"
#include <windows.h>
#include <string>
#include <vector>

// Quillet.dll of the program folder, loaded with the program folder as the current directory so
// that it reads the shipped table.
class ShippedQuillet {
public:
    ShippedQuillet()
    {
        char old[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, old);
        SetCurrentDirectoryA(KL_PROGRAM_DIR);
        result = BindCodeModule(KL_PROGRAM_DIR "\\", "Quillet.dll", binding);
        SetCurrentDirectoryA(old);
    }
    ~ShippedQuillet() { ReleaseCodeModule(binding); }
    ShippedQuillet(const ShippedQuillet&) = delete;
    ShippedQuillet& operator=(const ShippedQuillet&) = delete;

    CodeModuleResult result;
    CodeModuleBinding binding;
};

// The ANSI bytes of a WM_IMEBAR_CHAR code: lead byte first, a single byte as itself.
inline void AppendImeChar(std::string& out, WORD code)
{
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

inline std::u16string Wide(const std::string& ansi)
{
    if (ansi.empty()) return std::u16string();
    std::vector<wchar_t> w(ansi.size() + 1);
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), static_cast<int>(w.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(w.data()), n > 0 ? n : 0);
}

inline std::string Ansi(const std::u16string& s)
{
    if (s.empty()) return std::string();
    std::string out(s.size() * 2 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()),
                                &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? n : 0);
    return out;
}

// For failure messages: UTF-16 as UTF-8.
inline std::string Utf8(const std::u16string& s)
{
    if (s.empty()) return std::string();
    std::string out(s.size() * 3 + 1, '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()),
                                &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? n : 0);
    return out;
}
