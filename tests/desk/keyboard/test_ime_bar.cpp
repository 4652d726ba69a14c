// The input-method bar's code and candidate state without a window: key sequences typed through
// the shipped Quillet.dll and its table, the conversions of the three modes, the candidate pages,
// and a stand-in module for what the shipped one never returns (mixed words, full buffers, 65
// candidates, digits in codes).
#include "ImeBarTestUtil.h"
#include "keyboard/ImeBarState.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace {

// Key sequence markers (not keys): flip full width, flip Chinese punctuation, press Caps Lock,
// Caps Lock turned on while the bar did not see it.
#define FW "\x01"
#define CP "\x02"
#define CAPS "\x14"
#define CAPS_ELSEWHERE "\x15"

// The bar as the frame sees it: what it sends, and the keys it passes on (they reach the desk as
// typed characters).
struct Bar {
    CImeBarState state;
    std::string out;
    int resizes = 0, redraws = 0;
    explicit Bar(const CodeModuleBinding* module = nullptr)
    {
        if (module) {
            state.m_pfnFeedKey = module->feedKey;
            state.SetCodeLimits(module->getCodeLimits);
        }
        state.onChar = [this](WORD c) { AppendImeChar(out, c); };
        state.onChanged = [this](bool resize) { ++(resize ? resizes : redraws); };
    }
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            switch (*k) {
            case '\x01': state.SetFullWidth(!state.IsFullWidth()); break;
            case '\x02': state.SetPunctuationMode(!state.IsPunctuationMode()); break;
            case '\x14': state.OnCapsLockKey(!state.IsCapsLock()); break;
            case '\x15': state.SetCapsLock(TRUE); break;
            default:
                if (!state.OnChar(static_cast<BYTE>(*k))) out += *k;
            }
        }
    }
};

ShippedQuillet& Quillet()
{
    static ShippedQuillet q;
    return q;
}

}  // namespace

TEST(ImeBarState, ShippedModuleBinds)
{
    ASSERT_EQ(CodeModuleResult::Bound, Quillet().result);
    Bar bar(&Quillet().binding);
    EXPECT_EQ(4, bar.state.MaxCodeLength());
    EXPECT_FALSE(bar.state.DigitsInCode());
}

TEST(ImeBarState, KeySequencesThroughTheShippedTable)
{
    ASSERT_EQ(CodeModuleResult::Bound, Quillet().result);
    struct Case {
        const char* keys;
        std::u16string out;   // characters the frame receives
        const char* code;     // the composition afterwards
        int count;            // candidates afterwards (-1: not checked)
        int pageStart;        // -1: not checked
    } cases[] = {
        // Single characters and words, by space and by digit.
        {"g ", u"一", "", 0, 0},
        {"g1", u"一", "", 0, 0},
        {"g", u"", "g", 25, 0},
        {"trnt ", u"我", "", 0, 0},
        {"trnt2", u"特性", "", 0, 0},
        {"trnt3", u"", "trnt", 2, 0},          // no third candidate: the digit is swallowed
        {"wq3", u"爷", "", 0, 0},
        {"wqvb2", u"您好", "", 0, 0},
        // Four letters with one match commit by themselves; the next code starts afresh.
        {"ggll", u"一", "", 0, 0},
        {"gglltrnt1", u"一我", "", 0, 0},
        {"yyyyy", u"", "yyyy", 3, 0},          // a fifth letter changes nothing
        {"yyyyy3", u"文言", "", 0, 0},
        // Paging: ten a page, '=' forward, '-' back; the last page keeps '=' and takes no digit
        // past its end.
        {"g=1", u"理", "", 0, 0},
        {"g=0", u"玫", "", 0, 0},
        {"g==1", u"平", "", 0, 0},
        {"g===", u"", "g", 25, 20},
        {"g===5", u"玉", "", 0, 0},
        {"g==6", u"", "g", 25, 20},
        {"g==-1", u"理", "", 0, 0},
        {"g=--1", u"一", "", 0, 0},
        {"g-", u"", "g", 25, 0},
        // Backspace, Enter and Esc edit a code; without one they go on to the desk.
        {"wq\b", u"", "w", -1, 0},
        {"w\b", u"", "", 0, 0},
        {"wq\r", u"", "", 0, 0},
        {"wq\x1b", u"", "", 0, 0},
        {"\b\r\x1b", u"\b\r\x1b", "", 0, 0},
        // While a code is pending other keys are swallowed; '!' is no choice for this module.
        {"g.", u"", "g", 25, 0},
        {"g!", u"", "g", 25, 0},
        {"5=.", u"5=.", "", 0, 0},
        // Chinese punctuation.
        {".,;'\"", u".,;'\"", "", 0, 0},
        {CP "\\;,.!@$^&_():<>?", u"、；，。！·￥…——（）：《》？", "", 0, 0},
        {CP "'''\"\"\"", u"‘’‘“”“", "", 0, 0},
        {CP "#A5", u"#A5", "", 0, 0},
        {CP "g ,", u"一，", "", 0, 0},
        // Full width, alone and with Chinese punctuation (which wins).
        {FW "A~$ 5=#", u"Ａ～＄　５＝＃", "", 0, 0},
        {FW "g ", u"一", "", 0, 0},
        {FW CP "$#.'", u"￥＃。‘", "", 0, 0},
        // Caps Lock: letters pass as English; pressing it drops the composition; a list that is
        // there already still takes space and digits.
        {CAPS "abc", u"abc", "", 0, 0},
        {CAPS "ab" CAPS "g ", u"ab一", "", 0, 0},
        {CAPS FW "a", u"ａ", "", 0, 0},
        {"g" CAPS, u"", "", 0, 0},
        {"g" CAPS_ELSEWHERE " ab", u"一ab", "", 0, 0},
        {"g" CAPS_ELSEWHERE "a", u"", "g", 25, 0},
    };
    for (const Case& c : cases) {
        Bar bar(&Quillet().binding);
        bar.Type(c.keys);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(Utf8(c.out), Utf8(Wide(bar.out)));
        EXPECT_STREQ(c.code, bar.state.Code());
        if (c.count >= 0) {
            EXPECT_EQ(c.count, bar.state.CandidateCount());
        }
        if (c.pageStart >= 0) {
            EXPECT_EQ(c.pageStart, bar.state.PageStart());
        }
    }
}

