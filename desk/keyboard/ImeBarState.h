// The input-method bar's code and candidate state, apart from its window: the code letters fed
// keystroke by keystroke to the code module, the candidate list and its pages, the choice by space
// or digit, and the conversions of the full-width and Chinese-punctuation modes. What it commits
// leaves through onChar, one call per character; onChanged asks the window to redraw. Tests drive
// it with the real module and no window.
#pragma once
#include "../../codetips/Quillet.h"
#include <windows.h>
#include <functional>

enum {
    IMEBAR_CODE_BYTES = 128,                           // the code buffer
    IMEBAR_MAX_CANDIDATES = QUILLET_MAX_CANDIDATES,    // 64
    IMEBAR_CANDIDATE_BYTES = QUILLET_CANDIDATE_BUFFER, // 129 each
    IMEBAR_MAX_PAGES = 64,                             // depth of the page stack
    IMEBAR_PAGE_MAX = 10,                              // candidates on one page, labelled 1..9, 0
};

// The bar's geometry: height 26, width 191 without candidates and 691 with them.
enum { IMEBAR_HEIGHT = 26, IMEBAR_NARROW_WIDTH = 191, IMEBAR_WIDE_WIDTH = 691 };
// Candidates are drawn from this x on; one that would pass the bar's width - 3 starts no page slot.
enum { IMEBAR_CANDIDATES_LEFT = 197, IMEBAR_CANDIDATES_RIGHT_GAP = 3 };

// The full-width form of a printable ASCII character (lead byte << 8 | trail byte), else 0.
WORD FullWidthForm(BYTE c);
// The Chinese form of a punctuation character, else 0. The quotation marks alternate between the
// opening and the closing mark: *singleQuote and *doubleQuote hold 0 while the next one opens and
// are flipped each time one is given.
WORD ChinesePunctuationForm(BYTE c, int* singleQuote, int* doubleQuote);

// The characters of an ANSI word of at most cap bytes, each as the bar sends it: a double-byte
// character as lead byte << 8 | trail byte, a single byte as itself. A lead byte without its trail
// byte at the end is dropped. Returns the number written to out (at most max).
int SplitWordCharacters(const char* word, size_t cap, WORD* out, int max);

// Copies a NUL-terminated string of at most srcCap bytes into dst of dstCap bytes, cut to whole
// characters, always terminated.
void CopyWholeCharacters(char* dst, size_t dstCap, const char* src, size_t srcCap);

// The width in pixels of text drawn in the candidate font.
using CandidateMeasure = std::function<int(const char* text, int len)>;

// One candidate drawn on the shown page: its index in the list, its label ("1:" .. "9:", "0:")
// and where label and word start and the slot ends.
struct CandidateSlot {
    int index;
    char label[4];
    int labelLeft, textLeft, right;
};

// The label of the n-th candidate of a page (0-based).
void CandidateLabel(int n, char out[4]);
// Lays the page out from the page start (reset to 0 when not below the count): each candidate is
// its label, its word and one blank; at most ten, and a candidate other than the page's first that
// would pass barWidth - 3 ends the page. Returns the number of slots; *start gets the start used.
int LayoutCandidatePage(char* const* words, int count, int* start, int barWidth,
                        const CandidateMeasure& measure, CandidateSlot* slots);

class CImeBarState {
public:
    CImeBarState();
    ~CImeBarState();
    CImeBarState(const CImeBarState&) = delete;
    CImeBarState& operator=(const CImeBarState&) = delete;

    // One committed or converted character, for WM_IMEBAR_CHAR (lead byte << 8 | trail byte).
    std::function<void(WORD code)> onChar;
    // The bar must be redrawn; resize: the candidate list appeared or went.
    std::function<void(bool resize)> onChanged;
    // How wide candidate texts are drawn; without it every byte is 7 pixels wide.
    CandidateMeasure measure;

    PFN_FEEDKEY m_pfnFeedKey = nullptr;
    // With the module's entry it fills the limits; without it they are 4 and digits allowed.
    void SetCodeLimits(PFN_GETCODELIMITS limits);

    // Caps Lock was pressed (capsOn: the toggle state now): the composition is dropped.
    void OnCapsLockKey(BOOL capsOn);
    // A WM_CHAR character; TRUE when the bar takes it.
    BOOL OnChar(BYTE c);
    BOOL SelectCandidate(BYTE c, int codeLength);
    BOOL ConvertPunctuation(BYTE c);
    void SetCandidateCount(int n);

    void SetCapsLock(BOOL on) { m_bCapsLock = on; }
    void SetFullWidth(BOOL on) { m_bFullWidth = on; }
    void SetPunctuationMode(BOOL on) { m_bPunctuation = on; }
    BOOL IsCapsLock() const { return m_bCapsLock; }
    BOOL IsFullWidth() const { return m_bFullWidth; }
    BOOL IsPunctuationMode() const { return m_bPunctuation; }

    const char* Code() const { return m_szCode; }
    int CandidateCount() const { return m_nCount; }
    const char* Candidate(int i) const { return m_pCandidates[i]; }
    char* const* Candidates() const { return m_pCandidates; }
    int PageStart() const { return m_nPageStart; }
    int PageSize() const { return m_nPageSize; }
    int PageDepth() const { return m_nPageDepth; }
    int MaxCodeLength() const { return m_nMaxCode; }
    BOOL DigitsInCode() const { return m_bDigitsInCode; }
    int BarWidth() const { return m_nCount ? IMEBAR_WIDE_WIDTH : IMEBAR_NARROW_WIDTH; }
    // The slots of the shown page, as the window draws them; the page size follows.
    int LayoutPage(CandidateSlot* slots);

private:
    void Send(WORD code);
    void SendWord(const char* word, size_t cap);
    void ClearComposition();
    void Changed(bool resize);
    void UpdatePageSize();

    BOOL m_bCapsLock = FALSE;
    BOOL m_bFullWidth = FALSE, m_bPunctuation = FALSE;
    int m_nSingleQuote = 0, m_nDoubleQuote = 0;
    char m_szCode[IMEBAR_CODE_BYTES];
    char* m_pCandidates[IMEBAR_MAX_CANDIDATES];
    int m_pageStack[IMEBAR_MAX_PAGES];
    int m_nCount = 0, m_nPageStart = 0, m_nPageSize = 0, m_nPageDepth = 0;
    int m_nMaxCode = 4;
    BOOL m_bDigitsInCode = TRUE;
};
