// Field readers for content files, and the registration macros. Include this only from
// .cpp files: it brings in nlohmann/json.
//
//   // in the header:   class Foo : public engine::Component { YANDREL_REFLECT ... };
//   // in Foo.cpp:      YANDREL_REGISTER_COMPONENT(yandrel::Foo, YFIELD(_id), YFIELD(Speed))
//                       YANDREL_REGISTER_RECORD(yandrel::Row, YFIELD(LevelName))
//                       YANDREL_REGISTER_ENUM(yandrel::Kind, {"Glowing", 0}, {"Dark", 1})
#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/SceneObject.h"

namespace engine {

using Json = nlohmann::json;

// A fault in a content value; the reader adds the file and JSON path.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReadOptions {
    bool ignoreCase = false;     // match keys to fields without regard to letter case
    bool ignoreUnknown = false;  // skip keys that name no field instead of reporting them
};

// State of one read: the file, the JSON path being read, collected errors, and references
// to objects of the same file that can only be resolved once the whole tree exists.
class ReadContext {
public:
    using Resolver = std::function<SceneObject*(std::string_view path)>;

    // One step of the JSON path, taken for as long as the scope lives, so that no way out of
    // a reader (an early return, a thrown fault) can leave a stale step behind:
    //   auto at = ctx.At("layer");  ...  at.Error("layer must be 0 to 31");
    //   ctx.At("template").Error(message);
    class Scope {
    public:
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
        // Reports `message` at this step (and any steps taken inside it that are still open).
        void Error(std::string_view message) const { ctx_.Error(message); }
        // Runs `read` and reports a fault that it throws here, so that the fault names this
        // step and the reader around it goes on (the other elements of a list are still read).
        template <class Read>
        void Try(Read&& read) const {
            try {
                read();
            } catch (const std::exception& e) {
                Error(e.what());
            }
        }

    private:
        friend class ReadContext;
        Scope(ReadContext& ctx, std::string step);
        ReadContext& ctx_;
        size_t depth_;
    };

    explicit ReadContext(std::string file, ReadOptions options = {}) : file_(std::move(file)), options_(options) {}

    const std::string& file() const { return file_; }
    const ReadOptions& options() const { return options_; }
    [[nodiscard]] Scope At(std::string key) { return Scope(*this, std::move(key)); }
    [[nodiscard]] Scope At(size_t index) { return Scope(*this, std::to_string(index)); }
    std::string JsonPath() const;
    // "file: /objects/0/components/1/_id: message"
    std::string Where(std::string_view message) const;
    void Error(std::string_view message) { errors_.push_back(Where(message)); }
    // An error that already names its own file and path (from a nested read).
    void AddError(std::string error) { errors_.push_back(std::move(error)); }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    void Defer(std::function<void(const Resolver&)> fixup);
    // Runs the deferred fixups against `resolver`; unresolved paths become errors.
    void ResolveReferences(const Resolver& resolver);

private:
    struct Fixup {
        std::string where;
        std::function<void(const Resolver&)> fn;
    };
    std::string file_;
    ReadOptions options_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<Fixup> fixups_;
};

// Reads every key of `value` into the fields of `owner`, reporting faults per field.
void ReadFields(const RecordInfo& info, void* owner, const Json& value, ReadContext& ctx,
                const std::vector<std::string>& reservedKeys = {});

// Anything without a codec of its own is a registered record (a JSON object of its fields).
template <class T, class Enable = void>
struct FieldCodec {
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        static_assert(std::is_class_v<T>, "no reader for this field type");
        const RecordInfo* info = Registry::FindRecord(typeid(T));
        if (!info) throw ContentError("record type is not registered");
        if (!v.is_object()) throw ContentError("expected an object");
        ReadFields(*info, &out, v, ctx);
    }
};

template <class T>
void ReadValue(const Json& value, T& out, ReadContext& ctx) {
    FieldCodec<T>::Read(value, out, ctx);
}

template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, bool& out, ReadContext&) {
        if (!v.is_boolean()) throw ContentError("expected true or false");
        out = v.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, ReadContext&) {
        if (v.is_number_integer()) {
            out = v.get<T>();
        } else if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>()))) {
            out = static_cast<T>(v.get<double>());
        } else {
            throw ContentError("expected a whole number");
        }
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& v, T& out, ReadContext&) {
        if (!v.is_number()) throw ContentError("expected a number");
        out = v.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, std::string& out, ReadContext&) {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_string()) throw ContentError("expected a text");
        out = v.get<std::string>();
    }
};

long long ReadEnumValue(const Json& v, std::type_index type);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& v, T& out, ReadContext&) { out = static_cast<T>(ReadEnumValue(v, typeid(T))); }
};

void ReadFloats(const Json& v, float* out, int count);

