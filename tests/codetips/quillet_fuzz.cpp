// libFuzzer target for Quillet's core, built natively (tools/quillet-fuzz.sh) under
// AddressSanitizer and UndefinedBehaviorSanitizer. An input is a table and a run of
// operations: [table length, 2 bytes LE][table bytes][operations...]. Every FeedKey and
// GetWordCode runs through the fast search and the plain linear scan side by side, and a
// difference aborts like a crash.
#include "Quillet.h"
#include "core/Module.h"
#include "reference/ReferenceSearch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace quillet;

namespace {

// A stand-in double-byte code page: ASCII as is, a lead byte 0x81..0xFE with a trail byte
// 0x40..0xFE as one character from U+4E00 on, any other byte of 0x80 and above as U+0080..U+00FF
// (characters around the 128 and 256 bounds).
size_t ToWide(const char* src, size_t n, char16_t* dst, size_t cap, bool) {
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(src[i]);
        char16_t c;
        if (b >= 0x81 && b <= 0xFE && i + 1 < n && static_cast<unsigned char>(src[i + 1]) >= 0x40 &&
            static_cast<unsigned char>(src[i + 1]) <= 0xFE) {
            c = static_cast<char16_t>(0x4E00 + (b - 0x81) * 191 + (static_cast<unsigned char>(src[++i]) - 0x40));
        } else {
            c = b;
        }
        if (out == cap) return 0;  // as MultiByteToWideChar: a buffer too small fails
        dst[out++] = c;
    }
    return out;
}

size_t ToAnsi(const char16_t* src, size_t n, char* dst, size_t cap) {
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = src[i];
        unsigned char bytes[2];
        size_t k = 1;
        if (c < 0x100) {
            bytes[0] = static_cast<unsigned char>(c);
        } else if (c >= 0x4E00 && c < 0x4E00 + 126 * 191) {
            unsigned v = c - 0x4E00;
            bytes[0] = static_cast<unsigned char>(0x81 + v / 191);
            bytes[1] = static_cast<unsigned char>(0x40 + v % 191);
            k = 2;
        } else {
            bytes[0] = '?';
        }
        if (out + k > cap) return 0;
        std::memcpy(dst + out, bytes, k);
        out += k;
    }
    return out;
}

const CodePage kCodePage{ToWide, ToAnsi};

struct Side {
    char code[QUILLET_CODE_BUFFER];
    char storage[QUILLET_MAX_CANDIDATES][QUILLET_CANDIDATE_BUFFER];
    char* candidates[QUILLET_MAX_CANDIDATES];
    int count = 0;
    Side() {
        for (int i = 0; i < QUILLET_MAX_CANDIDATES; ++i) candidates[i] = storage[i];
        Reset();
    }
    Side(const Side&) = delete;  // the pointers point into this object
    Side& operator=(const Side&) = delete;
    void Reset() {
        std::memset(storage, 0, sizeof storage);
        code[0] = static_cast<char>(QUILLET_EMPTY_CODE_BYTE);
        code[1] = 0;
        count = 0;
    }
};

[[noreturn]] void Differ(const char* what) {
    std::fprintf(stderr, "quillet_fuzz: fast and reference differ: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t tableLength = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    if (tableLength > size) tableLength = size;
    // The table in a buffer of exactly its size, so that any read past it is caught.
    unsigned char* table = static_cast<unsigned char*>(std::malloc(tableLength ? tableLength : 1));
    std::memcpy(table, data, tableLength);
    Module module(kCodePage);
    bool loaded = module.LoadBytes(table, tableLength);
    std::free(table);
    if (!loaded) return 0;
    const CodeTable& t = *module.table();
    ReferenceContext rc{&t, &kCodePage};
    Searcher fast = FastSearcher(t), ref = ReferenceSearcher(rc);

    Side a, b;
    const uint8_t* op = data + tableLength;
    const uint8_t* end = data + size;
    while (op < end) {
        uint8_t key = *op++;
        if (key == 0xF0 && op < end) {  // GetWordCode with the next n bytes as the word
            size_t n = *op++;
            if (n > static_cast<size_t>(end - op)) n = static_cast<size_t>(end - op);
            char word[256];
            std::memcpy(word, op, n);
            word[n] = 0;
            op += n;
            char ca[QUILLET_CODES_BUFFER], cb[QUILLET_CODES_BUFFER];
            int ra = GetWordCode(&t, kCodePage, fast, word, ca);
            int rb = GetWordCode(&t, kCodePage, ref, word, cb);
            if (ra != rb || (ra && std::strcmp(ca, cb) != 0)) Differ("GetWordCode");
            continue;
        }
        if (key == 0xF1) {  // the bar's empty code again
            a.Reset();
            b.Reset();
            continue;
        }
        int ra = FeedKey(fast, key, a.code, a.candidates, &a.count);
        int rb = FeedKey(ref, key, b.code, b.candidates, &b.count);
        if (ra != rb || a.count != b.count || std::strcmp(a.code, b.code) != 0) Differ("FeedKey");
        if (a.count < 0 || a.count > QUILLET_MAX_CANDIDATES) Differ("count out of range");
        for (int i = 0; i < a.count; ++i)
            if (std::strcmp(a.storage[i], b.storage[i]) != 0) Differ("candidate");
    }
    return 0;
}
