// Content registry: every component type, record type and enumeration that content files
// may name, with its authored fields. Each type registers itself once, next to its class,
// with the macros of engine/content/Registration.h.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Component;
class ReadContext;

// Grants the registration code access to a class's private authored fields.
template <class T>
struct Reflect;
#define YANDREL_REFLECT template <class> friend struct ::engine::Reflect;

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field of `owner` (a pointer to the registered type).
    std::function<void(void* owner, const nlohmann::json& value, ReadContext& ctx)> read;
};

struct RecordInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view key, bool ignoreCase) const;
};

struct ComponentInfo : RecordInfo {
    std::function<std::unique_ptr<Component>()> create;
    // Converts the base pointer to the registered type, for the field readers.
    std::function<void*(Component*)> self;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> members;
};

class Registry {
public:
    static void Add(ComponentInfo info);
    static void Add(RecordInfo info);
    static void Add(std::type_index type, EnumInfo info);
    static const ComponentInfo* FindComponent(std::string_view name);
    static const ComponentInfo* FindComponent(std::type_index type);
    static const RecordInfo* FindRecord(std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);
};

// "yandrel::Definitions" -> "Definitions".
std::string ShortTypeName(std::string_view qualified);

}  // namespace engine