template <>
struct FieldCodec<glm::vec2> {
    static void Read(const Json& v, glm::vec2& out, ReadContext&) { ReadFloats(v, &out.x, 2); }
};
template <>
struct FieldCodec<glm::vec3> {
    static void Read(const Json& v, glm::vec3& out, ReadContext&) { ReadFloats(v, &out.x, 3); }
};
template <>
struct FieldCodec<glm::vec4> {
    static void Read(const Json& v, glm::vec4& out, ReadContext&) { ReadFloats(v, &out.x, 4); }
};
template <>
struct FieldCodec<Color> {
    static void Read(const Json& v, Color& out, ReadContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        out.clear();
        if (v.is_null()) return;
        if (!v.is_array()) throw ContentError("expected a list");
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            auto at = ctx.At(i);
            at.Try([&] { FieldCodec<T>::Read(v[i], out[i], ctx); });
        }
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(const Json& v, std::optional<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        out.emplace();
        FieldCodec<T>::Read(v, *out, ctx);
    }
};

template <class K, class T>
struct FieldCodec<std::map<K, T>> {
    static void Read(const Json& v, std::map<K, T>& out, ReadContext& ctx) {
        static_assert(std::is_same_v<K, std::string>, "maps in content are keyed by text");
        out.clear();
        if (v.is_null()) return;
        if (!v.is_object()) throw ContentError("expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            auto at = ctx.At(it.key());
            at.Try([&] { FieldCodec<T>::Read(it.value(), out[it.key()], ctx); });
        }
    }
};

// {"ref": "Path/To/Object"} or {"ref": "Path", "component": "Type"}; null for none.
struct ReferenceSpec {
    std::string path;
    std::string component;
};
std::optional<ReferenceSpec> ReadReference(const Json& v);
Component* FindComponentForReference(SceneObject& object, const std::string& componentName, std::type_index wanted,
                                     const std::function<Component*(SceneObject&)>& byType);

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const Json& v, Handle<T>& out, ReadContext& ctx) {
        out.reset();
        auto spec = ReadReference(v);
        if (!spec) return;
        Handle<T>* slot = &out;  // the owner does not move while its file is being read
        ctx.Defer([slot, spec = *spec](const ReadContext::Resolver& resolve) {
            SceneObject* object = resolve(spec.path);
            if (!object) throw ContentError("no object at \"" + spec.path + "\"");
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = object;
            } else {
                Component* c = FindComponentForReference(*object, spec.component, typeid(T),
                                                         [](SceneObject& o) -> Component* { return o.GetComponent<T>(); });
                T* typed = dynamic_cast<T*>(c);
                if (!typed) throw ContentError("\"" + spec.path + "\" has no component of the referenced kind");
                *slot = typed;
            }
        });
    }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static void Read(const Json& v, AssetRef<T>& out, ReadContext&) {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            out = {};
            return;
        }
        if (!v.is_string()) throw ContentError("expected an asset path");
        std::string error;
        out = Assets::Load<T>(v.get<std::string>(), &error);
        if (!out) throw ContentError(error);
    }
};

template <class Owner, class Member>
FieldInfo MakeField(const char* name, Member member) {
    using M = std::remove_reference_t<decltype(std::declval<Owner&>().*member)>;
    return FieldInfo{name, [member](void* owner, const Json& value, ReadContext& ctx) {
                         FieldCodec<M>::Read(value, static_cast<Owner*>(owner)->*member, ctx);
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

#define YANDREL_REGISTER_COMPONENT(Type, ...)                                                      \
    template <>                                                                                    \
    struct engine::Reflect<Type> {                                                                 \
        using Self = Type;                                                                         \
        static bool Register() {                                                                   \
            return ::engine::RegisterComponentType<Self>(::engine::ShortTypeName(#Type) __VA_OPT__(, ) __VA_ARGS__); \
        }                                                                                          \
    };                                                                                             \
    static const bool YANDREL_CAT(kYandrelRegistered, __LINE__) = ::engine::Reflect<Type>::Register();

#define YANDREL_REGISTER_RECORD(Type, ...)                                                         \
    template <>                                                                                    \
    struct engine::Reflect<Type> {                                                                 \
        using Self = Type;                                                                         \
        static bool Register() {                                                                   \
            return ::engine::RegisterRecordType<Self>(::engine::ShortTypeName(#Type) __VA_OPT__(, ) __VA_ARGS__); \
        }                                                                                          \
    };                                                                                             \
    static const bool YANDREL_CAT(kYandrelRegistered, __LINE__) = ::engine::Reflect<Type>::Register();

// A record that is also a data asset file (LevelList, a comics).
#define YANDREL_REGISTER_DATA_ASSET(Type, ...)                                                     \
    YANDREL_REGISTER_RECORD(Type __VA_OPT__(, ) __VA_ARGS__)                                       \
    static const bool YANDREL_CAT(kYandrelAsset, __LINE__) = (::engine::RegisterRecordAssetLoader( \
        typeid(Type), [] { return std::static_pointer_cast<void>(std::make_shared<Type>()); }), true);

#define YANDREL_REGISTER_ENUM(Type, ...)                                                           \
    static const bool YANDREL_CAT(kYandrelRegistered, __LINE__) =                                  \
        ::engine::RegisterEnumType<Type>(::engine::ShortTypeName(#Type), {__VA_ARGS__});
