// Memory for objects whose lifetime a test watches. A class derived from PoisonedHeap is placed in
// blocks that are never given back: delete fills the block with a pattern, so a write into the
// freed object shows as a changed byte and a second delete of the same block is counted.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

class PoisonedHeap {
public:
    static constexpr unsigned char kFill = 0xDD;

    static void* operator new(std::size_t size)
    {
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        Blocks().push_back({p, size, false});
        return p;
    }
    static void operator delete(void* p, std::size_t)
    {
        for (Block& b : Blocks()) {
            if (b.at != p) continue;
            if (b.freed) ++DoubleDeletes();
            b.freed = true;
            std::memset(p, kFill, b.size);
            return;
        }
    }

    // Blocks deleted so far (each counted once).
    static int Freed()
    {
        int n = 0;
        for (const Block& b : Blocks()) n += b.freed;
        return n;
    }
    // TRUE while no freed block has been written to.
    static bool FreedIntact()
    {
        for (const Block& b : Blocks()) {
            if (!b.freed) continue;
            const unsigned char* c = static_cast<const unsigned char*>(b.at);
            for (std::size_t i = 0; i < b.size; ++i)
                if (c[i] != kFill) return false;
        }
        return true;
    }
    static int& DoubleDeletes() { static int n = 0; return n; }
    // Forgets the blocks of earlier cases (their memory stays reserved).
    static void Reset() { Blocks().clear(); DoubleDeletes() = 0; }

private:
    struct Block { void* at; std::size_t size; bool freed; };
    static std::vector<Block>& Blocks() { static std::vector<Block> blocks; return blocks; }
};
