// Test helper: a copy of some bytes that ends right where an unreadable page begins, so that a
// decoder reading even one byte past the end faults at once instead of reading what happens
// to lie behind the buffer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <span>

namespace yandrel::test {

class GuardedBytes {
public:
    explicit GuardedBytes(std::span<const uint8_t> bytes) : size_(bytes.size()) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        readable_ = (size_ + page - 1) / page * page;
        mapped_ = readable_ + page;
        void* at = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return;
        base_ = static_cast<uint8_t*>(at);
        mprotect(base_ + readable_, page, PROT_NONE);
        if (size_) std::memcpy(base_ + readable_ - size_, bytes.data(), size_);
    }
    ~GuardedBytes() {
        if (base_) munmap(base_, mapped_);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::span<const uint8_t> span() const {
        return base_ ? std::span<const uint8_t>(base_ + readable_ - size_, size_)
                     : std::span<const uint8_t>();
    }

private:
    size_t size_ = 0;
    size_t readable_ = 0;
    size_t mapped_ = 0;
    uint8_t* base_ = nullptr;
};

}  // namespace yandrel::test
