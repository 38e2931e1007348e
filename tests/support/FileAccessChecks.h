// Test helper: makes file permissions bind this thread even when the tests run as root, so that
// an unreadable file or a read-only folder fails as it does for a player.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace yandrel::test {

// While alive, the thread lacks the two capabilities that let root read, write and search past
// permissions. Without root nothing changes. Active() is false when they could not be dropped.
class FileAccessChecks {
public:
    FileAccessChecks() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            active_ = false;
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        dropped_ = active_;
    }
    ~FileAccessChecks() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    FileAccessChecks(const FileAccessChecks&) = delete;
    FileAccessChecks& operator=(const FileAccessChecks&) = delete;

    bool Active() const { return active_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = true;
    bool dropped_ = false;
};

}  // namespace yandrel::test
