// The leak check at exit must survive a thread-local block of a library loaded at run time
// that the C library allocates at a page offset of 16 bytes. The sanitizer runtime of our
// compiler takes such a block for one of an old C library, reads the 16 bytes before it (the
// allocator's own header) as the block's bounds, and its leak check then dies scanning them
// ("Tracer caught signal 11"). Whether the GL driver's block lands there depends on how much
// was allocated before it, so the window tests died on some machines only; here the block is
// put there on purpose. tools/sanitize/SanitizerDefaults.cpp keeps the runtime from guessing.
#ifdef YANDREL_SANITIZER_BUILD

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kOffsetTakenForAHeader = 16;
constexpr size_t kBlockSize = 24;  // the module's thread-local block

using BlockFn = char* (*)();

// Leaves a heap block whose only pointer is in this thread's thread-local block.
__attribute__((noinline)) void HoldInTheBlock(BlockFn block) {
    void* held = std::malloc(100);
    std::memcpy(block() + 8, &held, sizeof held);
}

}  // namespace

TEST(SanitizerLeakCheck, SurvivesADynamicThreadLocalBlockAtPageOffsetSixteen) {
    void* module = dlopen(YANDREL_DYNAMIC_TLS_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto block = reinterpret_cast<BlockFn>(dlsym(module, "yandrel_dynamic_tls_block"));
    ASSERT_NE(block, nullptr) << dlerror();

    // Each thread makes its own block at its first use of the variable. Where the allocator
    // hands that one out depends on its caches, so a thread whose block did not land at the
    // offset gives way to a new one (made after the module is loaded, so its table of blocks
    // has the module's place and only the block itself is allocated).
    bool tested = false;
    for (int attempt = 0; attempt < 64 && !tested; ++attempt) {
        std::thread([&] {
            // Allocations of the block's size come one after another from the allocator's
            // region for that size; take them until the next one starts 16 bytes into a page.
            std::vector<void*> taken;
            taken.reserve(100000);
            uintptr_t last = 0;
            bool placed = false;
            while (taken.size() < taken.capacity() && !placed) {
                void* p = std::malloc(kBlockSize);
                const uintptr_t at = reinterpret_cast<uintptr_t>(p);
                taken.push_back(p);
                placed = last != 0 && at > last && (2 * at - last) % kPage == kOffsetTakenForAHeader;
                last = at;
            }
            // This thread's first use of the module's variable makes its block.
            const uintptr_t blockAt = reinterpret_cast<uintptr_t>(block());
            if (placed && blockAt % kPage == kOffsetTakenForAHeader) {
                tested = true;
                // The check runs, and still scans the block: what only it points to is no leak.
                HoldInTheBlock(block);
                EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
                void* held = nullptr;
                std::memcpy(&held, block() + 8, sizeof held);
                std::free(held);
            }
            for (void* p : taken) std::free(p);
        }).join();
    }
    EXPECT_TRUE(tested) << "no thread's block landed 16 bytes into a page; the test proves nothing";
}

#endif  // YANDREL_SANITIZER_BUILD
