// The registration macros for content types (components, records, data assets, enumerations)
// and their fields. Free of the JSON library, so a class's own source can register it cheaply;
// readers of content files include engine/content/Codec.h instead.
//
//   // in the header:   class Foo : public engine::Component { YANDREL_REFLECT ... };
//   // in Foo.cpp:      YANDREL_REGISTER_COMPONENT(yandrel::Foo, YFIELD(_id), YFIELD(Speed))
//                       YANDREL_REGISTER_RECORD(yandrel::Row, YFIELD(LevelName))
//                       YANDREL_REGISTER_ENUM(yandrel::Kind, {"Glowing", 0}, {"Dark", 1})
//
// A field is read by one function compiled once (ReadField, in Codec.cpp) from a description
// of its type made here at compile time (FieldType): the JSON side never has to be
// instantiated per field type in the sources that register.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/fwd.hpp>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"

namespace engine {

class ReadContext;

// How to read one field type. Only the parts that touch the C++ type are made per type (as
// plain function pointers, so a description is a compile-time constant); the JSON reading of
// every kind lives once in Codec.cpp.
struct FieldType {
    enum class Kind {
        Bool,
        Integer,  // any integral type but bool: whole numbers, stored through setInteger
        Float,
        Double,
        String,  // null reads as empty
        Vec2,
        Vec3,
        Vec4,
        Color,
        Enum,       // a member name or value of the registered enumeration `type`
        Record,     // a JSON object of the fields of the registered record `type`
        List,       // std::vector of `element`; null reads as empty
        Optional,   // std::optional of `element`; null reads as none
        Map,        // std::map from text to `element`; null reads as empty
        Reference,  // Handle to an object or a component of the same file, resolved later
        Asset,      // AssetRef, loaded by path at once; AssetLink, its path kept for later
    };

    Kind kind = Kind::Record;
    const std::type_info* type = nullptr;  // the field's own type
    const FieldType* element = nullptr;    // List, Optional, Map

    // Integer: the range of the field's type. A value above the range of long long (only a
    // 64-bit unsigned field holds one) is passed to setInteger as its two's complement, which
    // the conversion to the field's type turns back into the value.
    long long minInteger = 0;
    unsigned long long maxInteger = 0;
    void (*setInteger)(void* field, long long value) = nullptr;    // Integer, Enum
    void (*clear)(void* field) = nullptr;                          // List, Optional, Map, Reference, Asset
    void (*resize)(void* field, size_t count) = nullptr;           // List
    void* (*at)(void* field, size_t index) = nullptr;              // List
    void* (*emplace)(void* field) = nullptr;                       // Optional: the new value
    void* (*slot)(void* field, const std::string& key) = nullptr;  // Map: the value at `key`
    // Reference: points the handle at `object`, or at its component named `component` (any
    // component of the handle's type when empty); false when there is none of that kind.
    bool (*assign)(void* field, SceneObject& object, const std::string& component) = nullptr;
    // Asset: loads the asset at `path` into the field; false with `error` set when it fails.
    bool (*load)(void* field, const std::string& path, std::string& error) = nullptr;
};

// Reads `value` into `field`, an object of the type that `type` describes. Faults are thrown
// as ContentError (or reported to `ctx` per element of a list, a map or a record).
void ReadField(const FieldType& type, void* field, const nlohmann::json& value, ReadContext& ctx);

// The component of `object` that a reference names: by type name when `componentName` is
// given (it must then be one of the wanted kind), else the one `byType` finds.
Component* FindComponentForReference(SceneObject& object, const std::string& componentName,
                                     std::type_index wanted,
                                     const std::function<Component*(SceneObject&)>& byType);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class T, class C, class A>
struct IsMap<std::map<K, T, C, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Asset = T;
};
template <class T>
struct IsAssetLink : std::false_type {};
template <class T>
struct IsAssetLink<AssetLink<T>> : std::true_type {};

template <class T>
constexpr FieldType MakeFieldType();

}  // namespace detail

// The description of field type T, one constant per type.
template <class T>
inline constexpr FieldType FIELD_TYPE_OF = detail::MakeFieldType<T>();