TEST(ImeBarState, FullWidthFormsAreTheFullWidthRow)
{
    for (int c = 0x20; c <= 0x7E; ++c) {
        std::string bytes;
        AppendImeChar(bytes, FullWidthForm(static_cast<BYTE>(c)));
        const std::u16string w = Wide(bytes);
        ASSERT_EQ(1u, w.size()) << c;
        EXPECT_EQ(c == ' ' ? 0x3000 : 0xFF01 + (c - 0x21), static_cast<int>(w[0])) << c;
    }
    for (int c : {0x00, 0x1F, 0x7F, 0x80, 0xA1, 0xFF}) EXPECT_EQ(0, FullWidthForm(static_cast<BYTE>(c))) << c;
}

// --- A stand-in module: what the shipped one never gives ---

namespace {
std::function<int(unsigned char, char*, char**, int*)> g_feed;
int QUILLET_CALL FakeFeedKey(unsigned char key, char* code, char** candidates, int* count)
{
    return g_feed(key, code, candidates, count);
}
void QUILLET_CALL DigitLimits(int* maxCode, int* digits)
{
    *maxCode = 4;
    *digits = 1;
}
void QUILLET_CALL LetterLimits(int* maxCode, int* digits)
{
    *maxCode = 4;
    *digits = 0;
}

struct FakeBar : Bar {
    explicit FakeBar(std::function<int(unsigned char, char*, char**, int*)> feed)
    {
        g_feed = std::move(feed);
        state.m_pfnFeedKey = FakeFeedKey;
        state.SetCodeLimits(LetterLimits);
    }
};

std::vector<WORD> Split(const char* word, size_t cap)
{
    WORD out[300];
    int n = SplitWordCharacters(word, cap, out, 300);
    return std::vector<WORD>(out, out + n);
}
}  // namespace

TEST(ImeBarState, WordsAreSentOneCharacterAtATime)
{
    struct Case {
        const char* word;
        std::vector<WORD> sent;
    } cases[] = {
        {"\xC4\xE3\xBA\xC3", {0xC4E3, 0xBAC3}},       // 你好
        {"a\xD6\xD0", {'a', 0xD6D0}},                  // a中: never 'a' paired with the lead byte
        {"\xD6\xD0" "a\xCE\xC4", {0xD6D0, 'a', 0xCEC4}},
        {"1\xD6\xD0" "2", {'1', 0xD6D0, '2'}},
        {"\x81\x40", {0x8140}},                        // a trail byte in the ASCII range stays with its lead
        {"a\xD6", {'a'}},                              // a lead byte without its trail byte is dropped
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sent, Split(c.word, 129)) << c.word;

    // Committed by the module and chosen from the list alike.
    FakeBar commit([](unsigned char, char* code, char**, int* count) {
        std::strcpy(code, "x\xD6\xD0y");
        *count = 0;
        return FEEDKEY_COMMIT;
    });
    commit.Type("a");
    EXPECT_EQ(u"x中y", Wide(commit.out));

    FakeBar choose([](unsigned char key, char* code, char** candidates, int* count) {
        std::strcpy(code, "a");
        std::strcpy(candidates[0], "Q\xD6\xD0");
        *count = 1;
        return FEEDKEY_COMPOSING;
    });
    choose.Type("a ");
    EXPECT_EQ(u"Q中", Wide(choose.out));
    EXPECT_STREQ("", choose.state.Code());
}

