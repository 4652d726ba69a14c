/*
 * Loads a code table and answers from it: the codes of a word, and the effect of one key on the
 * code being typed. The free functions do the work with whatever Searcher they are handed, while
 * the Module methods supply the fast one over the current table. The composing state lives in the
 * caller's code buffer, so FeedKey keeps nothing between calls. A failed load leaves the earlier
 * table in use.
 */
#include "Module.h"

#include "../Quillet.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace quillet {

namespace {

constexpr size_t kMaxWordInput = 128;  // characters of the word converted
constexpr size_t kCodesBytes = 32;     // GetWordCode copies at most this many code bytes

// Serves while no table is loaded: typed letters still compose, with zero candidates.
int NoCandidates(const void*, const char*, char**) { return 0; }

size_t BoundedLength(const char* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}

}  // namespace

LoadStatus ReadTableFile(const char* path, std::vector<unsigned char>* bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return LoadStatus::Missing;
    LoadStatus status = LoadStatus::Failed;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        // A longer file is cut to its first kMaxTableBytes; an empty one gives want 0 and still
        // counts as Loaded.
        size_t want = static_cast<size_t>(size) < kMaxTableBytes ? static_cast<size_t>(size) : kMaxTableBytes;
        try {
            bytes->assign(want, 0);
            if (std::fread(bytes->data(), 1, want, f) == want) status = LoadStatus::Loaded;
        } catch (const std::bad_alloc&) {
        }
    }
    std::fclose(f);
    if (status != LoadStatus::Loaded) bytes->clear();
    return status;
}

int GetWordCode(const CodeTable* table, const CodePage& cp, const Searcher& searcher,
                const char* word, char* codes) {
    if (!word || !codes) return 0;
    // At most 128 characters take at most 256 bytes.
    char16_t wide[kMaxWordInput * 2 + 1] = {};
    size_t bytes = BoundedLength(word, kMaxWordInput * 2);
    // Converted as the table was, so that a word meets its record in the same form.
    size_t chars = bytes ? cp.toWide(word, bytes, wide, kMaxWordInput * 2, true) : 0;
    if (chars > kMaxWordInput) chars = kMaxWordInput;
    wide[chars] = 0;
    // An empty word, or one starting below U+00FF, succeeds with an empty code string, even
    // without a table.
    if (wide[0] < 0x00FF) {
        codes[0] = 0;
        return 1;
    }
    // A word of 20 characters is looked up by its first 16, in bucket 16.
    int n = static_cast<int>(chars < static_cast<size_t>(kBucketCount) ? chars : kBucketCount);
    if (!table || !table->loaded()) return 0;
    int length = 0;
    const char16_t* record = searcher.word(searcher.context, wide, n, &length);
    if (!record) return 0;
    size_t k = 0;
    // The codes are what follows the n matched characters; with the NUL, up to 33 bytes are
    // written.
    for (int i = n; i < length && k < kCodesBytes; ++i) codes[k++] = static_cast<char>(record[i] & 0xFF);
    codes[k] = 0;
    return 1;
}

int FeedKey(const Searcher& searcher, unsigned char key, char* code, char** candidates, int* count) {
    if ((key >= '0' && key <= '9') || key == ' ') return FEEDKEY_PASS;
    if (!code || !candidates || !count) return FEEDKEY_PASS;  // nothing to compose into
    if (key == 13 || key == 27) {
        code[0] = 0;
        *count = 0;
        return FEEDKEY_COMPOSING;
    }
    // A first byte of 0x80 or above (the bar's empty code, or a committed word) counts as empty.
    size_t length = static_cast<unsigned char>(code[0]) >= 0x80 ? 0 : BoundedLength(code, QUILLET_CODE_BUFFER - 1);
    if (key == 8) {
        if (length > 0) --length;
        code[length] = 0;
        if (length == 0) {
            *count = 0;
            return FEEDKEY_COMPOSING;
        }
    } else if (length < static_cast<size_t>(kMaxCodeLetters)) {
        // With four letters already typed this branch is not taken: a fifth key changes nothing
        // and the same search runs again.
        code[length] = static_cast<char>(key);  // over an empty code: a terminated one-letter code
        code[length + 1] = 0;
    }
    *count = 0;
    int found = searcher.candidates(searcher.context, code, candidates);
    *count = found;
    // Only a four-letter code with a single candidate commits by itself. The count includes
    // five-letter completions, so one exact match plus one completion gives 2 and composing goes
    // on.
    if (BoundedLength(code, QUILLET_CODE_BUFFER - 1) >= static_cast<size_t>(kMaxCodeLetters) && found == 1) {
        if (candidates[0]) {
            size_t n = BoundedLength(candidates[0], kCandidateBytes);
            // The word takes the place of the code, so the buffer needs room for up to
            // kCandidateBytes bytes and a NUL.
            std::memmove(code, candidates[0], n);
            code[n] = 0;
        }
        *count = 0;
        return FEEDKEY_COMMIT;
    }
    return FEEDKEY_COMPOSING;
}

void GetCodeLimits(int* maxCodeLength, int* digitsInCode) {
    if (maxCodeLength) *maxCodeLength = kMaxCodeLetters;
    if (digitsInCode) *digitsInCode = 0;
}

LoadStatus Module::LoadFile(const char* path) {
    std::vector<unsigned char> bytes;
    LoadStatus status = ReadTableFile(path, &bytes);
    if (status != LoadStatus::Loaded) return status;
    return LoadBytes(bytes.data(), bytes.size()) ? LoadStatus::Loaded : LoadStatus::Failed;
}

bool Module::LoadBytes(const unsigned char* data, size_t size) {
    std::unique_ptr<CodeTable> table(new (std::nothrow) CodeTable);
    if (!table || !table->Load(data, size, cp_)) return false;
    table_ = std::move(table);  // the previous table goes only once the new one is in place
    return true;
}

int Module::GetWordCode(const char* word, char* codes) const {
    // The Searcher is made anew for each call because it points at the table, which a successful
    // load or Unload destroys. Without a table its word search is null; the free function returns
    // before using it.
    Searcher s = table_ ? FastSearcher(*table_) : Searcher{NoCandidates, nullptr, nullptr};
    return quillet::GetWordCode(table_.get(), cp_, s, word, codes);
}

int Module::FeedKey(unsigned char key, char* code, char** candidates, int* count) const {
    Searcher s = table_ ? FastSearcher(*table_) : Searcher{NoCandidates, nullptr, nullptr};
    return quillet::FeedKey(s, key, code, candidates, count);
}

}  // namespace quillet