namespace detail {

template <class T>
constexpr FieldType MakeFieldType() {
    static_assert(!std::is_const_v<T>, "an authored field cannot be const");
    using Kind = FieldType::Kind;
    FieldType t;
    t.type = &typeid(T);
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = Kind::Bool;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        t.kind = std::is_enum_v<T> ? Kind::Enum : Kind::Integer;
        if constexpr (std::is_integral_v<T>) {
            t.minInteger = static_cast<long long>(std::numeric_limits<T>::min());
            t.maxInteger = static_cast<unsigned long long>(std::numeric_limits<T>::max());
        }
        t.setInteger = [](void* f, long long n) { *static_cast<T*>(f) = static_cast<T>(n); };
    } else if constexpr (std::is_same_v<T, float>) {
        t.kind = Kind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        t.kind = Kind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = Kind::String;
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        t.kind = Kind::Vec2;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        t.kind = Kind::Vec3;
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        t.kind = Kind::Vec4;
    } else if constexpr (std::is_same_v<T, Color>) {
        t.kind = Kind::Color;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        // The elements of std::vector<bool> have no address to read into.
        static_assert(!std::is_same_v<E, bool>, "use a list of another type than bool");
        t.kind = Kind::List;
        t.element = &FIELD_TYPE_OF<E>;
        t.clear = [](void* f) { static_cast<T*>(f)->clear(); };
        t.resize = [](void* f, size_t n) { static_cast<T*>(f)->resize(n); };
        t.at = [](void* f, size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
    } else if constexpr (IsOptional<T>::value) {
        t.kind = Kind::Optional;
        t.element = &FIELD_TYPE_OF<typename T::value_type>;
        t.clear = [](void* f) { static_cast<T*>(f)->reset(); };
        t.emplace = [](void* f) -> void* { return &static_cast<T*>(f)->emplace(); };
    } else if constexpr (IsMap<T>::value) {
        static_assert(std::is_same_v<typename T::key_type, std::string>, "maps in content are keyed by text");
        t.kind = Kind::Map;
        t.element = &FIELD_TYPE_OF<typename T::mapped_type>;
        t.clear = [](void* f) { static_cast<T*>(f)->clear(); };
        t.slot = [](void* f, const std::string& key) -> void* { return &(*static_cast<T*>(f))[key]; };
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::Target;
        t.kind = Kind::Reference;
        t.clear = [](void* f) { static_cast<T*>(f)->reset(); };
        t.assign = [](void* f, SceneObject& object, const std::string& component) {
            T& slot = *static_cast<T*>(f);
            if constexpr (std::is_same_v<Target, SceneObject>) {
                slot = &object;
            } else {
                Component* c = FindComponentForReference(
                    object, component, typeid(Target),
                    [](SceneObject& o) -> Component* { return o.GetComponent<Target>(); });
                Target* typed = dynamic_cast<Target*>(c);
                if (!typed) return false;
                slot = typed;
            }
            return true;
        };
    } else if constexpr (IsAssetRef<T>::value) {
        t.kind = Kind::Asset;
        t.clear = [](void* f) { *static_cast<T*>(f) = {}; };
        t.load = [](void* f, const std::string& path, std::string& error) {
            T& slot = *static_cast<T*>(f);
            slot = Assets::Load<typename IsAssetRef<T>::Asset>(path, &error);
            return static_cast<bool>(slot);
        };
    } else if constexpr (IsAssetLink<T>::value) {
        // Only the path: the file may be in a content pack that is not here yet, and a missing
        // one is reported where it is first used. The content checker has it loaded here, so
        // that a missing or broken one is reported at the JSON path that names it.
        t.kind = Kind::Asset;
        t.clear = [](void* f) { *static_cast<T*>(f) = {}; };
        t.load = [](void* f, const std::string& path, std::string& error) {
            T link(path);
            if (Assets::ResolvesLinksWhenRead() && !link.Load(&error)) return false;
            *static_cast<T*>(f) = std::move(link);
            return true;
        };
    } else {
        // Anything else is a registered record (a JSON object of its fields).
        static_assert(std::is_class_v<T>, "no reader for this field type");
        t.kind = Kind::Record;
    }
    return t;
}

}  // namespace detail

