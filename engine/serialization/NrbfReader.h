#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/serialization/NrbfRecords.h"

namespace engine {

// Parses a whole MS-NRBF stream into an NrbfDocument. Any input is safe: the reader stays
// inside the buffer, checks every count against the bytes left before allocating, bounds
// nesting, and reports the first problem with its byte offset instead of throwing.
class NrbfReader {
public:
    struct Limits {
        int maxDepth = 64;                   // inline records inside inline records
        size_t maxValues = size_t{1} << 20;  // members and elements together (null runs are cheap to write)
    };

    struct Result {
        std::optional<NrbfDocument> document;
        std::string error;  // empty when document is set; otherwise names the byte offset
        size_t errorOffset = 0;

        bool Ok() const { return document.has_value(); }
    };

    static Result Read(std::span<const uint8_t> bytes);
    static Result Read(std::span<const uint8_t> bytes, const Limits& limits);
};

}  // namespace engine
