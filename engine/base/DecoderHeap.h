// Memory for the C decoders that read outside data (stb_vorbis, stb_image): a DecoderHeap
// on the stack is where their allocations go while it lives. Blocks come zeroed (a pointer a
// damaged file kept the decoder from setting reads as null, so its clean-up frees nothing
// wild), the total stays under a budget (a claim of gigabytes in a small file becomes the
// decoder's out-of-memory error instead of the game's), a free of a block this heap did not
// hand out is ignored, and whatever a failing decoder leaves behind goes with the heap.
// Outside any DecoderHeap the functions fall back to the C heap (tests decoding their own
// screenshots). One heap per thread at a time; heaps nest.
#pragma once

#include <cstddef>
#include <unordered_map>

namespace engine {

class DecoderHeap {
public:
    explicit DecoderHeap(size_t budgetBytes);
    ~DecoderHeap();
    DecoderHeap(const DecoderHeap&) = delete;
    DecoderHeap& operator=(const DecoderHeap&) = delete;

    size_t budget() const { return budget_; }
    size_t peak() const { return peak_; }
    // True once an allocation was refused for the budget.
    bool refused() const { return refused_; }

    // malloc, free and realloc for the decoders (their implementations are compiled with these).
    static void* Allocate(size_t bytes);
    static void Free(void* block);
    static void* Reallocate(void* block, size_t bytes);

private:
    size_t budget_ = 0;
    size_t used_ = 0;
    size_t peak_ = 0;
    bool refused_ = false;
    std::unordered_map<void*, size_t> blocks_;
    DecoderHeap* previous_ = nullptr;
};

}  // namespace engine
