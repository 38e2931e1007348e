/*
 * Turns parsed JSON into live memory, steered by the descriptors that types register. ReadField
 * switches on a field's kind and writes the value through an untyped pointer. Lists, maps,
 * optionals and records lead back into it, records by way of ReadFields. A bad value is thrown as
 * ContentError, and ReadFields, ReadList and ReadMap read each child inside its own Try, so one
 * fault does not end the reading of its siblings. References to objects are only noted during the
 * walk and assigned in a deferred step.
 */
#include "engine/content/Codec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// The loop runs over the keys of the JSON, not over the registered fields, so a field the file
// does not mention keeps the value it already holds.
void ReadFields(const RecordInfo& info, void* owner, const Json& value, ReadContext& ctx,
                const std::vector<std::string>& reservedKeys) {
    if (!value.is_object()) {
        ctx.Error("expected an object");
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        bool reserved = false;
        // Reserved keys are matched exactly, even when ignoreCase is on, and are left out before
        // the lookup so that they are not reported as unknown fields.
        for (const auto& r : reservedKeys) reserved = reserved || r == key;
        if (reserved) continue;
        auto at = ctx.At(key);
        const FieldInfo* field = info.FindField(key, ctx.options().ignoreCase);
        if (!field) {
            if (!ctx.options().ignoreUnknown) at.Error(info.name + " has no field \"" + key + "\"");
        } else {
            at.Try([&] { field->read(owner, it.value(), ctx); });
        }
    }
}

// Returns the member's number, found from a number or from a name. A fraction such as 2.0 is
// neither an integer nor a string to the JSON library and is refused.
long long ReadEnumValue(const Json& v, std::type_index type) {
    const EnumInfo* info = Registry::FindEnum(type);
    if (v.is_number_integer()) {
        // Above the range of long long no member can match, and the conversion would wrap.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<long long>::max()) {
            throw ContentError(v.dump() + " is no member of " + (info ? info->name : "the enumeration"));
        }
        const long long n = v.get<long long>();
        if (info) {
            // The number must equal one member. With members 1 and 2, a combined 3 is refused.
            for (const auto& [name, value] : info->members) {
                if (value == n) return n;
            }
            throw ContentError(std::to_string(n) + " is no member of " + info->name);
        }
        // Without a registration there is nothing to compare with, so a number passes unchecked,
        // while a name is refused further down.
        return n;
    }
    if (!v.is_string()) throw ContentError("expected an enumeration member name");
    if (!info) throw ContentError("enumeration is not registered");
    const std::string s = v.get<std::string>();
    for (const auto& [name, value] : info->members) {
        if (name == s) return value;
    }
    std::string known;
    for (const auto& [name, value] : info->members) known += (known.empty() ? "" : ", ") + name;
    throw ContentError("\"" + s + "\" is no member of " + info->name + " (" + known + ")");
}

// `out` must have room for `count` floats in a row. They are written as they are read, so a fault
// at element 2 leaves elements 0 and 1 already replaced.
void ReadFloats(const Json& v, float* out, int count) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) {
        throw ContentError("expected a list of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        if (!v[i].is_number()) throw ContentError("expected a list of " + std::to_string(count) + " numbers");
        out[i] = v[i].get<float>();
    }
}

namespace {

void ReadColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character it cannot use. For "#12345G" that is the G, so
            // `end` is not at the terminator and the text falls through to the error.
            if (end && *end == '\0') {
                const bool alpha = s.size() == 9;
                // Eight digits carry alpha in the lowest byte. "#FF800080" gives n >> 8 =
                // 0xFF8000, so r = 1, g = 128 / 255 (about 0.5), b = 0, and alpha is 0x80 / 255,
                // also about 0.5. Six digits are the colour already, and alpha becomes 1.
                const unsigned long rgb = alpha ? n >> 8 : n;
                out.r = ((rgb >> 16) & 0xFF) / 255.0f;
                out.g = ((rgb >> 8) & 0xFF) / 255.0f;
                out.b = (rgb & 0xFF) / 255.0f;
                out.a = alpha ? (n & 0xFF) / 255.0f : 1.0f;
                return;
            }
        }
        throw ContentError("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Channels in a list are taken as they stand, neither divided by 255 nor clamped. With
        // three of them alpha keeps the 1 set here. Collecting them in `c` first leaves `out`
        // untouched when a later channel is no number.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) throw ContentError("expected colour channels as numbers");
            c[i] = v[i].get<float>();
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    throw ContentError("expected a colour: [r, g, b, a] or \"#RRGGBB\"");
}

