// Times FeedKey and GetWordCode on the shipped table: the fast search against the module's
// linear scan (the reference), in one run. Usage: quillet_bench [table.ct] [--all]
// Every code prefix of the table is timed with the fast search; the reference, which costs
// milliseconds a key, is timed on an even sample of them (all with --all), and so is the fast
// search again, for a like-for-like line. Each call is timed three times and the least kept,
// so that a preempted call does not pass for the search's worst case.
#include "../WinCodePage.h"
#include "../core/Module.h"
#include "../reference/ReferenceSearch.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace quillet;

namespace {

const char kDefaultTable[] = ".\\IMECodeTips\\\xCE\xE5\xB1\xCA" "86" "\xB0\xE6" ".ct";

double Now() {
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(freq.QuadPart);
}

struct Stats { size_t n; double median, worst, mean; };

Stats Summarize(std::vector<double> t) {
    if (t.empty()) return {0, 0, 0, 0};
    std::sort(t.begin(), t.end());
    double sum = 0;
    for (double x : t) sum += x;
    return {t.size(), t[t.size() / 2], t.back(), sum / t.size()};
}

void Print(const char* what, const Stats& s) {
    std::printf("  %-34s %7zu calls  median %10.2f us  worst %10.2f us  mean %10.2f us\n", what, s.n, s.median,
                s.worst, s.mean);
}

struct Buffers {
    char storage[kMaxCandidates][129];
    char* pointers[kMaxCandidates];
    Buffers() { for (int i = 0; i < kMaxCandidates; ++i) pointers[i] = storage[i]; }
};

// One FeedKey per prefix: the composition holds all but its last letter, then that letter.
std::vector<double> TimeFeedKey(const Searcher& s, const std::vector<std::string>& prefixes, size_t stride) {
    std::vector<double> t;
    Buffers b;
    for (size_t i = 0; i < prefixes.size(); i += stride) {
        const std::string& p = prefixes[i];
        char code[129];
        if (p.size() == 1) { code[0] = static_cast<char>(0x80); code[1] = 0; }
        else { std::memcpy(code, p.data(), p.size() - 1); code[p.size() - 1] = 0; }
        double best = 1e30;
        for (int r = 0; r < 3; ++r) {
            char work[129];
            std::memcpy(work, code, sizeof code);
            int count = 0;
            double t0 = Now();
            FeedKey(s, static_cast<unsigned char>(p.back()), work, b.pointers, &count);
            best = std::min(best, Now() - t0);
        }
        t.push_back(best);
    }
    return t;
}

std::vector<double> TimeWordCode(const CodeTable& table, const Searcher& s, const std::vector<std::string>& words,
                                 size_t stride) {
    std::vector<double> t;
    char codes[33];
    for (size_t i = 0; i < words.size(); i += stride) {
        double best = 1e30;
        for (int r = 0; r < 3; ++r) {
            double t0 = Now();
            GetWordCode(&table, WindowsAnsiCodePage(), s, words[i].c_str(), codes);
            best = std::min(best, Now() - t0);
        }
        t.push_back(best);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = kDefaultTable;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0) all = true;
        else path = argv[i];
    }
    Module module(WindowsAnsiCodePage());
    double t0 = Now();
    if (module.LoadFile(path) != LoadStatus::Loaded) {
        std::fprintf(stderr, "quillet_bench: cannot load %s\n", path);
        return 1;
    }
    double loadMs = (Now() - t0) / 1000;
    const CodeTable& table = *module.table();

    // Every code prefix and every word of the table, from the flat list.
    std::set<std::string> prefixSet;
    std::vector<std::string> words;
    const char16_t* list = table.flatList();
    for (int p = 1; p <= table.flatLength();) {
        int w = p;
        while (list[p] >= 128) ++p;
        char ansi[129];
        ConvertWord(WindowsAnsiCodePage(), list + w, static_cast<size_t>(p - w), ansi);
        words.push_back(ansi);
        while (list[p] != u'\t') {
            if (!IsCodeChar(list[p])) { ++p; continue; }
            std::string code;
            while (IsCodeChar(list[p])) code += static_cast<char>(list[p++]);
            for (size_t k = 1; k <= code.size() && k <= 4; ++k) prefixSet.insert(code.substr(0, k));
        }
        ++p;
    }
    std::vector<std::string> prefixes(prefixSet.begin(), prefixSet.end());
    const size_t sample = all ? 1 : std::max<size_t>(1, prefixes.size() / 500);
    const size_t wordSample = all ? 1 : std::max<size_t>(1, words.size() / 1000);

    ReferenceContext rc{&table, &WindowsAnsiCodePage()};
    Searcher fast = FastSearcher(table), reference = ReferenceSearcher(rc);
    std::printf("Quillet benchmark: %s\n  table %d characters in the flat list, %zu records, %zu code prefixes; "
                "load with indexes %.1f ms\n",
                path == kDefaultTable ? "IMECodeTips\\(Wubi 86 table)" : path, table.flatLength(), words.size(), prefixes.size(), loadMs);
    TimeFeedKey(fast, prefixes, 1);  // warm up
    std::printf("FeedKey (one keystroke per code prefix):\n");
    Print("fast, every prefix", Summarize(TimeFeedKey(fast, prefixes, 1)));
    Print("fast, sample", Summarize(TimeFeedKey(fast, prefixes, sample)));
    Print("reference (linear scan), sample", Summarize(TimeFeedKey(reference, prefixes, sample)));
    std::printf("GetWordCode (every word of the table):\n");
    Print("fast, every word", Summarize(TimeWordCode(table, fast, words, 1)));
    Print("fast, sample", Summarize(TimeWordCode(table, fast, words, wordSample)));
    Print("reference (linear scan), sample", Summarize(TimeWordCode(table, reference, words, wordSample)));
    if (!all) std::printf("(sample: every %zuth prefix, every %zuth word; --all times the reference on all)\n",
                          sample, wordSample);
    return 0;
}
