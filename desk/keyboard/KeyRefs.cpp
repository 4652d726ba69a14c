#include "KeyRefs.h"
#include <string>

namespace {
// The character a key reference stands for; 0 for none.
BYTE ResolveKeyRef(const KeyLayout& layout, unsigned number, BOOL numericPad)
{
    const KeyRecord* key = nullptr;
    bool shiftedLetter = false;
    if (numericPad) {
        const unsigned n = number >= 100 ? number - 100 : number;
        if (n < KEY_PAD_KEYS) key = &layout.NumericPad()[n];
    } else {
        const unsigned all = KEY_ALL_RECORDS;
        const unsigned count = layout.Header.KeyCount < all ? layout.Header.KeyCount : all;
        const unsigned n = number >= 100 ? number - 100 : number;
        if (n < count) {
            key = &layout.Keys[n];
            shiftedLetter = number < 100 && KeyKind(*key) == KEYKIND_LETTER;
        }
    }
    if (!key || KeyKind(*key) == KEYKIND_MODIFIER) return 0;
    const BYTE ch = shiftedLetter ? key->Shifted : key->Normal;
    // Control codes other than Tab and Enter (which texts show as glyphs) are keys, not characters.
    if (ch < 0x20 && ch != '\t' && ch != '\r') return 0;
    return ch == 0x7F ? 0 : ch;
}
}

BOOL ExpandKeyRefs(const KeyLayout& layout, const char* text, CString& out, BOOL numericPad)
{
    if (!text) return FALSE;
    std::string result;
    for (const char* p = text; *p;) {
        if (*p != '#') {
            result += *p++;
            continue;
        }
        ++p;
        if (*p < '0' || *p > '9') continue;     // a lone "#" disappears
        unsigned number = 0;
        // Every digit belongs to the reference; a long run stays out of range instead of wrapping.
        for (; *p >= '0' && *p <= '9'; ++p)
            if (number < 1000) number = number * 10 + static_cast<unsigned>(*p - '0');
        if (BYTE ch = ResolveKeyRef(layout, number, numericPad)) result += static_cast<char>(ch);
    }
    out = result.c_str();
    return TRUE;
}
