/*
 * Gathers the delay before each expected character and turns the totals into a record's averages.
 * ListWideChars must come before Charge, which drops wide characters that are not listed, and
 * FillResult comes last because it uses up the wide sums. Single-byte strokes are counted in the
 * caller's array, which has to be the record's KeyCount for the averages to be right.
 */
#include "DeskFigures.h"
#include "ResultMath.h"
#include <cstring>

KeyDelayBook::KeyDelayBook()
    : m_keyDelaySum(new DWORD[256]()), m_wideKeys(new WideKeyDelay[WIDE_KEYS_MAX]())
{
}

KeyDelayBook::~KeyDelayBook()
{
    delete[] m_keyDelaySum;
    delete[] m_wideKeys;
}

void KeyDelayBook::Clear()
{
    memset(m_keyDelaySum, 0, 256 * sizeof(DWORD));
    memset(m_wideKeys, 0, WIDE_KEYS_MAX * sizeof(WideKeyDelay));
    m_nWideKeys = 0;
}

WideKeyDelay* KeyDelayBook::Find(WCHAR ch)
{
    for (int i = 0; i < m_nWideKeys; ++i)
        if (m_wideKeys[i].ch == ch) return &m_wideKeys[i];
    return nullptr;
}

void KeyDelayBook::ListWideChars(const WCHAR* text, int length)
{
    if (!text) return;
    for (int i = 0; i < length && m_nWideKeys < WIDE_KEYS_MAX; ++i) {
        WCHAR ch = text[i];
        if (ch <= 255 || Find(ch)) continue;
        m_wideKeys[m_nWideKeys++] = WideKeyDelay{ch, 0, 0};
    }
}

void KeyDelayBook::Charge(WCHAR expected, DWORD ms, WORD* keyCount)
{
    if (expected < 255) {
        m_keyDelaySum[expected] += ms;
        if (keyCount) ++keyCount[expected];
        return;
    }
    if (WideKeyDelay* entry = Find(expected)) {
        entry->sum += ms;
        ++entry->count;
    }
}

void KeyDelayBook::FillResult(ActionRecord& record)
{
    // A total of 900 ms over 4 strokes gives 225; a count of 0 gives 0 without dividing.
    for (int c = 0; c < 256; ++c)
        record.KeyDelay[c] = record.KeyCount[c] ? SaturatedDelay(m_keyDelaySum[c] / record.KeyCount[c]) : 0;

    int n = m_nWideKeys < 256 ? m_nWideKeys : 256;
    int k = 0;
    // Each pass zeroes the sum it picked, so the loop ends even when characters are skipped and k
    // stands still.
    while (k < n) {
        WideKeyDelay* largest = nullptr;
        for (int i = 0; i < m_nWideKeys; ++i)
            if (!largest || m_wideKeys[i].sum > largest->sum) largest = &m_wideKeys[i];
        if (!largest || largest->sum == 0) break;
        char bytes[4] = {};
        WCHAR ch = largest->ch;
        int len = WideCharToMultiByte(CP_ACP, 0, &ch, 1, bytes, sizeof bytes, nullptr, nullptr);
        if (len == 2) {
            // The first byte goes low: D6 D0 is stored as 0xD0D6.
            record.HardChars[k] = static_cast<WORD>(static_cast<BYTE>(bytes[0]) | (static_cast<BYTE>(bytes[1]) << 8));
            DWORD average = largest->count ? largest->sum / largest->count : largest->sum;
            record.HardCharDelay[k] = SaturatedDelay(average);
            ++k;
        }
        largest->sum = 0;
    }
}

DWORD WholeSecondsMs(DWORD ms)
{
    // 2500 becomes 2000, 2501 becomes 3000.
    DWORD rest = ms % 1000;
    return rest > 500 ? ms - rest + 1000 : ms - rest;
}
