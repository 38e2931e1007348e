// libFuzzer target for the WAV reader: any bytes give a clip within the limits or an error,
// never a read outside the input, a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/sound_fuzzer_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::DecodedSound sound;
    std::string error;
    const bool ok = engine::DecodeWav(std::span(data, size), sound, error);
    CheckDecodedSound(ok, sound, error);
    return 0;
}
