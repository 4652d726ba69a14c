// The .ct code table in memory: buckets by word length, the flat list in file
// order and the letter index, plus the indexes built once at load that make look-ups fast.
#pragma once
#include "CodePage.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

constexpr size_t kMaxTableBytes = 512000;
constexpr int kBucketCount = 16;
constexpr int kMaxCandidates = 64;
constexpr size_t kCandidateBytes = 128;  // bytes of a candidate word before its NUL
constexpr size_t kMaxWordChars = 127;    // characters of a record's word taken for a candidate
constexpr int kMaxCodeLetters = 4;

struct CodeBucket {
    const char16_t* storage = nullptr;  // the bucket's records, each followed by a TAB
    int32_t length = 0;                 // characters, TABs included
};

// A code in the flat list ends at a blank, a TAB or a character of 128 or above.
inline bool IsCodeChar(char16_t c) { return c != 0 && c < 128 && c != u' ' && c != u'\t'; }

// Converts a record's word (at most kMaxWordChars characters) to the ANSI code page, cut to
// whole characters that fit in kCandidateBytes; returns the byte count written to out.
size_t ConvertWord(const CodePage& cp, const char16_t* word, size_t chars, char out[kCandidateBytes + 1]);

class CodeTable {
public:
    CodeTable() { Clear(); }
    // Builds the table from the bytes of a .ct file (only the first kMaxTableBytes are used).
    // Returns false, leaving the table empty, when memory runs out.
    bool Load(const unsigned char* data, size_t size, const CodePage& cp);
    void Clear();
    bool loaded() const { return loaded_; }

    // --- The table as records ---
    const CodeBucket& bucket(int wordLength) const { return buckets_[wordLength - 1]; }
    const char16_t* flatList() const { return flat_.data(); }  // TAB, records each + TAB, 0
    int flatLength() const { return flatLength_; }              // records plus their TABs
    // First flat-list position of a record holding a code that begins with the letter; -1 none.
    int letterIndex(char letter) const { return letterIndex_[letter - 'a']; }

    // --- Fast look-ups ---
    // GetWordCode's record: the first record of bucket n (n = 1..16) whose first n characters
    // are word[0..n) and whose next character is below U+0100. Sets recordLength; null if none.
    const char16_t* FindWordRecord(const char16_t* word, int n, int* recordLength) const;
    // Words (ids) of the records having a code equal to code[0..len), first occurrence of each
    // word only, in file order. Returns the count; *ids the first.
    size_t WordsWithCode(const char* code, size_t len, const uint32_t** ids) const;
    // ANSI bytes of a word id (NUL-terminated, at most kCandidateBytes).
    const char* WordBytes(uint32_t id) const { return wordBytes_.data() + wordOffset_[id]; }
    size_t wordCount() const { return wordOffset_.size(); }

    // Scratch for the candidate search's duplicate rule: one stamp per word, sized at load.
    uint32_t NextStamp() const;
    bool MarkSeen(uint32_t id, uint32_t stamp) const {
        if (seen_[id] == stamp) return false;
        seen_[id] = stamp;
        return true;
    }

private:
    struct CodeSlot { uint64_t key; uint32_t begin, end; };           // empty when key == 0
    struct WordSlot { uint32_t hash; int32_t offset; int32_t length; int32_t n; };  // offset -1: empty

    struct Record { int flatStart, storageStart, length, bucket; };
    void BuildIndexes(const std::vector<Record>& records, const CodePage& cp);

    bool loaded_ = false;
    CodeBucket buckets_[kBucketCount];
    std::vector<char16_t> storage_;
    std::vector<char16_t> flat_;
    int flatLength_ = 0;
    int letterIndex_[26];

    std::vector<CodeSlot> codeSlots_;      // open addressing, power-of-two size
    std::vector<uint32_t> postings_;       // word ids per code
    std::vector<WordSlot> wordSlots_;      // open addressing over (n, first n chars)
    std::vector<char> wordBytes_;          // interned ANSI words, each NUL-terminated
    std::vector<uint32_t> wordOffset_;
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t stamp_ = 0;
};

// Packs a code of 1..5 code characters into a non-zero key; 0 when it cannot be a list code.
uint64_t PackCode(const char* code, size_t len);

}  // namespace quillet
