#include "AllocationCounter.h"

#if defined(YANDREL_SANITIZER_BUILD) || defined(__SANITIZE_ADDRESS__)

long long AllocationCount() { return -1; }
long long AllocatedBytes() { return -1; }
long long PeakAllocatedBytes() { return -1; }
void ResetPeakBytes() {}

#else

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

// glibc's own allocator under its internal names: the replacements below count and pass on.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<long long> gBytes{0};
std::atomic<long long> gPeak{0};

void Held(void* p) {
    if (!p) return;
    const long long now = gBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                          static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}

void Released(void* p) {
    if (p) gBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

void* Counted(void* p) {
    if (p) {
        ++gAllocations;
        Held(p);
    }
    return p;
}

}  // namespace

long long AllocationCount() { return gAllocations.load(); }
long long AllocatedBytes() { return gBytes.load(); }
long long PeakAllocatedBytes() { return gPeak.load(); }
void ResetPeakBytes() { gPeak.store(gBytes.load()); }

extern "C" {

void* malloc(size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }
void free(void* p) {
    Released(p);
    __libc_free(p);
}
void* realloc(void* p, size_t size) {
    if (!p) return Counted(__libc_realloc(nullptr, size));
    const long long before = static_cast<long long>(malloc_usable_size(p));
    void* q = __libc_realloc(p, size);
    if (!q) {
        if (size == 0) gBytes.fetch_sub(before);  // p was freed; otherwise p is still held
        return nullptr;
    }
    gBytes.fetch_sub(before);
    ++gAllocations;  // even in place: every call into the allocator counts
    Held(q);
    return q;
}
void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = Counted(__libc_memalign(alignment, size));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) { return Counted(__libc_valloc(size)); }
void* pvalloc(size_t size) { return Counted(__libc_pvalloc(size)); }

}  // extern "C"

#endif
