/*
 * Decides what a typed character becomes: a choice from the candidate list, input for the code
 * module, or a converted punctuation or full-width character. OnChar tries these in that order,
 * and what is committed leaves through Send. A new candidate count goes through SetCandidateCount,
 * which returns to the first page and lays it out before the listener is told. The page size is a
 * result of that layout, so paging forward adds the last size, while paging back pops earlier
 * starts from a stack.
 */
#include "ImeBarState.h"
#include <cstdio>
#include <cstring>

namespace {

bool IsPrintableAscii(BYTE c) { return c >= 0x20 && c <= 0x7E; }

// Characters of the Chinese punctuation mode (GB2312) other than the quotation marks.
struct PunctuationForm {
    char ascii;
    WORD form;
};
const PunctuationForm kChineseForms[] = {
    {'\\', 0xA1A2},  // 、
    {';', 0xA3BB},   // ；
    {',', 0xA3AC},   // ，
    {'.', 0xA1A3},   // 。
    {'!', 0xA3A1},   // ！
    {'@', 0xA1A4},   // ·
    {'$', 0xA3A4},   // ￥
    {'^', 0xA1AD},   // …
    {'&', 0xA1AA},   // —
    {'_', 0xA1AA},   // —
    {'(', 0xA3A8},   // （
    {')', 0xA3A9},   // ）
    {':', 0xA3BA},   // ：
    {'<', 0xA1B6},   // 《
    {'>', 0xA1B7},   // 》
    {'?', 0xA3BF},   // ？
};
const WORD kSingleQuotes[2] = {0xA1AE, 0xA1AF};  // ‘ ’
const WORD kDoubleQuotes[2] = {0xA1B0, 0xA1B1};  // “ ”

// A stand-in width for candidate texts when the window gives none.
int ByteWidth(const char*, int len) { return 7 * len; }

// Capitals and punctuation are absent, so they skip the module and can reach the conversion at the
// end of OnChar.
bool IsCodeKey(BYTE c) { return c == 8 || c == 13 || c == 27 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

}  // namespace

WORD FullWidthForm(BYTE c)
{
    if (!IsPrintableAscii(c)) return 0;
    // The general formula would turn the blank into 0xA3A0, which is no GB2312 character, and '$'
    // into 0xA3A4, the yuan sign of the table above.
    switch (c) {
    case ' ': return 0xA1A1;
    case '~': return 0xA1AB;
    case '$': return 0xA1E7;
    // 'A' is 0x41; adding 0x80 gives 0xC1, so the result is 0xA3C1.
    default: return static_cast<WORD>(0xA300 | (c + 0x80));
    }
}

WORD ChinesePunctuationForm(BYTE c, int* singleQuote, int* doubleQuote)
{
    if (c == '\'' || c == '"') {
        int* toggle = c == '\'' ? singleQuote : doubleQuote;
        const WORD* marks = c == '\'' ? kSingleQuotes : kDoubleQuotes;
        WORD form = marks[*toggle ? 1 : 0];
        *toggle = !*toggle;
        return form;
    }
    for (const PunctuationForm& f : kChineseForms)
        if (static_cast<BYTE>(f.ascii) == c) return f.form;
    return 0;
}

int SplitWordCharacters(const char* word, size_t cap, WORD* out, int max)
{
    int n = 0;
    size_t i = 0;
    while (i < cap && word[i] && n < max) {
        const BYTE b = static_cast<BYTE>(word[i]);
        // The system's ANSI code page decides what a lead byte is. Where 0xD6 is one, the bytes D6
        // D0 become the single value 0xD6D0.
        if (IsDBCSLeadByte(b)) {
            if (i + 1 >= cap || word[i + 1] == 0) break;  // a lead byte without its trail byte
            out[n++] = static_cast<WORD>(b << 8 | static_cast<BYTE>(word[i + 1]));
            i += 2;
        } else {
            out[n++] = b;
            ++i;
        }
    }
    return n;
}

void CopyWholeCharacters(char* dst, size_t dstCap, const char* src, size_t srcCap)
{
    // Without room for the terminator nothing is written; this also keeps dstCap - 1 from wrapping
    // round.
    if (!dstCap) return;
    size_t i = 0;
    while (i < srcCap && src[i]) {
        const size_t w = IsDBCSLeadByte(static_cast<BYTE>(src[i])) && i + 1 < srcCap && src[i + 1] ? 2 : 1;
        // One byte stays reserved for the NUL. With dstCap 4 and two double-byte characters the
        // second would need 4 bytes of the 3 usable, so it is left out whole.
        if (i + w > dstCap - 1) break;
        std::memcpy(dst + i, src + i, w);
        i += w;
    }
    dst[i] = 0;
}

void CandidateLabel(int n, char out[4])
{
    std::snprintf(out, 4, "%d:", (n + 1) % 10);
}

int LayoutCandidatePage(char* const* words, int count, int* start, int barWidth,
                        const CandidateMeasure& measure, CandidateSlot* slots)
{
    if (*start < 0 || *start >= count) *start = 0;
    const int limit = barWidth - IMEBAR_CANDIDATES_RIGHT_GAP;
    int x = IMEBAR_CANDIDATES_LEFT, n = 0;
    for (int i = *start; i < count && n < IMEBAR_PAGE_MAX; ++i) {
        CandidateSlot slot{};
        slot.index = i;
        CandidateLabel(n, slot.label);
        // The word and one blank.
        char text[IMEBAR_CANDIDATE_BYTES + 1];
        // A candidate may fill its buffer without a NUL; text is one byte longer, so the blank
        // still fits.
        const size_t len = strnlen(words[i], IMEBAR_CANDIDATE_BYTES);
        std::memcpy(text, words[i], len);
        text[len] = ' ';
        const int labelWidth = measure(slot.label, static_cast<int>(std::strlen(slot.label)));
        const int textWidth = measure(text, static_cast<int>(len + 1));
        // The page's first candidate always has its slot, so that every page shows one at least.
        if (n > 0 && x + labelWidth + textWidth > limit) break;
        // At 7 pixels a byte, "1:" takes 14 and a 4-byte word with its blank 35, so the first slot
        // runs from 197 to 246. Ten such slots end at 687, just within the limit of 688.
        slot.labelLeft = x;
        slot.textLeft = x + labelWidth;
        slot.right = x + labelWidth + textWidth;
        x = slot.right;
        slots[n++] = slot;
    }
    return n;
}

CImeBarState::CImeBarState()
{
    m_szCode[0] = 0;
    for (char*& c : m_pCandidates) c = new char[IMEBAR_CANDIDATE_BYTES]();
    std::memset(m_pageStack, 0, sizeof m_pageStack);
}

CImeBarState::~CImeBarState()
{
    for (char* c : m_pCandidates) delete[] c;
}

void CImeBarState::SetCodeLimits(PFN_GETCODELIMITS limits)
{
    int maxCode = 4, digits = 1;
    if (limits) limits(&maxCode, &digits);
    m_nMaxCode = maxCode;
    m_bDigitsInCode = digits != 0;
}

void CImeBarState::Send(WORD code)
{
    if (onChar) onChar(code);
}

void CImeBarState::SendWord(const char* word, size_t cap)
{
    WORD chars[IMEBAR_CANDIDATE_BYTES];
    const int n = SplitWordCharacters(word, cap, chars, IMEBAR_CANDIDATE_BYTES);
    for (int i = 0; i < n; ++i) Send(chars[i]);
}

void CImeBarState::Changed(bool resize)
{
    if (onChanged) onChanged(resize);
}

// The code is emptied before SetCandidateCount because that calls onChanged, and a listener that
// redraws at once must not find the old code.
void CImeBarState::ClearComposition()
{
    m_szCode[0] = 0;
    m_pCandidates[0][0] = 0;
    SetCandidateCount(0);
}

int CImeBarState::LayoutPage(CandidateSlot* slots)
{
    m_nPageSize = LayoutCandidatePage(m_pCandidates, m_nCount, &m_nPageStart, BarWidth(),
                                      measure ? measure : CandidateMeasure(ByteWidth), slots);
    return m_nPageSize;
}

void CImeBarState::UpdatePageSize()
{
    // The slots are discarded; the call is made for the page size, which '=' needs even if nothing
    // has been painted yet.
    CandidateSlot slots[IMEBAR_PAGE_MAX];
    LayoutPage(slots);
}

void CImeBarState::SetCandidateCount(int n)
{
    if (n < 0) n = 0;
    if (n > IMEBAR_MAX_CANDIDATES) n = IMEBAR_MAX_CANDIDATES;
    // Compared before m_nCount is overwritten. Going from 0 to 5 changes the bar's width, going
    // from 5 to 12 does not.
    const bool resize = (n != 0) != (m_nCount != 0);
    m_nCount = n;
    m_nPageStart = 0;
    m_nPageDepth = 0;
    UpdatePageSize();
    Changed(resize);
}

void CImeBarState::OnCapsLockKey(BOOL capsOn)
{
    // With Caps Lock on no key is fed to the module, so a code left standing would make OnChar
    // swallow ordinary typing.
    m_bCapsLock = capsOn;
    ClearComposition();
}

BOOL CImeBarState::SelectCandidate(BYTE c, int codeLength)
{
    if (m_nCount == 0) return FALSE;
    if (c == '=') {
        if (m_nPageStart + m_nPageSize < m_nCount && m_nPageDepth < IMEBAR_MAX_PAGES) {
            // Pages differ in size, so an earlier start cannot be calculated. After pages of 7 and
            // 9 candidates the start is 16, and '-' pops 7.
            m_pageStack[m_nPageDepth++] = m_nPageStart;
            m_nPageStart += m_nPageSize;
            UpdatePageSize();
            Changed(false);
            return TRUE;
        }
    } else if (c == '-') {
        if (m_nPageDepth > 0) {
            m_nPageStart = m_pageStack[--m_nPageDepth];
            UpdatePageSize();
            Changed(false);
            return TRUE;
        }
    }
    int number = -1;  // 1 to 10 on the page
    if (m_bDigitsInCode) {
        // A digit still belongs to a code below the limit: with limit 4 and code "ab", '1' is left
        // for the module while '!' picks the first candidate.
        if (c >= '0' && c <= '9' && codeLength < m_nMaxCode) return FALSE;
        static const char kShiftedDigits[] = ")!@#$%^&*(";
        // strchr also finds the terminator, so a zero character would otherwise count as the tenth
        // candidate.
        if (c) {
            if (const char* p = std::strchr(kShiftedDigits, c)) number = p == kShiftedDigits ? 10 : static_cast<int>(p - kShiftedDigits);
        }
    }
    if (number < 0) {
        if (c == ' ') number = 1;
        else if (c >= '1' && c <= '9') number = c - '0';
        else if (c == '0') number = 10;
        else return FALSE;
    }
    const int index = m_nPageStart + number - 1;
    if (index >= m_nCount) return FALSE;
    // The word must go out before ClearComposition, which empties the first candidate's buffer.
    SendWord(m_pCandidates[index], IMEBAR_CANDIDATE_BYTES);
    ClearComposition();
    return TRUE;
}

BOOL CImeBarState::ConvertPunctuation(BYTE c)
{
    if (!m_bFullWidth && !m_bPunctuation) return FALSE;
    if (!IsPrintableAscii(c)) return FALSE;
    WORD value = m_bFullWidth ? FullWidthForm(c) : 0;
    if (m_bPunctuation) {
        // The Chinese form wins over the full-width one: with both modes on, '.' becomes 0xA1A3
        // instead of 0xA3AE.
        if (WORD chinese = ChinesePunctuationForm(c, &m_nSingleQuote, &m_nDoubleQuote)) value = chinese;
    }
    if (!value) return FALSE;
    Send(value);
    return TRUE;
}

BOOL CImeBarState::OnChar(BYTE c)
{
    if (SelectCandidate(c, static_cast<int>(std::strlen(m_szCode)))) return TRUE;
    if (!m_bCapsLock && IsCodeKey(c)) {
        if (!m_szCode[0] && (c == 8 || c == 13 || c == 27)) {
            SetCandidateCount(0);
        } else if (m_pfnFeedKey) {
            // The module writes a committed word into the code's copy: it needs the full 129 bytes.
            char buffer[QUILLET_CODE_BUFFER];
            if (m_szCode[0]) {
                CopyWholeCharacters(buffer, sizeof buffer, m_szCode, sizeof m_szCode);
            } else {
                buffer[0] = static_cast<char>(QUILLET_EMPTY_CODE_BYTE);
                buffer[1] = 0;
            }
            // The module gets a copy, since SetCandidateCount needs the old count to tell whether
            // the list appeared or went. On FEEDKEY_PASS both this count and the buffer are
            // dropped.
            int count = m_nCount;
            const int result = m_pfnFeedKey(c, buffer, m_pCandidates, &count);
            if (result == FEEDKEY_COMMIT) {
                SendWord(buffer, sizeof buffer);
                ClearComposition();
                return TRUE;
            }
            if (result != FEEDKEY_PASS) {
                CopyWholeCharacters(m_szCode, sizeof m_szCode, buffer, sizeof buffer);
                SetCandidateCount(count);
                return TRUE;
            }
        }
    }
    // While a code is pending, a key that nothing above took is swallowed, so it does not reach
    // the text in the middle of a composition.
    if (m_szCode[0]) return TRUE;
    return ConvertPunctuation(c);
}
