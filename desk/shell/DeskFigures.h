// The bookkeeping of one exercise apart from the desk window: the time the user takes before each
// expected character (single-byte characters by code, double-byte ones in a list of the text's
// distinct wide characters), the record's figures made from it, and the duration in whole seconds.
#pragma once
#include "../../app/ActionRecord.h"
#include <windows.h>

struct WideKeyDelay {
    WORD ch;        // UTF-16, above 255
    WORD count;     // timed strokes
    DWORD sum;      // ms
};
static_assert(sizeof(WideKeyDelay) == 8, "8-byte entries");

enum { WIDE_KEYS_MAX = 5000 };

class KeyDelayBook {
public:
    KeyDelayBook();
    ~KeyDelayBook();
    KeyDelayBook(const KeyDelayBook&) = delete;
    KeyDelayBook& operator=(const KeyDelayBook&) = delete;

    void Clear();
    // Lists every character above 255 of the text once, in the order of first appearance, up to
    // WIDE_KEYS_MAX entries.
    void ListWideChars(const WCHAR* text, int length);
    // Charges ms to the expected character: codes below 255 to their sum and to keyCount[code],
    // others to their list entry when listed (255 never is).
    void Charge(WCHAR expected, DWORD ms, WORD* keyCount);
    WideKeyDelay* Find(WCHAR ch);
    // KeyDelay from the sums and counts, then HardChars and HardCharDelay: the listed characters
    // by total delay, largest first (the first listed on a tie), as many as the list holds up to
    // 256, ending at the first sum of 0. Consumes the wide sums.
    void FillResult(ActionRecord& record);

    DWORD* m_keyDelaySum;       // 256 sums
    WideKeyDelay* m_wideKeys;   // WIDE_KEYS_MAX entries
    int m_nWideKeys = 0;
};

// Elapsed milliseconds brought to whole seconds: a remainder above 500 ms goes up, one of 500 ms or
// less is dropped.
DWORD WholeSecondsMs(DWORD ms);
