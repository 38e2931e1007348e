/*
 * Builds fresh saved lists from plain or nullable strings. The plain overload wraps its entries
 * and hands them to the nullable one, which fills in all the fields.
 */
#include "game/persistence/StringListData.h"

namespace yandrel {

StringListData StringListData::CopyOf(const std::vector<std::string>& entries) {
    return CopyOf(std::vector<std::optional<std::string>>(entries.begin(), entries.end()));
}

StringListData StringListData::CopyOf(const std::vector<std::optional<std::string>>& entries) {
    StringListData list;
    list.items = entries;
    list.capacity = static_cast<int32_t>(entries.size());
    list.version = 0;
    return list;
}

}  // namespace yandrel
