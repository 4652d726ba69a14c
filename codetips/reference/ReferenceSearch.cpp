/*
 * Scans the table's text directly, taking only the starting point from the letter index. Each pass
 * of ScanFrom over the flat list hands its matches to one shared Collector, whose word copies and
 * count carry over, so a word found for the typed code is not given again for a longer one. Two
 * adapters unpack a ReferenceContext so that the same searches fit a Searcher.
 */
#include "ReferenceSearch.h"

#include <cstring>

namespace quillet {

namespace {

struct Collector {
    const CodePage& cp;
    char** candidates;
    int count = 0;
    // The words collected so far, for the duplicate rule (a copy of what went out, since a
    // caller's buffer may be missing).
    char words[kMaxCandidates][kCandidateBytes + 1];

    // Duplicates are judged on the converted bytes, so words that differ only before conversion
    // count as one. The caller must keep count below kMaxCandidates, as the next free row is
    // written without a test.
    bool Add(const char16_t* word, size_t chars) {
        char converted[kCandidateBytes + 1];
        ConvertWord(cp, word, chars, converted);
        for (int i = 0; i < count; ++i)
            if (std::strcmp(words[i], converted) == 0) return false;
        std::memcpy(words[count], converted, sizeof converted);
        if (candidates[count]) std::memcpy(candidates[count], converted, std::strlen(converted) + 1);
        ++count;
        return true;
    }
};

// MatchNextCode over the whole rest of the list: every code equal to target, in list order,
// from a record start; stops when 64 are collected.
void ScanFrom(const CodeTable& table, int position, const char* target, size_t targetLength, Collector& out) {
    const char16_t* list = table.flatList();
    // The opening TAB is not part of flatLength: 10 characters of records fill positions 1 to 10,
    // and end is 11.
    const int end = table.flatLength() + 1;  // list[end] is the terminating 0
    int p = position;
    while (p < end && out.count < kMaxCandidates) {
        // At a record start: its word is the run of characters of 128 and above.
        int wordStart = p;
        while (p < end && list[p] >= 128) ++p;
        int wordEnd = p;
        while (p < end && list[p] != u'\t') {
            if (!IsCodeChar(list[p])) { ++p; continue; }
            int s = p;
            while (p < end && IsCodeChar(list[p])) ++p;
            size_t n = static_cast<size_t>(p - s);
            // Whole codes are compared: target "ab" passes over "abc", which only a later scan for
            // "abc" takes.
            bool equal = n == targetLength;
            for (size_t k = 0; equal && k < n; ++k) equal = list[s + k] == static_cast<unsigned char>(target[k]);
            if (equal) {
                size_t chars = static_cast<size_t>(wordEnd - wordStart);
                out.Add(list + wordStart, chars > kMaxWordChars ? kMaxWordChars : chars);
                if (out.count == kMaxCandidates) return;
            }
        }
        ++p;  // the TAB
    }
}

int ReferenceCandidates(const void* context, const char* code, char** candidates) {
    const ReferenceContext* c = static_cast<const ReferenceContext*>(context);
    return FindCandidatesReference(*c->table, *c->cp, code, candidates);
}

const char16_t* ReferenceWord(const void* context, const char16_t* word, int n, int* recordLength) {
    return FindWordRecordReference(*static_cast<const ReferenceContext*>(context)->table, word, n, recordLength);
}

}  // namespace

int FindCandidatesReference(const CodeTable& table, const CodePage& cp, const char* code, char** candidates) {
    if (!table.loaded() || !code) return 0;
    size_t len = 0;
    while (len < static_cast<size_t>(kMaxCodeLetters) && code[len]) ++len;
    if (len == 0 || code[0] < 'a' || code[0] > 'z') return 0;
    // Records before this one hold no code with that first letter, and the extended codes share
    // it, so every scan can start here.
    int start = table.letterIndex(code[0]);
    if (start < 0) return 0;
    Collector out{cp, candidates};
    ScanFrom(table, start, code, len, out);
    char extended[kMaxCodeLetters + 1];
    std::memcpy(extended, code, len);
    for (char letter = 'a'; letter <= 'y' && out.count < kMaxCandidates; ++letter) {
        extended[len] = letter;
        ScanFrom(table, start, extended, len + 1, out);
    }
    return out.count;
}

const char16_t* FindWordRecordReference(const CodeTable& table, const char16_t* word, int n, int* recordLength) {
    if (!table.loaded() || n < 1 || n > kBucketCount) return nullptr;
    const CodeBucket& bucket = table.bucket(n);
    const char16_t* s = bucket.storage;
    int p = 0;
    while (p < bucket.length) {
        int start = p;
        while (p < bucket.length && s[p] != u'\t') ++p;
        int length = p - start;
        // Stepping over the TAB before the tests keeps the loop moving when a record is skipped.
        ++p;
        if (length < n) continue;
        bool equal = true;
        for (int k = 0; equal && k < n; ++k) equal = s[start + k] == word[k];
        // A character of U+0100 or above after the n matched ones means the record's word runs on,
        // so the record is passed over.
        if (equal && (length == n || s[start + n] < 0x100)) {
            *recordLength = length;
            return s + start;
        }
    }
    return nullptr;
}

Searcher ReferenceSearcher(const ReferenceContext& context) {
    // Keeps the address of context, which must outlive the Searcher.
    return Searcher{ReferenceCandidates, ReferenceWord, &context};
}

}  // namespace quillet