[[noreturn]] void RefuseOutOfRange(const Json& v, const FieldType& type) {
    throw ContentError(v.dump() + " is out of range: expected a whole number from " +
                       std::to_string(type.minInteger) + " to " + std::to_string(type.maxInteger));
}

// The whole number `v` holds, refused unless the field's type holds it exactly. Every range is
// checked before a conversion, since converting a number outside the target's range is
// undefined (a double) or silently wraps (an integer).
long long ReadInteger(const Json& v, const FieldType& type) {
    // This test has to come first, because is_number_integer is true for unsigned numbers as well,
    // and reading one above the range of long long as signed would wrap.
    if (v.is_number_unsigned()) {
        const unsigned long long n = v.get<unsigned long long>();
        if (n > type.maxInteger) RefuseOutOfRange(v, type);
        return static_cast<long long>(n);
    }
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        // The n > 0 test guards the cast: -1 as unsigned would be 2^64 - 1 and look larger than
        // the maximum of a signed field.
        if (n < type.minInteger || (n > 0 && static_cast<unsigned long long>(n) > type.maxInteger))
            RefuseOutOfRange(v, type);
        return n;
    }
    if (!v.is_number_float()) throw ContentError("expected a whole number");
    // A whole number written with a zero fraction (3.0) or an exponent (1e6) counts as one.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) throw ContentError("expected a whole number");
    // The maxima are 2^k - 1; from 2^53 on a double rounds them up to 2^k, which is out of range.
    const double upper = static_cast<double>(type.maxInteger);
    // For a maximum of 255 the double is exact, so 255.0 passes and 256.0 is refused. For 2^63 - 1
    // `upper` becomes 2^63, and a value equal to it must be refused too.
    const bool above = type.maxInteger >= (1ull << 53) ? d >= upper : d > upper;
    if (above || d < static_cast<double>(type.minInteger)) RefuseOutOfRange(v, type);
    // Values from 2^63 up fit an unsigned field but not long long, so a non-negative double goes
    // through unsigned long long first. The result then carries the same 64 bits as a negative
    // number.
    return d < 0 ? static_cast<long long>(d) : static_cast<long long>(static_cast<unsigned long long>(d));
}

void ReadRecord(const std::type_info& type, void* out, const Json& v, ReadContext& ctx) {
    const RecordInfo* info = Registry::FindRecord(type);
    if (!info) throw ContentError("record type is not registered");
    // ReadFields would report this itself and return. Throwing here hands the fault to the caller
    // instead, as the other readers do.
    if (!v.is_object()) throw ContentError("expected an object");
    ReadFields(*info, out, v, ctx);
}

// The old content goes first, so null gives an empty list and a reading never appends to what was
// there.
void ReadList(const FieldType& type, void* out, const Json& v, ReadContext& ctx) {
    type.clear(out);
    if (v.is_null()) return;
    if (!v.is_array()) throw ContentError("expected a list");
    // The full size is set before any element is read, because a reference element keeps its
    // address for the deferred step and must not be moved by later growth. It also keeps
    // positions: in [1, "x", 3] read as integers, the fault at index 1 is reported and 3 still
    // lands at index 2.
    type.resize(out, v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        auto at = ctx.At(i);
        at.Try([&] { ReadField(*type.element, type.at(out, i), v[i], ctx); });
    }
}

// Replaces the whole map, with null giving an empty one. Deferred references hold on to the
// address that `slot` returns, so adding later keys must not move earlier values.
void ReadMap(const FieldType& type, void* out, const Json& v, ReadContext& ctx) {
    type.clear(out);
    if (v.is_null()) return;
    if (!v.is_object()) throw ContentError("expected an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        auto at = ctx.At(it.key());
        at.Try([&] { ReadField(*type.element, type.slot(out, it.key()), it.value(), ctx); });
    }
}

// References name objects of the same file, so they are resolved once the whole tree exists.
void ReadObjectReference(const FieldType& type, void* out, const Json& v, ReadContext& ctx) {
    // Cleared before anything can fail, so a null, a malformed reference or a path that resolves
    // to nothing does not leave the former target in place.
    type.clear(out);
    auto spec = ReadReference(v);
    if (!spec) return;
    // The owner does not move while its file is being read.
    ctx.Defer([out, assign = type.assign, spec = *spec](const ReadContext::Resolver& resolve) {
        // Runs after ReadField has returned. `assign` and the spec are therefore captured as
        // copies, and `out` is the one thing that must still be at its old address.
        SceneObject* object = resolve(spec.path);
        if (!object) throw ContentError("no object at \"" + spec.path + "\"");
        if (!assign(out, *object, spec.component)) {
            throw ContentError("\"" + spec.path + "\" has no component of the referenced kind");
        }
    });
}

