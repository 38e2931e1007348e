#include "engine/content/Codec.h"

#include <cassert>
#include <cstdlib>

#include "engine/content/JsonText.h"

namespace engine {

ReadContext::Scope::Scope(ReadContext& ctx, std::string step) : ctx_(ctx), depth_(ctx.path_.size()) {
    ctx_.path_.push_back(std::move(step));
}

ReadContext::Scope::~Scope() {
    // Scopes live on the stack of the readers, so they end in the reverse order they began.
    assert(ctx_.path_.size() == depth_ + 1);
    ctx_.path_.resize(depth_);
}

std::string ReadContext::JsonPath() const {
    return JsonText::Pointer(path_);
}

std::string ReadContext::Where(std::string_view message) const {
    return JsonText::Where(file_, JsonPath(), message);
}

void ReadContext::Defer(std::function<void(const Resolver&)> fixup) {
    fixups_.push_back(Fixup{Where(""), std::move(fixup)});
}

void ReadContext::ResolveReferences(const Resolver& resolver) {
    std::vector<Fixup> fixups;
    fixups.swap(fixups_);
    for (auto& f : fixups) {
        try {
            f.fn(resolver);
        } catch (const std::exception& e) {
            errors_.push_back(f.where + e.what());
        }
    }
}

void ReadFields(const RecordInfo& info, void* owner, const Json& value, ReadContext& ctx,
                const std::vector<std::string>& reservedKeys) {
    if (!value.is_object()) {
        ctx.Error("expected an object");
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        bool reserved = false;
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

long long ReadEnumValue(const Json& v, std::type_index type) {
    const EnumInfo* info = Registry::FindEnum(type);
    if (v.is_number_integer()) {
        const long long n = v.get<long long>();
        if (info) {
            for (const auto& [name, value] : info->members) {
                if (value == n) return n;
            }
            throw ContentError(std::to_string(n) + " is no member of " + info->name);
        }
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

void ReadFloats(const Json& v, float* out, int count) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) {
        throw ContentError("expected a list of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        if (!v[i].is_number()) throw ContentError("expected a list of " + std::to_string(count) + " numbers");
        out[i] = v[i].get<float>();
    }
}

void FieldCodec<Color>::Read(const Json& v, Color& out, ReadContext&) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
            if (end && *end == '\0') {
                const bool alpha = s.size() == 9;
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

std::optional<ReferenceSpec> ReadReference(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
        throw ContentError("expected a reference {\"ref\": \"Path/To/Object\"} or null");
    }
    ReferenceSpec spec;
    spec.path = v["ref"].get<std::string>();
    if (v.contains("component")) {
        if (!v["component"].is_string()) throw ContentError("\"component\" must be a type name");
        spec.component = v["component"].get<std::string>();
    }
    return spec;
}

Component* FindComponentForReference(SceneObject& object, const std::string& componentName, std::type_index wanted,
                                     const std::function<Component*(SceneObject&)>& byType) {
    if (componentName.empty()) return byType(object);
    for (const auto& c : object.components()) {
        if (c->TypeName() == componentName) return c.get();
    }
    return nullptr;
}

}  // namespace engine

