/*
 * Turns the bytes of a code table into two text lists and the hash indexes that answer searches
 * without scanning them. Load decodes the text, cuts it into records, copies these into bucket
 * storage and into a flat list, then has BuildIndexes derive the rest. Code look-ups go from a
 * packed key to a run of word ids; word look-ups go from a word's first characters to its record
 * in storage. The indexes hold offsets and the buckets hold pointers into these arrays, so the
 * arrays stay fixed until Clear empties everything together.
 */
#include "CodeTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace quillet {

namespace {

constexpr char16_t kTab = u'\t';

uint64_t MixKey(uint64_t key) {
    key ^= key >> 29;
    key *= 0x9E3779B97F4A7C15ull;
    return key ^ (key >> 32);
}

// The length goes into the seed, so the same leading characters taken at different lengths start
// from different hashes.
uint32_t HashWord(const char16_t* chars, int n) {
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(n);
    for (int i = 0; i < n; ++i) h = (h ^ chars[i]) * 16777619u;
    return h;
}

// Gives a power of two, so that size - 1 works as a mask, and at least twice the entries, so that
// a probe reaches an empty slot. For 9 entries, 16 is below 18 and the result is 32.
size_t SlotCountFor(size_t entries) {
    size_t size = 16;
    while (size < entries * 2) size <<= 1;
    return size;
}

// Leading run of a record's characters of 128 and above: the record's word.
int WordLength(const char16_t* record, int length) {
    int w = 0;
    while (w < length && record[w] >= 128) ++w;
    return w;
}

}  // namespace

// Packs the length into the low 3 bits and then 7 bits per character, so "a" and "ab" differ. "ab"
// gives 2 + (97 << 3) + (98 << 10) = 101130. A valid key is never 0, which leaves 0 to mean both
// "no such code" and an empty slot.
uint64_t PackCode(const char* code, size_t len) {
    if (len < 1 || len > 5) return 0;
    uint64_t key = len;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(code[i]);
        if (!IsCodeChar(c)) return 0;
        key |= static_cast<uint64_t>(c) << (3 + 7 * i);
    }
    return key;
}

// Writes the word as a 0-terminated ANSI string and returns its length without the 0. Empty input
// or a failed conversion gives 0 and an empty string.
size_t ConvertWord(const CodePage& cp, const char16_t* word, size_t chars, char out[kCandidateBytes + 1]) {
    chars = std::min(chars, kMaxWordChars);
    char buf[kMaxWordChars * 4 + 8];
    out[0] = 0;
    if (chars == 0) return 0;
    size_t n = cp.toAnsi(word, chars, buf, sizeof buf);
    if (n == 0 || n > sizeof buf) return 0;
    if (n > kCandidateBytes) {
        // Cut to whole characters: the longest prefix whose conversion fits.
        size_t lo = 0, hi = chars - 1;  // lo fits (empty), chars does not
        n = 0;
        while (lo < hi) {
            // Rounding up is what ends the loop: with lo = 0 and hi = 1, rounding down would give
            // mid = 0 and lo would never move. A failed conversion counts as too long.
            size_t mid = (lo + hi + 1) / 2;
            size_t m = cp.toAnsi(word, mid, buf, sizeof buf);
            if (m != 0 && m <= kCandidateBytes) lo = mid; else hi = mid - 1;
        }
        if (lo == 0) return 0;
        // buf holds the last length tried, which may have been one that did not fit, so the chosen
        // prefix is converted again.
        n = cp.toAnsi(word, lo, buf, sizeof buf);
        if (n == 0 || n > kCandidateBytes) return 0;
    }
    std::memcpy(out, buf, n);
    out[n] = 0;
    return n;
}

// Load calls this first and again on failure, so a failed load leaves an empty table, not the
// previous one. The buckets are reset too because they point into storage_.
void CodeTable::Clear() {
    loaded_ = false;
    for (CodeBucket& b : buckets_) b = CodeBucket();
    storage_.clear();
    flat_.clear();
    flatLength_ = 0;
    std::fill(std::begin(letterIndex_), std::end(letterIndex_), -1);
    codeSlots_.clear();
    postings_.clear();
    wordSlots_.clear();
    wordBytes_.clear();
    wordOffset_.clear();
    seen_.clear();
    stamp_ = 0;
}