// Null and an empty text both mean no asset. For a path, `load` fills the field or supplies the
// message that is thrown.
void ReadAsset(const FieldType& type, void* out, const Json& v) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        type.clear(out);
        return;
    }
    if (!v.is_string()) throw ContentError("expected an asset path");
    std::string error;
    if (!type.load(out, v.get<std::string>(), error)) throw ContentError(error);
}

}  // namespace

// `field` must point to an object of exactly the type that `type` describes, since the casts below
// cannot check it.
void ReadField(const FieldType& type, void* field, const Json& v, ReadContext& ctx) {
    using Kind = FieldType::Kind;
    switch (type.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) throw ContentError("expected true or false");
            *static_cast<bool*>(field) = v.get<bool>();
            return;
        case Kind::Integer:
            // The width and signedness of the field are known to its descriptor alone, so the
            // checked number is stored through setInteger and not through a cast here.
            type.setInteger(field, ReadInteger(v, type));
            return;
        case Kind::Float:
            if (!v.is_number()) throw ContentError("expected a number");
            *static_cast<float*>(field) = v.get<float>();
            return;
        case Kind::Double:
            if (!v.is_number()) throw ContentError("expected a number");
            *static_cast<double*>(field) = v.get<double>();
            return;
        case Kind::String: {
            auto& out = *static_cast<std::string*>(field);
            // Null is accepted as an empty text, whereas booleans, numbers, vectors and colours
            // refuse it.
            if (v.is_null()) {
                out.clear();
                return;
            }
            if (!v.is_string()) throw ContentError("expected a text");
            out = v.get<std::string>();
            return;
        }
        case Kind::Vec2:
            // Hands over the address of x and relies on the components of a glm vector lying next
            // to each other.
            ReadFloats(v, &static_cast<glm::vec2*>(field)->x, 2);
            return;
        case Kind::Vec3:
            ReadFloats(v, &static_cast<glm::vec3*>(field)->x, 3);
            return;
        case Kind::Vec4:
            ReadFloats(v, &static_cast<glm::vec4*>(field)->x, 4);
            return;
        case Kind::Color:
            ReadColor(v, *static_cast<Color*>(field));
            return;
        case Kind::Enum:
            type.setInteger(field, ReadEnumValue(v, *type.type));
            return;
        case Kind::Record:
            ReadRecord(*type.type, field, v, ctx);
            return;
        case Kind::List:
            ReadList(type, field, v, ctx);
            return;
        case Kind::Optional:
            // Null is used up here and never reaches the element's reader, so null for an optional
            // list means no list, not an empty one.
            if (v.is_null()) {
                type.clear(field);
                return;
            }
            ReadField(*type.element, type.emplace(field), v, ctx);
            return;
        case Kind::Map:
            ReadMap(type, field, v, ctx);
            return;
        case Kind::Reference:
            ReadObjectReference(type, field, v, ctx);
            return;
        case Kind::Asset:
            ReadAsset(type, field, v);
            return;
    }
}

// Checks the form only and looks nothing up. Each `contains` test comes before the matching `[]`,
// because indexing a const JSON object with an absent key is undefined.
std::optional<ReferenceSpec> ReadReference(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
        throw ContentError("expected a reference {\"ref\": \"Path/To/Object\"} or null");
    }
    ReferenceSpec spec;
    spec.path = v["ref"].get<std::string>();
    // Without this key the component name stays empty, which FindComponentForReference takes as a
    // search by type.
    if (v.contains("component")) {
        if (!v["component"].is_string()) throw ContentError("\"component\" must be a type name");
        spec.component = v["component"].get<std::string>();
    }
    return spec;
}

// With a name, the first component whose TypeName is exactly equal is returned, in the order the
// object lists them, or null if there is none. The object keeps ownership of the result.
Component* FindComponentForReference(SceneObject& object, const std::string& componentName,
                                     std::type_index wanted,
                                     const std::function<Component*(SceneObject&)>& byType) {
    if (componentName.empty()) return byType(object);
    for (const auto& c : object.components()) {
        if (c->TypeName() == componentName) return c.get();
    }
    return nullptr;
}

}  // namespace engine
