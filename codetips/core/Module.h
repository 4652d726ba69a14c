// The module's behaviour behind the three entry points, free of Windows: one
// table, the code page passed in, and a searcher (fast by default, the reference in tests).
#pragma once
#include "CodeTable.h"
#include "Search.h"

#include <memory>

namespace quillet {

enum class LoadStatus { Loaded, Missing, Failed };

// Reads a .ct file (at most kMaxTableBytes): Missing when it does not open, Failed on a short
// read or no memory.
LoadStatus ReadTableFile(const char* path, std::vector<unsigned char>* bytes);

// GetWordCode with a given word search; table may be null (no table).
int GetWordCode(const CodeTable* table, const CodePage& cp, const Searcher& searcher,
                const char* word, char* codes);
// FeedKey's code-buffer state machine with a given candidate search.
int FeedKey(const Searcher& searcher, unsigned char key, char* code, char** candidates, int* count);
void GetCodeLimits(int* maxCodeLength, int* digitsInCode);

class Module {
public:
    explicit Module(const CodePage& cp) : cp_(cp) {}
    LoadStatus LoadFile(const char* path);
    bool LoadBytes(const unsigned char* data, size_t size);  // false: no table
    void Unload() { table_.reset(); }
    const CodeTable* table() const { return table_.get(); }
    const CodePage& codePage() const { return cp_; }

    int GetWordCode(const char* word, char* codes) const;
    int FeedKey(unsigned char key, char* code, char** candidates, int* count) const;

private:
    CodePage cp_;
    std::unique_ptr<CodeTable> table_;
};

}  // namespace quillet
