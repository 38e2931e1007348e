#include "engine/base/DecoderHeap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {
namespace {

thread_local DecoderHeap* tCurrent = nullptr;

// What a block costs beyond its bytes (the C heap's header, the entry in blocks_), so that a
// million tiny blocks count for what they take.
constexpr size_t kBlockOverhead = 64;

}  // namespace

DecoderHeap::DecoderHeap(size_t budgetBytes) : budget_(budgetBytes), previous_(tCurrent) {
    tCurrent = this;
}

DecoderHeap::~DecoderHeap() {
    for (auto& [block, size] : blocks_) std::free(block);
    tCurrent = previous_;
}

void* DecoderHeap::Allocate(size_t bytes) {
    DecoderHeap* heap = tCurrent;
    if (!heap) return std::calloc(1, bytes ? bytes : 1);
    if (bytes > heap->budget_ || bytes + kBlockOverhead > heap->budget_ - heap->used_) {
        heap->refused_ = true;
        return nullptr;
    }
    const size_t charge = bytes + kBlockOverhead;
    void* block = std::calloc(1, bytes ? bytes : 1);
    if (!block) return nullptr;
    try {
        heap->blocks_.emplace(block, charge);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    heap->used_ += charge;
    if (heap->used_ > heap->peak_) heap->peak_ = heap->used_;
    return block;
}

void DecoderHeap::Free(void* block) {
    if (!block) return;
    DecoderHeap* heap = tCurrent;
    if (!heap) {
        std::free(block);
        return;
    }
    const auto it = heap->blocks_.find(block);
    if (it == heap->blocks_.end()) return;  // not ours: freeing it could only do harm
    heap->used_ -= it->second;
    heap->blocks_.erase(it);
    std::free(block);
}

void* DecoderHeap::Reallocate(void* block, size_t bytes) {
    DecoderHeap* heap = tCurrent;
    if (!heap) return std::realloc(block, bytes);
    if (!block) return Allocate(bytes);
    const auto it = heap->blocks_.find(block);
    if (it == heap->blocks_.end()) return nullptr;
    const size_t old = it->second - kBlockOverhead;
    void* grown = Allocate(bytes);
    if (!grown) return nullptr;  // the old block stays, as realloc leaves it
    std::memcpy(grown, block, old < bytes ? old : bytes);
    Free(block);
    return grown;
}

}  // namespace engine