// Returns false only when memory or a container size runs out. Input that yields no records,
// including a failed conversion, still counts as loaded.
bool CodeTable::Load(const unsigned char* data, size_t size, const CodePage& cp) {
    Clear();
    try {
        size = std::min(size, kMaxTableBytes);
        // The text, always followed by a 0 of our own: a UTF-16 table or one of only ASCII
        // bytes fills every character of the caller's buffer and would have no end otherwise.
        std::vector<char16_t> text;
        size_t textLength = 0;
        // The bytes FF FE mark little-endian UTF-16; an odd last byte is dropped, so 7 bytes give
        // 2 characters.
        if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
            textLength = (size - 2) / 2;
            text.assign(textLength + 1, 0);
            for (size_t i = 0; i < textLength; ++i)
                text[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
        } else {
            text.assign(size + 1, 0);
            if (size > 0) textLength = cp.toWide(reinterpret_cast<const char*>(data), size, text.data(), size, true);
            textLength = std::min(textLength, size);
        }
        for (size_t i = 0; i < textLength; ++i)
            if (text[i] == 0) { textLength = i; break; }

        // Records: from the first character above 128 of a line to its LF; CRs dropped,
        // TABs as blanks; a last line without LF holds no record.
        std::vector<char16_t> pool;
        pool.reserve(textLength);
        std::vector<Record> records;
        bool inRecord = false;
        int start = 0;
        for (size_t i = 0; i < textLength; ++i) {
            char16_t c = text[i];
            if (c == u'\r') continue;
            if (c == u'\n') {
                if (inRecord) {
                    Record r{};
                    r.flatStart = start;  // position in the pool for now
                    r.length = static_cast<int>(pool.size()) - start;
                    // The first character counts as wide whatever its value. A record of two wide
                    // characters, a blank and "gg" gets wide = 2 and goes into bucket 2; higher
                    // counts share the last bucket.
                    int wide = 1;
                    for (int k = start + 1; k < start + r.length; ++k)
                        if (pool[k] >= 0x100) ++wide;
                    r.bucket = std::min(wide, kBucketCount);
                    records.push_back(r);
                }
                inRecord = false;
                continue;
            }
            if (c == kTab) c = u' ';
            if (!inRecord) {
                if (c <= 128) continue;
                inRecord = true;
                start = static_cast<int>(pool.size());
            }
            pool.push_back(c);
        }
        if (inRecord) pool.resize(start);
        text = std::vector<char16_t>();

        // Bucket storage (bucket 1 first, file order within) and the flat list (file order).
        int bucketLength[kBucketCount] = {};
        int total = 0;
        for (const Record& r : records) {
            // The extra 1 is the TAB that closes each record in both lists.
            bucketLength[r.bucket - 1] += r.length + 1;
            total += r.length + 1;
        }
        storage_.assign(static_cast<size_t>(total) + 1, 0);
        // Two more places than total: the leading TAB and the final 0. Records of 5 and 4
        // characters give total = 11 and start at 1 and 7, with the last TAB at 11 and the 0 at
        // 12.
        flat_.assign(static_cast<size_t>(total) + 2, 0);
        int fill[kBucketCount];
        int offset = 0;
        for (int b = 0; b < kBucketCount; ++b) {
            fill[b] = offset;
            if (bucketLength[b] > 0) {
                // The pointer stays valid because storage_ is not resized again before the next
                // Clear.
                buckets_[b].storage = storage_.data() + offset;
                buckets_[b].length = bucketLength[b];
            }
            offset += bucketLength[b];
        }
        int pos = 0;
        flat_[pos++] = kTab;
        for (Record& r : records) {
            const char16_t* chars = pool.data() + r.flatStart;
            int& f = fill[r.bucket - 1];
            r.storageStart = f;
            std::copy(chars, chars + r.length, storage_.begin() + f);
            f += r.length;
            storage_[f++] = kTab;
            // From here flatStart means a place in flat_, no longer in the pool; chars was taken
            // from the old value above.
            r.flatStart = pos;
            std::copy(chars, chars + r.length, flat_.begin() + pos);
            pos += r.length;
            flat_[pos++] = kTab;
        }
        flat_[pos] = 0;
        flatLength_ = total;
        pool = std::vector<char16_t>();

        BuildIndexes(records, cp);
        loaded_ = true;
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    } catch (const std::length_error&) {
        Clear();
        return false;
    }
}

