#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yandrel {

// A saved list of strings as the profile file holds it: the used entries (an entry may be
// null), plus the list's capacity and change counter. Both are kept as read so that a profile
// read from a file is written back byte for byte.
struct StringListData {
    std::vector<std::optional<std::string>> items;
    int32_t capacity = 0;  // never below items.size() when written
    int32_t version = 0;

    // The list a save makes: a fresh copy, so its capacity is its count and its version 0.
    static StringListData CopyOf(const std::vector<std::string>& entries);
    static StringListData CopyOf(const std::vector<std::optional<std::string>>& entries);

    size_t Count() const { return items.size(); }
    bool operator==(const StringListData&) const = default;
};

}  // namespace yandrel
