// Quillet's core under the system code page: table rules, the code buffer, the
// word look-up, the edge cases and the faults built the sound way.
#include "QuilletTestUtil.h"
#include "Quillet.h"
#include "WinCodePage.h"
#include "core/Module.h"
#include "reference/ReferenceSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillet;
using namespace quillet_test;

namespace {

// A Module with its table already loaded from memory, and shortcuts that type keys or ask for a
// word's codes. Words go in as UTF-16 and are converted to the ANSI code page, the form in which
// the module takes and returns them.
struct Core {
    Module module{WindowsAnsiCodePage()};
    explicit Core(const std::u16string& text) {
        std::vector<unsigned char> b = Load(Ansi(text));
        EXPECT_TRUE(module.LoadBytes(b.data(), b.size()));
    }
    // Takes the bytes as they are, so a fixture may be in another encoding, such as UTF-16.
    explicit Core(const std::vector<unsigned char>& bytes) { EXPECT_TRUE(module.LoadBytes(bytes.data(), bytes.size())); }
    static std::vector<unsigned char> Load(const std::string& s) { return Bytes(s); }

    // Types the keys from an empty composition; the last result.
    int Type(Composition& c, const char* keys) {
        // Only the result of the last key is returned, so a commit on an earlier key goes unseen.
        // Without keys the result is FEEDKEY_COMPOSING.
        int r = FEEDKEY_COMPOSING;
        for (const char* k = keys; *k; ++k) r = module.FeedKey(static_cast<unsigned char>(*k), c.code, c.candidates, &c.count);
        return r;
    }
    // Suits codes that stay composing. When the last key commits, the count is 0 and the list
    // comes back empty, although a word was found.
    std::vector<std::string> Candidates(const char* code) {
        Composition c;
        Type(c, code);
        return c.List();
    }
    std::string Codes(const std::u16string& word, int* result = nullptr) {
        char codes[33];
        // The marker would show up in the answer if the call reported success without writing to
        // the buffer.
        std::strcpy(codes, "unchanged");
        int r = module.GetWordCode(Ansi(word).c_str(), codes);
        if (result) *result = r;
        return r ? std::string(codes) : std::string("<none>");
    }
};

Core FixtureCore(const char* name) { return Core(ReadAll(FixturePath(name))); }

// Expected words in the ANSI code page, ready to be compared with the candidate buffers.
std::vector<std::string> A(std::initializer_list<std::u16string> words) {
    std::vector<std::string> v;
    for (const auto& w : words) v.push_back(Ansi(w));
    return v;
}

}  // namespace

// The expected words and the fixtures are converted through the system code page, so the other
// tests mean something only under 936.
TEST(QuilletCore, CodePageIsChinese) { EXPECT_EQ(GetACP(), 936u); }

// --- The edge cases ---

TEST(QuilletCore, DigitPassesAndChangesNothing) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    std::strcpy(c.code, "ab");
    // An arbitrary count that must survive: a key that is passed on may touch neither the code nor
    // the count.
    c.count = 7;
    EXPECT_EQ(core.module.FeedKey('5', c.code, c.candidates, &c.count), FEEDKEY_PASS);
    EXPECT_STREQ(c.code, "ab");
    EXPECT_EQ(c.count, 7);
    EXPECT_EQ(core.module.FeedKey(' ', c.code, c.candidates, &c.count), FEEDKEY_PASS);
    EXPECT_EQ(c.count, 7);
}

// When the fourth letter leaves exactly one match, the word replaces the code in the caller's
// buffer and the count goes to 0. Three letters do not commit.
TEST(QuilletCore, FourLettersOneMatchCommits) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    EXPECT_EQ(core.Type(c, "trn"), FEEDKEY_COMPOSING);
    EXPECT_EQ(core.module.FeedKey('t', c.code, c.candidates, &c.count), FEEDKEY_COMMIT);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(std::string(c.code), Ansi(u"我"));
}

// Two words share the code abcd, so the choice stays with the user and the code remains in the
// buffer.
TEST(QuilletCore, FourLettersTwoMatchesStayComposing) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    EXPECT_EQ(core.Type(c, "abcd"), FEEDKEY_COMPOSING);
    EXPECT_STREQ(c.code, "abcd");
    EXPECT_EQ(c.List(), A({u"甲", u"乙"}));
}