// Needs flat_ and storage_ filled and both start positions of each record final.
void CodeTable::BuildIndexes(const std::vector<Record>& records, const CodePage& cp) {
    // Words: every record's word in ANSI bytes, equal bytes sharing one id (the duplicate
    // rule compares bytes).
    std::unordered_map<std::string, uint32_t> ids;
    std::vector<uint32_t> recordWord(records.size());
    char converted[kCandidateBytes + 1];
    for (size_t r = 0; r < records.size(); ++r) {
        const char16_t* rec = flat_.data() + records[r].flatStart;
        int w = WordLength(rec, records[r].length);
        size_t n = ConvertWord(cp, rec, static_cast<size_t>(w), converted);
        // The id offered is the next free one and is used only if the bytes are new. Words that
        // fail to convert share the id of the empty string.
        auto it = ids.emplace(std::string(converted, n), static_cast<uint32_t>(wordOffset_.size()));
        if (it.second) {
            wordOffset_.push_back(static_cast<uint32_t>(wordBytes_.size()));
            // The terminating 0 is copied as well, so each offset leads to a complete C string.
            wordBytes_.insert(wordBytes_.end(), converted, converted + n + 1);
        }
        recordWord[r] = it.first->second;
    }
    ids = {};
    seen_.assign(wordOffset_.size(), 0);

    // Codes: every code of up to 5 characters (the longest a search asks for), in file order;
    // and the sound letter index: the first record with any code beginning with the letter.
    struct Occurrence { uint64_t key; uint32_t word; };
    std::vector<Occurrence> occurrences;
    for (size_t r = 0; r < records.size(); ++r) {
        const char16_t* rec = flat_.data() + records[r].flatStart;
        int length = records[r].length;
        int p = WordLength(rec, length);
        while (p < length) {
            if (!IsCodeChar(rec[p])) { ++p; continue; }
            int s = p;
            while (p < length && IsCodeChar(rec[p])) ++p;
            // Stands before the length test, so codes longer than 5 characters count for the
            // letter index too.
            if (rec[s] >= u'a' && rec[s] <= u'z' && letterIndex_[rec[s] - u'a'] < 0)
                letterIndex_[rec[s] - u'a'] = records[r].flatStart;
            // PackCode returns 0 for a longer code, and that value marks an empty slot.
            if (p - s <= 5) {
                char code[5];
                for (int k = s; k < p; ++k) code[k - s] = static_cast<char>(rec[k]);
                occurrences.push_back({PackCode(code, static_cast<size_t>(p - s)), recordWord[r]});
            }
        }
    }
    // A stable sort brings equal codes together and keeps their words in file order, which
    // postings_ then inherits.
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.key < b.key; });
    // The distinct codes are counted first because the slot array never grows while it is being
    // filled.
    size_t groups = 0;
    for (size_t i = 0; i < occurrences.size(); ++i)
        if (i == 0 || occurrences[i].key != occurrences[i - 1].key) ++groups;
    codeSlots_.assign(SlotCountFor(groups), CodeSlot{0, 0, 0});
    const size_t mask = codeSlots_.size() - 1;
    postings_.reserve(occurrences.size());
    uint32_t stamp = 0;
    for (size_t i = 0; i < occurrences.size();) {
        uint64_t key = occurrences[i].key;
        uint32_t begin = static_cast<uint32_t>(postings_.size());
        // A fresh stamp per code lets one word be listed under several codes but only once under
        // each.
        ++stamp;
        for (; i < occurrences.size() && occurrences[i].key == key; ++i)
            if (MarkSeen(occurrences[i].word, stamp))  // a word again under the same code is always a duplicate
                postings_.push_back(occurrences[i].word);
        size_t slot = MixKey(key) & mask;
        while (codeSlots_[slot].key != 0) slot = (slot + 1) & mask;
        codeSlots_[slot] = CodeSlot{key, begin, static_cast<uint32_t>(postings_.size())};
    }
    // The build used its own stamps from 1 up, and NextStamp will hand out 1 first; marks left
    // here would make words look already seen.
    std::fill(seen_.begin(), seen_.end(), 0);

    // Word look-up: per bucket n, the first record (bucket order) that GetWordCode accepts
    // for its first n characters.
    wordSlots_.assign(SlotCountFor(records.size()), WordSlot{0, -1, 0, 0});
    const size_t wordMask = wordSlots_.size() - 1;
    for (int b = 1; b <= kBucketCount; ++b) {
        for (const Record& r : records) {
            if (r.bucket != b || r.length < b) continue;
            const char16_t* rec = storage_.data() + r.storageStart;
            // A wide character right after the first b means that these are only the start of a
            // longer run, so the record is not entered.
            if (r.length > b && rec[b] >= 0x100) continue;
            uint32_t h = HashWord(rec, b);
            size_t slot = h & wordMask;
            bool present = false;
            // An offset of -1 marks an empty slot, since 0 is a real position in storage_. When a
            // duplicate is met the earlier record stays.
            while (wordSlots_[slot].offset >= 0) {
                const WordSlot& s = wordSlots_[slot];
                if (s.hash == h && s.n == b && std::equal(rec, rec + b, storage_.data() + s.offset)) {
                    present = true;
                    break;
                }
                slot = (slot + 1) & wordMask;
            }
            if (!present) wordSlots_[slot] = WordSlot{h, r.storageStart, r.length, b};
        }
    }
}

