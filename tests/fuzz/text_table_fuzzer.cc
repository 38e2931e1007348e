// libFuzzer target for the text table: any bytes must give either both sheets' texts or one
// error naming where the table breaks, never a crash, a leak or undefined behaviour, and a
// table that reads for one language reads the same way again.
// (A .cc file so that the unit test glob, which takes tests/**/*.cpp, leaves it to clang.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/loca/LocaJsonParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"SK", "CZ", "EN"}) {
        const yandrel::LocaJsonParser parser(language, "fuzz/loca.json");
        for (const char* sheet : {"static_loca", "dynamic_loca"}) {
            std::string error;
            const auto table = parser.TryParse(text, sheet, error);
            if (!table && error.empty()) std::abort();  // a refusal always says why
            if (table && !error.empty()) std::abort();
            if (table) {
                std::string again;
                const auto second = parser.TryParse(text, sheet, again);
                if (!second || *second != *table) std::abort();
            }
        }
    }
    return 0;
}