TEST(ImeBarState, FullBuffersFromTheModuleStayInTheirBuffers)
{
    // The module hands back a code of 128 letters (all 129 bytes of its buffer) and a candidate
    // of 129 bytes without a NUL.
    char* const* seen = nullptr;
    std::string codeIn;
    FakeBar bar([&](unsigned char key, char* code, char** candidates, int* count) {
        seen = candidates;
        codeIn = code;
        if (key == 'a') {
            std::memset(code, 'a', 128);
            code[128] = 0;
            std::memset(candidates[0], 'x', 129);
            std::strcpy(candidates[1], "\xD6\xD0");
            *count = 2;
        }
        return FEEDKEY_COMPOSING;
    });
    char* before[IMEBAR_MAX_CANDIDATES];
    std::memcpy(before, bar.state.Candidates(), sizeof before);
    bar.Type("a");
    EXPECT_EQ(std::string(127, 'a'), bar.state.Code());
    bar.Type("b");
    EXPECT_EQ(std::string(127, 'a'), codeIn);
    ASSERT_EQ(bar.state.Candidates(), seen);
    EXPECT_EQ(0, std::memcmp(before, bar.state.Candidates(), sizeof before));  // no pointer overwritten

    // The long candidate is sent byte for byte, never beyond its buffer.
    bar.Type(" ");
    EXPECT_EQ(std::string(129, 'x'), bar.out);

    // A code cut at the buffer's end keeps whole characters.
    char code[8];
    CopyWholeCharacters(code, sizeof code, "ab\xD6\xD0\xCE\xC4\xBA\xC3", 10);
    EXPECT_STREQ("ab\xD6\xD0\xCE\xC4", code);
    CopyWholeCharacters(code, sizeof code, "abcdefghij", 10);
    EXPECT_STREQ("abcdefg", code);
}

TEST(ImeBarState, CandidateCountAndResizes)
{
    int give = 0;
    FakeBar bar([&](unsigned char key, char* code, char** candidates, int* count) {
        if (key == 8) {
            code[0] = 0;
            *count = 0;
            return FEEDKEY_COMPOSING;
        }
        std::strcpy(code, "a");
        for (int i = 0; i < give && i < 64; ++i) std::strcpy(candidates[i], "\xD6\xD0");
        *count = give;
        return FEEDKEY_COMPOSING;
    });
    give = 65;
    bar.Type("a");
    EXPECT_EQ(64, bar.state.CandidateCount());      // a 65th is never shown
    EXPECT_EQ(1, bar.resizes);
    give = 3;
    bar.Type("a");
    EXPECT_EQ(3, bar.state.CandidateCount());
    EXPECT_EQ(1, bar.resizes);                      // still a list: redrawn, not resized
    bar.Type("\b");
    EXPECT_EQ(0, bar.state.CandidateCount());
    EXPECT_EQ(2, bar.resizes);
    EXPECT_EQ(IMEBAR_NARROW_WIDTH, bar.state.BarWidth());

    // Sixty-four candidates make seven pages of ten and one of four.
    give = 64;
    bar.Type("a=======");
    EXPECT_EQ(60, bar.state.PageStart());
    EXPECT_EQ(4, bar.state.PageSize());
    bar.Type("=4");
    EXPECT_EQ(u"中", Wide(bar.out));
}

TEST(ImeBarState, DigitsInCodesGoToTheModule)
{
    std::string keys;
    FakeBar bar([&](unsigned char key, char* code, char** candidates, int* count) {
        keys += static_cast<char>(key);
        if (key >= '0' && key <= '9') return FEEDKEY_PASS;
        if (static_cast<unsigned char>(code[0]) >= 0x80) code[0] = 0;
        const size_t n = std::strlen(code);
        code[n] = static_cast<char>(key);
        code[n + 1] = 0;
        for (int i = 0; i < 12; ++i) std::sprintf(candidates[i], "%c%d", 'A' + i, i);
        *count = 12;
        return FEEDKEY_COMPOSING;
    });
    bar.state.SetCodeLimits(nullptr);
    EXPECT_EQ(4, bar.state.MaxCodeLength());        // no limits entry: 4 letters, digits allowed
    EXPECT_TRUE(bar.state.DigitsInCode());
    bar.Type("ab1");                                 // shorter than 4: the digit is the module's
    EXPECT_EQ("ab1", keys);
    EXPECT_EQ("", bar.out);
    bar.Type(")");                                   // shifted digits choose: ')' is the tenth
    EXPECT_EQ("J9", bar.out);
    bar.out.clear();
    bar.Type("abcd2");                               // a full code: digits choose
    EXPECT_EQ("B1", bar.out);

    bar.state.SetCodeLimits(DigitLimits);
    EXPECT_TRUE(bar.state.DigitsInCode());
    bar.state.SetCodeLimits(LetterLimits);
    EXPECT_FALSE(bar.state.DigitsInCode());
    bar.out.clear();
    bar.Type("a!3");                                 // without digits in codes '!' is no choice
    EXPECT_EQ("C2", bar.out);
}