template <class Owner, class Member>
FieldInfo MakeField(const char* name, Member member) {
    using M = std::remove_reference_t<decltype(std::declval<Owner&>().*member)>;
    const FieldType* type = &FIELD_TYPE_OF<M>;
    return FieldInfo{name, [member, type](void* owner, const nlohmann::json& value, ReadContext& ctx) {
                         ReadField(*type, &(static_cast<Owner*>(owner)->*member), value, ctx);
                     }};
}

template <class C, class... Fields>
bool RegisterComponentType(std::string name, Fields&&... fields) {
    ComponentInfo info;
    info.name = std::move(name);
    info.type = typeid(C);
    (info.fields.push_back(std::forward<Fields>(fields)), ...);
    info.create = [] { return std::unique_ptr<Component>(new C()); };
    info.self = [](Component* c) -> void* { return static_cast<C*>(c); };
    Registry::Add(std::move(info));
    return true;
}

template <class R, class... Fields>
bool RegisterRecordType(std::string name, Fields&&... fields) {
    RecordInfo info;
    info.name = std::move(name);
    info.type = typeid(R);
    (info.fields.push_back(std::forward<Fields>(fields)), ...);
    Registry::Add(std::move(info));
    return true;
}

template <class E>
bool RegisterEnumType(std::string name, std::initializer_list<std::pair<const char*, long long>> members) {
    EnumInfo info;
    info.name = std::move(name);
    for (const auto& [n, v] : members) info.members.emplace_back(n, v);
    Registry::Add(typeid(E), std::move(info));
    return true;
}

// Registers a record type as a data asset: a JSON file of its fields, loaded by path.
void RegisterRecordAssetLoader(std::type_index type, std::function<std::shared_ptr<void>()> make);

}  // namespace engine

#define YANDREL_CAT_(a, b) a##b
#define YANDREL_CAT(a, b) YANDREL_CAT_(a, b)
#define YFIELD(member) ::engine::MakeField<Self>(#member, &Self::member)

#define YANDREL_REGISTER_COMPONENT(Type, ...)                                                          \
    template <>                                                                                        \
    struct engine::Reflect<Type> {                                                                     \
        using Self = Type;                                                                             \
        static bool Register() {                                                                       \
            return ::engine::RegisterComponentType<Self>(::engine::ShortTypeName(#Type) __VA_OPT__(, ) \
                                                             __VA_ARGS__);                             \
        }                                                                                              \
    };                                                                                                 \
    static const bool YANDREL_CAT(kYandrelRegistered, __LINE__) = ::engine::Reflect<Type>::Register();

#define YANDREL_REGISTER_RECORD(Type, ...)                                                          \
    template <>                                                                                     \
    struct engine::Reflect<Type> {                                                                  \
        using Self = Type;                                                                          \
        static bool Register() {                                                                    \
            return ::engine::RegisterRecordType<Self>(::engine::ShortTypeName(#Type) __VA_OPT__(, ) \
                                                          __VA_ARGS__);                             \
        }                                                                                           \
    };                                                                                              \
    static const bool YANDREL_CAT(kYandrelRegistered, __LINE__) = ::engine::Reflect<Type>::Register();

// A record that is also a data asset file (LevelList, a comics).
#define YANDREL_REGISTER_DATA_ASSET(Type, ...)                                                       \
    YANDREL_REGISTER_RECORD(Type __VA_OPT__(, ) __VA_ARGS__)                                         \
    static const bool YANDREL_CAT(kYandrelAsset, __LINE__) =                                         \
        (::engine::RegisterRecordAssetLoader(                                                        \
             typeid(Type), [] { return std::static_pointer_cast<void>(std::make_shared<Type>()); }), \
         true);

#define YANDREL_REGISTER_ENUM(Type, ...)                          \
    static const bool YANDREL_CAT(kYandrelRegistered, __LINE__) = \
        ::engine::RegisterEnumType<Type>(::engine::ShortTypeName(#Type), {__VA_ARGS__});
