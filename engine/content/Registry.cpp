/*
 * Keeps the tables that lead from names and C++ types to registered descriptions, and answers
 * lookups in them. Components are stored by short name, with a second table leading from type to
 * that name; records and enumerations are stored by type alone. A lookup that finds nothing
 * returns null.
 */
#include "engine/content/Registry.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct Tables {
    std::map<std::string, ComponentInfo, std::less<>> components;
    std::map<std::type_index, std::string> componentNames;
    std::map<std::type_index, RecordInfo> records;
    std::map<std::type_index, EnumInfo> enums;
};

// Built on the first call, because registration runs from static initialisers in other sources,
// whose order across sources is not fixed.
Tables& T() {
    static Tables tables;
    return tables;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// An exact match anywhere in the list wins before letter case is ignored: with fields Speed and
// speed, the key "speed" finds the second.
const FieldInfo* RecordInfo::FindField(std::string_view key, bool ignoreCase) const {
    for (const FieldInfo& f : fields) {
        if (f.name == key) return &f;
    }
    if (ignoreCase) {
        for (const FieldInfo& f : fields) {
            if (EqualsIgnoreCase(f.name, key)) return &f;
        }
    }
    return nullptr;
}

void Registry::Add(ComponentInfo info) {
    T().componentNames[info.type] = info.name;
    const std::string name = info.name;
    T().components[name] = std::move(info);
}

void Registry::Add(RecordInfo info) {
    const std::type_index type = info.type;
    T().records[type] = std::move(info);
}

void Registry::Add(std::type_index type, EnumInfo info) { T().enums[type] = std::move(info); }

const ComponentInfo* Registry::FindComponent(std::string_view name) {
    auto it = T().components.find(name);
    return it == T().components.end() ? nullptr : &it->second;
}

const ComponentInfo* Registry::FindComponent(std::type_index type) {
    auto it = T().componentNames.find(type);
    return it == T().componentNames.end() ? nullptr : FindComponent(it->second);
}

// A type with no record entry is tried as a component, whose description is also a RecordInfo.
const RecordInfo* Registry::FindRecord(std::type_index type) {
    auto it = T().records.find(type);
    if (it != T().records.end()) return &it->second;
    return FindComponent(type);
}

const EnumInfo* Registry::FindEnum(std::type_index type) {
    auto it = T().enums.find(type);
    return it == T().enums.end() ? nullptr : &it->second;
}

std::string ShortTypeName(std::string_view qualified) {
    const size_t colon = qualified.rfind("::");
    return std::string(colon == std::string_view::npos ? qualified : qualified.substr(colon + 2));
}

}  // namespace engine
