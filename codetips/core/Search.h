// The two searches of the module on a loaded table, the fast way: candidates for
// a code, and the record of a word. The reference library holds the plain linear scans.
#pragma once
#include "CodeTable.h"

namespace quillet {

// A candidate search fills candidate buffers (null entries are skipped) for a code of 1 to 4
// letters (longer codes are cut to 4) and returns their number, at most kMaxCandidates.
using CandidateSearch = int (*)(const void* context, const char* code, char** candidates);
// A word search finds GetWordCode's record for the first n characters of a word.
using WordSearch = const char16_t* (*)(const void* context, const char16_t* word, int n, int* recordLength);

struct Searcher {
    CandidateSearch candidates;
    WordSearch word;
    const void* context;
};

// Exact matches first, then the one-letter-longer completions 'a'..'y', each word once, in
// file order within each code; at most 64.
int FindCandidates(const CodeTable& table, const char* code, char** candidates);

// The fast searcher over a table (context: the CodeTable).
Searcher FastSearcher(const CodeTable& table);

}  // namespace quillet