// Returns a pointer into storage_, valid until the next Load or Clear, with a length that excludes
// the closing TAB. When nothing matches, the result is null and recordLength is not written.
const char16_t* CodeTable::FindWordRecord(const char16_t* word, int n, int* recordLength) const {
    if (!loaded_ || n < 1 || n > kBucketCount || wordSlots_.empty()) return nullptr;
    uint32_t h = HashWord(word, n);
    const size_t mask = wordSlots_.size() - 1;
    for (size_t slot = h & mask; wordSlots_[slot].offset >= 0; slot = (slot + 1) & mask) {
        const WordSlot& s = wordSlots_[slot];
        const char16_t* rec = storage_.data() + s.offset;
        // The hash only filters; the length and the characters themselves decide, so colliding
        // words are told apart.
        if (s.hash == h && s.n == n && std::equal(word, word + n, rec)) {
            *recordLength = s.length;
            return rec;
        }
    }
    return nullptr;
}

// Returns the number of distinct words with exactly this code and points ids at them inside
// postings_. A slot with begin 4 and end 7 gives 3 ids. When the result is 0, ids is left as it
// was.
size_t CodeTable::WordsWithCode(const char* code, size_t len, const uint32_t** ids) const {
    uint64_t key = PackCode(code, len);
    if (key == 0 || codeSlots_.empty()) return 0;
    const size_t mask = codeSlots_.size() - 1;
    for (size_t slot = MixKey(key) & mask; codeSlots_[slot].key != 0; slot = (slot + 1) & mask) {
        if (codeSlots_[slot].key == key) {
            *ids = postings_.data() + codeSlots_[slot].begin;
            return codeSlots_[slot].end - codeSlots_[slot].begin;
        }
    }
    return 0;
}

// A new stamp makes all earlier marks stale without clearing seen_. After the counter wraps to 0
// the marks are cleared once and counting restarts at 1, as 0 means never seen.
uint32_t CodeTable::NextStamp() const {
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

}  // namespace quillet
