/*
 * Answers a code through the table's index, one look-up for the code itself and one for each
 * letter appended to it, and wraps both searches as plain functions for a Searcher. The context
 * they receive must be a CodeTable, since they cast it back to one.
 */
#include "Search.h"

#include <cstring>

namespace quillet {

namespace {

void WriteCandidate(char* buffer, const char* word) {
    if (buffer) std::memcpy(buffer, word, std::strlen(word) + 1);  // at most kCandidateBytes + 1
}

int FastCandidates(const void* context, const char* code, char** candidates) {
    return FindCandidates(*static_cast<const CodeTable*>(context), code, candidates);
}

const char16_t* FastWord(const void* context, const char16_t* word, int n, int* recordLength) {
    return static_cast<const CodeTable*>(context)->FindWordRecord(word, n, recordLength);
}

}  // namespace

int FindCandidates(const CodeTable& table, const char* code, char** candidates) {
    if (!table.loaded() || !code) return 0;
    size_t len = 0;
    while (len < static_cast<size_t>(kMaxCodeLetters) && code[len]) ++len;
    // A first byte outside a-z never indexes the letter table.
    if (len == 0 || code[0] < 'a' || code[0] > 'z' || table.letterIndex(code[0]) < 0) return 0;

    // Holds five letters at most and no NUL; the length travels separately.
    char extended[kMaxCodeLetters + 1];
    std::memcpy(extended, code, len);
    // One stamp serves all phases, so a word met under the code is skipped when a longer code
    // gives it again.
    const uint32_t stamp = table.NextStamp();
    int count = 0;
    // For "ab", phase 0 looks up "ab", phase 1 "aba" and phase 25 "aby".
    for (int phase = 0; phase <= 25 && count < kMaxCandidates; ++phase) {
        size_t codeLength = len;
        if (phase > 0) {
            extended[len] = static_cast<char>('a' + phase - 1);  // 'a'..'y', not 'z'
            codeLength = len + 1;
        }
        const uint32_t* ids = nullptr;
        size_t n = table.WordsWithCode(extended, codeLength, &ids);
        for (size_t i = 0; i < n; ++i) {
            if (!table.MarkSeen(ids[i], stamp)) continue;
            WriteCandidate(candidates[count], table.WordBytes(ids[i]));
            if (++count == kMaxCandidates) break;
        }
    }
    return count;
}

Searcher FastSearcher(const CodeTable& table) {
    return Searcher{FastCandidates, FastWord, &table};
}

}  // namespace quillet
