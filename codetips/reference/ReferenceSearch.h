// The searches written the plain way: a linear scan of the flat list from the
// letter index, once for the code and once per letter 'a'..'y', converting every match; and a
// linear scan of one bucket for a word. The yardstick for the fast search (tests, benchmark).
#pragma once
#include "../core/Search.h"

namespace quillet {

int FindCandidatesReference(const CodeTable& table, const CodePage& cp, const char* code, char** candidates);
const char16_t* FindWordRecordReference(const CodeTable& table, const char16_t* word, int n, int* recordLength);

struct ReferenceContext {
    const CodeTable* table;
    const CodePage* cp;
};
Searcher ReferenceSearcher(const ReferenceContext& context);

}  // namespace quillet
