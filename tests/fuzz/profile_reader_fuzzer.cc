// libFuzzer target for the profile reader: any input must give a result without a crash, leak
// or undefined behaviour, and whatever reads as a profile must survive a write and read again.
// (A .cc file so that the unit test glob, which takes tests/**/*.cpp, leaves it to clang.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/persistence/ProfileSerializer.h"

using yandrel::ProfileSerializer;
using Outcome = ProfileSerializer::ReadResult::Outcome;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ProfileSerializer::ReadResult read = ProfileSerializer::Read(std::span(data, size));
    if (read.outcome == Outcome::Error && read.error.empty()) std::abort();
    if (read.outcome != Outcome::Profile) return 0;

    const std::vector<uint8_t> written = ProfileSerializer::Write(*read.profile);
    const ProfileSerializer::ReadResult again = ProfileSerializer::Read(written);
    if (again.outcome != Outcome::Profile || !(*again.profile == *read.profile)) std::abort();
    if (ProfileSerializer::Write(*again.profile) != written) std::abort();
    return 0;
}