TEST(ImeBarState, CandidatePages)
{
    // Widths: 7 pixels a byte, as SimSun's 10.5 points draw them.
    auto byteWidth = [](const char*, int len) { return 7 * len; };
    std::vector<std::string> words;
    std::vector<char*> ptrs;
    auto list = [&](std::initializer_list<int> lengths) {
        words.clear();
        for (int n : lengths) words.push_back(std::string(n, 'w'));
        ptrs.clear();
        for (auto& w : words) ptrs.push_back(&w[0]);
    };
    struct Case {
        std::initializer_list<int> lengths;  // bytes of each candidate
        int start;
        int shown, startUsed;
    } cases[] = {
        {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0, 10, 0},   // eleven: ten on the first page
        {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 10, 1, 0 + 10},
        {{40, 40, 40}, 0, 1, 0},                           // 14 + 287 pixels each: one fits the 491 of the box
        {{30, 30, 30}, 0, 2, 0},
        {{128, 2}, 0, 1, 0},                               // wider than the box: still shown first
        {{2, 128}, 0, 1, 0},
        {{2, 128}, 1, 1, 1},                               // every page shows one at least
        {{2, 2}, 2, 2, 0},                                 // a start past the list goes back to 0
    };
    for (const Case& c : cases) {
        list(c.lengths);
        CandidateSlot slots[IMEBAR_PAGE_MAX];
        int start = c.start;
        int n = LayoutCandidatePage(ptrs.data(), static_cast<int>(ptrs.size()), &start, IMEBAR_WIDE_WIDTH, byteWidth, slots);
        EXPECT_EQ(c.shown, n) << c.lengths.size() << " from " << c.start;
        EXPECT_EQ(c.startUsed, start);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(start + i, slots[i].index);
            if (i > 0) {
                EXPECT_LE(slots[i].right, IMEBAR_WIDE_WIDTH - 3);
            }
        }
        if (n) {
            EXPECT_EQ(IMEBAR_CANDIDATES_LEFT, slots[0].labelLeft);
        }
    }
    CandidateSlot slots[IMEBAR_PAGE_MAX];
    list({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    int start = 0;
    ASSERT_EQ(10, LayoutCandidatePage(ptrs.data(), 10, &start, IMEBAR_WIDE_WIDTH, byteWidth, slots));
    EXPECT_STREQ("1:", slots[0].label);
    EXPECT_STREQ("9:", slots[8].label);
    EXPECT_STREQ("0:", slots[9].label);
    EXPECT_EQ(slots[0].right, slots[1].labelLeft);
    EXPECT_EQ(IMEBAR_CANDIDATES_LEFT + 14 + 14, slots[0].right);   // "1:" and "w "

    // Through the state: '=' starts right after the last candidate shown, '-' goes back.
    FakeBar bar([&](unsigned char, char* code, char** candidates, int* count) {
        std::strcpy(code, "a");
        for (int i = 0; i < 5; ++i) std::memset(candidates[i], 'w', 30), candidates[i][30] = 0;
        *count = 5;
        return FEEDKEY_COMPOSING;
    });
    bar.state.measure = byteWidth;
    bar.Type("a");
    EXPECT_EQ(2, bar.state.PageSize());
    bar.Type("=");
    EXPECT_EQ(2, bar.state.PageStart());
    bar.Type("=");
    EXPECT_EQ(4, bar.state.PageStart());
    EXPECT_EQ(1, bar.state.PageSize());
    EXPECT_EQ(2, bar.state.PageDepth());
    bar.Type("=-");                                  // '=' on the last page is not taken; '-' is
    EXPECT_EQ(2, bar.state.PageStart());
    bar.Type("2");
    EXPECT_EQ(std::string(30, 'w'), bar.out);        // the page's second: the fourth of the list
}
