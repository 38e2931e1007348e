#include "AllocationCounter.h"

#if defined(YANDREL_SANITIZER_BUILD) || defined(__SANITIZE_ADDRESS__)

long long AllocationCount() {
    return -1;
}
long long AllocatedBytes() {
    return -1;
}
long long PeakAllocatedBytes() {
    return -1;
}
void ResetPeakBytes() {}
void TraceOwnAllocations(bool) {}
long long OwnAllocationCount() {
    return -1;
}

#else

#include <execinfo.h>
#include <link.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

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
std::atomic<long long> gOwn{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

// Executable code of the program itself and of the C and C++ runtimes, found once when
// tracing starts.
struct CodeRange {
    uintptr_t begin = 0, end = 0;
    bool own = false;
};
CodeRange gRanges[64];
int gRangeCount = 0;

int NoteObject(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const bool own = gRangeCount == 0 && name[0] == '\0';  // the first object is the program
    const bool runtime = std::strstr(name, "libc.so") || std::strstr(name, "libstdc++") ||
                         std::strstr(name, "libgcc_s") || std::strstr(name, "libm.so");
    if (!own && !runtime) return 0;
    for (int i = 0; i < info->dlpi_phnum && gRangeCount < 64; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || !(h.p_flags & PF_X)) continue;
        const uintptr_t begin = info->dlpi_addr + h.p_vaddr;
        gRanges[gRangeCount++] = {begin, begin + h.p_memsz, own};
    }
    return 0;
}

// 1: our code, 0: the runtime, -1: some other library.
int OwnerOf(void* address) {
    const auto a = reinterpret_cast<uintptr_t>(address);
    for (int i = 0; i < gRangeCount; ++i) {
        if (a >= gRanges[i].begin && a < gRanges[i].end) return gRanges[i].own ? 1 : 0;
    }
    return -1;
}

// Frame 0 is the replaced allocator itself (Counted is inlined into it); the first frame
// after it outside the runtimes says whose allocation this is.
__attribute__((always_inline)) inline void Attribute() {
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;
    void* frames[12];
    const int count = backtrace(frames, 12);
    for (int i = 1; i < count; ++i) {
        const int owner = OwnerOf(frames[i]);
        if (owner == 0) continue;
        if (owner == 1) ++gOwn;
        break;
    }
    tInTrace = false;
}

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

__attribute__((always_inline)) inline void* Counted(void* p) {
    if (p) {
        ++gAllocations;
        Attribute();
        Held(p);
    }
    return p;
}

}  // namespace

long long AllocationCount() {
    return gAllocations.load();
}
long long AllocatedBytes() {
    return gBytes.load();
}
long long PeakAllocatedBytes() {
    return gPeak.load();
}
void ResetPeakBytes() {
    gPeak.store(gBytes.load());
}
long long OwnAllocationCount() {
    return gOwn.load();
}

void TraceOwnAllocations(bool on) {
    if (on && gRangeCount == 0) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside an allocation
        dl_iterate_phdr(&NoteObject, nullptr);
    }
    gTracing = on;
}

extern "C" {

void* malloc(size_t size) {
    return Counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size) {
    return Counted(__libc_calloc(count, size));
}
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
    Attribute();
    Held(q);
    return q;
}
void* memalign(size_t alignment, size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = Counted(__libc_memalign(alignment, size));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) {
    return Counted(__libc_valloc(size));
}
void* pvalloc(size_t size) {
    return Counted(__libc_pvalloc(size));
}

}  // extern "C"

#endif