TEST(QuilletCore, FifthLetterIgnored) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    core.Type(c, "abcd");
    EXPECT_EQ(core.module.FeedKey('e', c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
    EXPECT_STREQ(c.code, "abcd");
    EXPECT_EQ(c.count, 2);  // the search still ran
}

TEST(QuilletCore, BackspaceOnOneLetterEmptiesWithoutSearch) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    core.Type(c, "a");
    ASSERT_GT(c.count, 0);
    // A marker in the first candidate buffer: a search that stored a word would overwrite it.
    std::strcpy(c.storage[0], "kept");
    EXPECT_EQ(core.module.FeedKey(8, c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
    EXPECT_STREQ(c.code, "");
    EXPECT_EQ(c.count, 0);
    EXPECT_STREQ(c.storage[0], "kept");
}

TEST(QuilletCore, BackspaceSearchesTheShorterCode) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    core.Type(c, "abc");
    EXPECT_EQ(core.module.FeedKey(8, c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
    EXPECT_STREQ(c.code, "ab");
    EXPECT_EQ(c.List(), A({u"丁", u"戊"}));  // both have ab; no three-letter code begins with ab
}

TEST(QuilletCore, EnterAndEscClear) {
    Core core = FixtureCore("basic.ct");
    for (unsigned char key : {13, 27}) {
        Composition c;
        core.Type(c, "ab");
        EXPECT_EQ(core.module.FeedKey(key, c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
        EXPECT_STREQ(c.code, "");
        EXPECT_EQ(c.count, 0);
    }
}

// A word in plain ASCII needs no codes and succeeds with an empty string, even before a table is
// loaded. A Chinese word without a table gives 0.
TEST(QuilletCore, AsciiWordGivesEmptyCodes) {
    Core core = FixtureCore("basic.ct");
    int r = 0;
    EXPECT_EQ(core.Codes(u"abc", &r), "");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(core.Codes(u"", &r), "");
    EXPECT_EQ(r, 1);
    Module none(WindowsAnsiCodePage());  // even without a table
    char codes[33] = "x";
    EXPECT_EQ(none.GetWordCode("a", codes), 1);
    EXPECT_STREQ(codes, "");
    EXPECT_EQ(none.GetWordCode(Ansi(u"中").c_str(), codes), 0);
}

TEST(QuilletCore, SeventeenCharactersComparedByFirstSixteen) {
    Core core = FixtureCore("basic.ct");
    // Sixteen characters, the length up to which words are compared. Whatever follows the
    // sixteenth makes no difference, so both 17-character words find the same record.
    const std::u16string r16 = u"一二三四五六七八九十百千万亿兆京";
    EXPECT_EQ(core.Codes(r16 + u"京"), "mnop qrs");  // not the 17-character record before it
    EXPECT_EQ(core.Codes(r16 + u"国"), "mnop qrs");
    EXPECT_EQ(core.Codes(r16), "mnop qrs");
    // A shorter word is not taken as the beginning of a longer one.
    EXPECT_EQ(core.Codes(r16.substr(0, 15)), "<none>");
}

TEST(QuilletCore, WordListedTwiceOfferedOnce) {
    Core core = FixtureCore("basic.ct");
    std::vector<std::string> a = core.Candidates("a");
    EXPECT_EQ(std::count(a.begin(), a.end(), Ansi(u"丁")), 1);
    EXPECT_EQ(a, A({u"丁", u"戊"}));  // aa, then ab (丁 again, then 戊)
}

TEST(QuilletCore, TableCutAt512000Bytes) {
    // 600000 bytes: full records up to byte 512000, a record cut by it, then more.
    std::string line = Ansi(u"林") + "ssss\n";
    std::string text;
    while (text.size() + line.size() <= 512000 - 3) text += line;
    // A line is 2 + 4 + 1 = 7 bytes, so 73142 lines fill 511994 bytes and three line feeds lead up
    // to 511997, where the next record starts.
    text += std::string(512000 - 3 - text.size(), '\n');
    text += Ansi(u"森") + "sss";  // bytes 511997..512003: cut at 512000 inside its code
    text += "s\n" + Ansi(u"木") + "ssssx\n";
    text += std::string(600000 - text.size(), '\n');
    ASSERT_EQ(text.size(), 600000u);
    Core core(Bytes(text));
    EXPECT_EQ(core.Codes(u"林"), "ssss");
    // The cut leaves only the word and one s of this record. With no line feed after them they do
    // not count as a record, instead of giving a shortened code.
    EXPECT_EQ(core.Codes(u"森"), "<none>");
    EXPECT_EQ(core.Codes(u"木"), "<none>");
    const int records = static_cast<int>((512000 - 3) / line.size());
    // The flat list counts UTF-16 units, not file bytes: 1 for the word, 4 for the code and 1 for
    // the TAB make 6 per record, 73142 * 6 = 438852 in all. Repeated records stay in the list;
    // repeats are dropped only when candidates are offered.
    EXPECT_EQ(core.module.table()->flatLength(), records * 6);  // 林ssss + TAB each
}

// A record counts only once its line feed has been read, so an unfinished last line gives neither
// codes nor candidates.
TEST(QuilletCore, LastLineWithoutLineFeedIgnored) {
    Core core = FixtureCore("basic.ct");
    EXPECT_EQ(core.Codes(u"庚"), "<none>");
    EXPECT_TRUE(core.Candidates("uvw").empty());
}

// --- Record rules ---

TEST(QuilletCore, RecordRules) {
    Core core = FixtureCore("basic.ct");
    EXPECT_EQ(core.Codes(u"庄"), " fg");         // TAB as a blank, CR dropped, junk before ignored
    EXPECT_EQ(core.Codes(u"中国"), "khlg");
    EXPECT_EQ(core.Codes(u"中"), "k kh khk");
    EXPECT_EQ(core.Codes(u"无码"), "");           // a record without codes
    // The character occurs within 中国, but a word must match a record as a whole.
    EXPECT_EQ(core.Codes(u"国"), "<none>");
    EXPECT_EQ(core.Candidates("kh"), A({u"中"}));  // kh, then khk (中 again); khlg is too long
}

TEST(QuilletCore, CandidateOrderExactThenLetters) {
    // Exact matches for b come first in file order, 甲 and 己. Then one letter is added: ba gives 丙,
    // bb gives 戊, and bc gives 甲 again, which is already listed. The letter z is not tried.
    Core core(u"乙ab\n甲b\n丙ba\n丁bz\n戊bb\n甲bc\n己b\n");
    EXPECT_EQ(core.Candidates("b"), A({u"甲", u"己", u"丙", u"戊"}));  // not bz, 甲 once
}

TEST(QuilletCore, AtMostSixtyFourCandidates) {
    std::u16string text;
    // Spreads 100 words over the codes qa to qy, four to each. The words under qa are numbers 0,
    // 25, 50 and 75, so the second candidate is number 25, and the 64 places are used up after 16
    // letters.
    for (int i = 0; i < 100; ++i) text += std::u16string(1, static_cast<char16_t>(0x4E00 + 0x200 + i)) + u"q" +
                                          static_cast<char16_t>(u'a' + i % 25) + u"\n";
    Core core(text);
    Composition c;
    core.Type(c, "q");
    EXPECT_EQ(c.count, 64);
    EXPECT_EQ(std::string(c.storage[0]), Ansi(std::u16string(1, 0x4E00 + 0x200)));       // qa, in file order
    EXPECT_EQ(std::string(c.storage[1]), Ansi(std::u16string(1, 0x4E00 + 0x200 + 25)));  // qa again
}

TEST(QuilletCore, LongWordCutToWholeCharacters) {
    // The word is 70 * 2 = 140 bytes, but the caller's buffer holds 128 and a NUL. The cut falls
    // after 64 whole characters, never between the two bytes of one.
    std::u16string word(70, u'超');
    Core core(word + u"abcd\n");
    Composition c;
    EXPECT_EQ(core.Type(c, "abcd"), FEEDKEY_COMMIT);
    EXPECT_EQ(std::string(c.code), Ansi(std::u16string(64, u'超')));
}

TEST(QuilletCore, WordCodesAtMost32Bytes) {
    // The codes with their blanks are 39 bytes long. Six codes and six blanks make 30, and two
    // letters of the seventh fill up the 32, so the cut may fall inside a code; the NUL takes the
    // last byte of the 33.
    Core core(u"长abcd efgh ijkl mnop qrst uvwx yabc defg\n");
    EXPECT_EQ(core.Codes(u"长"), "abcd efgh ijkl mnop qrst uvwx ya");
}

TEST(QuilletCore, GetCodeLimits) {
    // Both start with values other than the expected ones, so the checks show that the call wrote
    // them.
    int max = 0, digits = 1;
    GetCodeLimits(&max, &digits);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(digits, 0);
}

TEST(QuilletCore, NullArguments) {
    Core core = FixtureCore("basic.ct");
    char codes[33];
    // A null pointer gives 0 even where the word alone would succeed, as "a" does with a real
    // buffer.
    EXPECT_EQ(core.module.GetWordCode(nullptr, codes), 0);
    EXPECT_EQ(core.module.GetWordCode("a", nullptr), 0);
}

TEST(QuilletCore, MissingFile) {
    Module m(WindowsAnsiCodePage());
    EXPECT_EQ(m.LoadFile((std::string(KL_BUILD_DIR) + "\\no-such-table.ct").c_str()), LoadStatus::Missing);
    EXPECT_EQ(m.table(), nullptr);
    // Typing without a table still works on the code buffer; the search just finds nothing.
    Composition c;
    EXPECT_EQ(m.FeedKey('a', c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
    EXPECT_EQ(c.count, 0);
}

// --- Faults built the sound way ---

TEST(QuilletCore, LetterIndexHidesNoRecord) {
    Core core = FixtureCore("basic.ct");
    EXPECT_EQ(core.Candidates("ca"), A({u"戊"}));
    EXPECT_EQ(core.Candidates("c"), A({u"戊", u"己"}));  // ca, cd
    const CodeTable& t = *core.module.table();
    // Also guards the subscript below, which a negative index would take outside the list.
    ASSERT_GE(t.letterIndex('c'), 0);
    // The index must point at the first record that has a code beginning with c. Pointing at a
    // later one would hide 戊 from a search that starts there.
    EXPECT_EQ(t.flatList()[t.letterIndex('c')], u'戊');  // the record, not the later 己
}

TEST(QuilletCore, Utf16TableEndsAtItsEnd) {
    Core core = FixtureCore("utf16.ct");
    EXPECT_EQ(core.Codes(u"中国"), "khlg");
    EXPECT_EQ(core.Codes(u"中"), "k kh");
    EXPECT_EQ(core.Candidates("khl"), A({u"中国"}));
}

TEST(QuilletCore, AsciiTableHasNoRecords) {
    Core core = FixtureCore("ascii.ct");
    // A table without records is still a loaded one, unlike the null table after a missing file.
    EXPECT_TRUE(core.module.table()->loaded());
    EXPECT_EQ(core.module.table()->flatLength(), 0);
    EXPECT_TRUE(core.Candidates("a").empty());
    EXPECT_EQ(core.Codes(u"中"), "<none>");
    Core empty = FixtureCore("empty.ct");
    EXPECT_EQ(empty.Codes(u"中"), "<none>");
}

TEST(QuilletCore, FirstByteOutsideLettersFindsNothing) {
    Core core = FixtureCore("basic.ct");
    // 0x60 and 0x7B are the neighbours of 'a' and 'z', so an off-by-one in the letter range would
    // show. The values above 0x7F would index wrongly if they were taken as negative numbers.
    for (int key : {0x41, 0x7B, 0x60, 0x21, 0x7F, 0x90, 0xFF}) {
        Composition c;
        EXPECT_EQ(core.module.FeedKey(static_cast<unsigned char>(key), c.code, c.candidates, &c.count), FEEDKEY_COMPOSING);
        // The cast is needed because char may be signed: 0xFF would then compare as -1.
        EXPECT_EQ(static_cast<unsigned char>(c.code[0]), key);
        EXPECT_EQ(c.code[1], 0);
        EXPECT_EQ(c.count, 0);
    }
}

TEST(QuilletCore, AppendingToEmptyCodeLeavesOneLetter) {
    Core core = FixtureCore("basic.ct");
    Composition c;
    std::memset(c.code, 'q', sizeof c.code - 1);  // garbage after the empty mark, no NUL soon
    c.code[0] = static_cast<char>(0x80);
    // Ends the filler in the last byte, so that a string function running through it stops within
    // the buffer.
    c.code[128] = 0;
    core.module.FeedKey('a', c.code, c.candidates, &c.count);
    EXPECT_STREQ(c.code, "a");
    // A committed word left in the buffer counts as empty too.
    std::strcpy(c.code, Ansi(u"我").c_str());
    // The new letter replaces the whole word instead of being added behind its two bytes.
    core.module.FeedKey('t', c.code, c.candidates, &c.count);
    EXPECT_STREQ(c.code, "t");
}

// The reference scan agrees on the fixture (the full comparison is the equivalence test).
TEST(QuilletCore, ReferenceAgreesOnBasic) {
    Core core = FixtureCore("basic.ct");
    // Both searchers read the table that `core` owns, so a difference can come only from the
    // search and not from loading.
    ReferenceContext rc{core.module.table(), &WindowsAnsiCodePage()};
    Searcher ref = ReferenceSearcher(rc), fast = FastSearcher(*core.module.table());
    for (const char* code : {"a", "ab", "abc", "abcd", "c", "ca", "k", "kh", "t", "trnt", "x", "m", "q"}) {
        Composition f, r;
        std::strcpy(f.code, code);
        std::strcpy(r.code, code);
        // The searcher is called directly, past FeedKey, so a full code such as trnt lists its
        // word instead of committing it. The count must be stored because List() reads only that
        // many buffers.
        f.count = fast.candidates(fast.context, code, f.candidates);
        r.count = ref.candidates(ref.context, code, r.candidates);
        EXPECT_EQ(f.List(), r.List()) << code;
    }
}
