// Helpers of Quillet's tests under Wine (code page 936).
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace quillet_test {

// An entry point of the module by ordinal, as its PFN type.
template <typename Pfn>
Pfn Entry(HMODULE module, const char* ordinal) {
    return reinterpret_cast<Pfn>(reinterpret_cast<void*>(GetProcAddress(module, ordinal)));
}

// ".ct" table file name in the ANSI code page: 五笔86版.ct
inline const char* TableName() { return "\xCE\xE5\xB1\xCA" "86" "\xB0\xE6" ".ct"; }

inline std::string Ansi(const std::u16string& s) {
    if (s.empty()) return std::string();
    std::string out(s.size() * 4, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()),
                                &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? n : 0);
    return out;
}

inline std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

inline std::string FixturePath(const char* name) { return std::string(KL_FIXTURES_DIR) + "\\codetips\\" + name; }

inline std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> data;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
        std::fclose(f);
    }
    return data;
}

inline bool WriteAll(const std::string& path, const std::vector<unsigned char>& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// The caller's side of FeedKey: a composition buffer and 64 candidate buffers.
struct Composition {
    char code[129];
    char storage[64][129];
    char* candidates[64];
    int count = 0;
    Composition() {
        Reset();
        for (int i = 0; i < 64; ++i) { candidates[i] = storage[i]; std::strcpy(storage[i], "?"); }
    }
    void Reset() { code[0] = static_cast<char>(0x80); code[1] = 0; count = 0; }
    std::vector<std::string> List() const { return std::vector<std::string>(storage, storage + count); }
};

}  // namespace quillet_test
