// The fast search against the plain linear scan (the reference): every 1 to 4 letter prefix
// of the shipped table, every code up to 4 characters over the edge table's alphabet, random
// keystroke runs, and GetWordCode on every word.
#include "QuilletTestUtil.h"
#include "Quillet.h"
#include "WinCodePage.h"
#include "core/Module.h"
#include "reference/ReferenceSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <set>
#include <thread>

using namespace quillet;
using namespace quillet_test;

namespace {

using List = std::vector<std::string>;

List Search(const Searcher& s, const std::string& code) {
    Composition c;
    c.count = s.candidates(s.context, code.c_str(), c.candidates);
    return c.List();
}

struct Words {
    std::vector<std::u16string> words;  // each record's word, and the whole record's characters
    std::set<std::string> prefixes;     // 1 to 4 letter prefixes of its codes
};

Words Scan(const CodeTable& t) {
    Words w;
    const char16_t* list = t.flatList();
    for (int p = 1; p <= t.flatLength();) {
        int s = p;
        while (list[p] >= 128) ++p;
        w.words.emplace_back(list + s, list + p);
        while (list[p] != u'\t') {
            if (!IsCodeChar(list[p])) { ++p; continue; }
            std::string code;
            while (IsCodeChar(list[p])) code += static_cast<char>(list[p++]);
            for (size_t k = 1; k <= code.size() && k <= 4; ++k) w.prefixes.insert(code.substr(0, k));
        }
        ++p;
    }
    return w;
}

// Fast results one by one (its duplicate stamps are per table), the reference on all cores.
void CompareCandidates(const CodeTable& t, const std::vector<std::string>& codes) {
    Searcher fast = FastSearcher(t);
    std::vector<List> expected(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) expected[i] = Search(fast, codes[i]);
    ReferenceContext rc{&t, &WindowsAnsiCodePage()};
    Searcher ref = ReferenceSearcher(rc);
    std::atomic<size_t> next{0}, mismatches{0};
    std::vector<std::string> firstBad(1);
    std::atomic<bool> reported{false};
    auto worker = [&] {
        for (size_t i; (i = next++) < codes.size();) {
            if (Search(ref, codes[i]) != expected[i]) {
                ++mismatches;
                if (!reported.exchange(true)) firstBad[0] = codes[i];
            }
        }
    };
    unsigned n = std::max(1u, std::thread::hardware_concurrency());  // the test runs alone
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0u) << "first differing code: " << firstBad[0];
}

void CompareWordCodes(const CodeTable& t, const std::vector<std::u16string>& words) {
    ReferenceContext rc{&t, &WindowsAnsiCodePage()};
    Searcher fast = FastSearcher(t), ref = ReferenceSearcher(rc);
    size_t mismatches = 0;
    for (const std::u16string& word : words) {
        // The word, each of its prefixes, and the word with one more character.
        for (size_t len = 1; len <= word.size() + 1 && len <= 17; ++len) {
            std::u16string w = len <= word.size() ? word.substr(0, len) : word + u"国";
            std::string ansi = Ansi(w);
            char a[33] = "", b[33] = "";
            int ra = GetWordCode(&t, WindowsAnsiCodePage(), fast, ansi.c_str(), a);
            int rb = GetWordCode(&t, WindowsAnsiCodePage(), ref, ansi.c_str(), b);
            if (ra != rb || std::strcmp(a, b) != 0) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// Random keystrokes through FeedKey's state machine, the two searches side by side.
void CompareKeyRuns(const CodeTable& t, const std::string& keys, int runs) {
    ReferenceContext rc{&t, &WindowsAnsiCodePage()};
    Searcher fast = FastSearcher(t), ref = ReferenceSearcher(rc);
    std::mt19937 rng(1234);
    Composition a, b;
    for (int i = 0; i < runs; ++i) {
        unsigned char key = static_cast<unsigned char>(keys[rng() % keys.size()]);
        int ra = FeedKey(fast, key, a.code, a.candidates, &a.count);
        int rb = FeedKey(ref, key, b.code, b.candidates, &b.count);
        ASSERT_EQ(ra, rb) << i;
        ASSERT_STREQ(a.code, b.code) << i;
        ASSERT_EQ(a.List(), b.List()) << i;
        if (ra == FEEDKEY_COMMIT) { a.Reset(); b.Reset(); }
    }
}

Module LoadedModule(const std::string& path) {
    Module m(WindowsAnsiCodePage());
    EXPECT_EQ(m.LoadFile(path.c_str()), LoadStatus::Loaded) << path;
    return m;
}

}  // namespace

TEST(QuilletEquivalence, EdgeTableEveryShortCode) {
    Module m = LoadedModule(FixturePath("edge.ct"));
    ASSERT_NE(m.table(), nullptr);
    const std::string alphabet = "abcdxyz,A-\x80";
    std::vector<std::string> codes;
    std::string code;
    // Every code of 1 to 4 characters over the alphabet.
    std::function<void()> grow = [&] {
        if (!code.empty()) codes.push_back(code);
        if (code.size() == 4) return;
        for (char c : alphabet) { code.push_back(c); grow(); code.pop_back(); }
    };
    grow();
    CompareCandidates(*m.table(), codes);
    Words w = Scan(*m.table());
    CompareWordCodes(*m.table(), w.words);
    CompareKeyRuns(*m.table(), "abcdxyz,A\x08\x1b\x0d" "5 \x80", 20000);
    // The edge table really has the cases: a capped list, a hidden letter, a cut word.
    EXPECT_EQ(Search(FastSearcher(*m.table()), "b").size(), 64u);
    EXPECT_EQ(Search(FastSearcher(*m.table()), "ca"), List{Ansi(u"戊")});
    EXPECT_EQ(Search(FastSearcher(*m.table()), "a,b"), List{Ansi(u"标")});
    EXPECT_EQ(Search(FastSearcher(*m.table()), "abcd")[0], Ansi(std::u16string(64, u'超')));
}

TEST(QuilletEquivalence, ShippedTableEveryPrefix) {
    Module m = LoadedModule(std::string(KL_PROGRAM_DIR) + "\\IMECodeTips\\" + TableName());
    ASSERT_NE(m.table(), nullptr);
    Words w = Scan(*m.table());
    std::vector<std::string> codes(w.prefixes.begin(), w.prefixes.end());
    EXPECT_GT(codes.size(), 50000u);
    CompareCandidates(*m.table(), codes);
    CompareWordCodes(*m.table(), w.words);
    CompareKeyRuns(*m.table(), "abcdefghijklmnopqrstuvwxy\x08", 300);
}
