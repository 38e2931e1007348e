#include "engine/content/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/base/ObjectPath.h"
#include "engine/content/Codec.h"
#include "engine/content/Content.h"
#include "engine/object/World.h"

namespace engine {
namespace {

constexpr int kMaxTemplateDepth = 16;

const std::vector<std::string> kObjectKeys = {"name",     "layer",    "active",     "position", "rotation",
                                              "scale",    "components", "children", "template", "overrides"};
const std::vector<std::string> kComponentReserved = {"type", "enabled"};
const std::vector<std::string> kOverrideReserved = {"path", "component", "index", "active"};


SceneObject* FindRelative(SceneObject* from, std::string_view path) {
    for (const auto& part : SplitObjectPath(path)) {
        if (!from) return nullptr;
        from = from->FindChild(part);
    }
    return from;
}

class TreeBuilder {
public:
    explicit TreeBuilder(ReadContext& ctx) : ctx_(ctx) {}

    std::unique_ptr<SceneObject> Build(const Json& entry, int depth) {
        if (!entry.is_object()) {
            ctx_.Error("expected an object entry");
            return nullptr;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            bool known = false;
            for (const auto& k : kObjectKeys) known = known || k == it.key();
            if (!known) {
                ctx_.Push(it.key());
                ctx_.Error("unknown object key \"" + it.key() + "\"");
                ctx_.Pop();
            }
        }
        std::unique_ptr<SceneObject> object;
        if (entry.contains("template")) {
            object = BuildPlacement(entry, depth);
            if (!object) return nullptr;
        } else {
            std::string name = "Object";
            if (entry.contains("name")) Read(entry, "name", name);
            object = std::make_unique<SceneObject>(name);
        }
        ApplyCommon(entry, *object);
        if (entry.contains("components")) BuildComponents(entry["components"], *object);
        if (entry.contains("children")) {
            ctx_.Push("children");
            const Json& children = entry["children"];
            if (!children.is_array()) {
                ctx_.Error("expected a list of objects");
            } else {
                for (size_t i = 0; i < children.size(); ++i) {
                    ctx_.Push(i);
                    if (auto child = Build(children[i], depth)) object->AddDetachedChild(std::move(child));
                    ctx_.Pop();
                }
            }
            ctx_.Pop();
        }
        return object;
    }

private:
    template <class T>
    bool Read(const Json& entry, const char* key, T& out) {
        ctx_.Push(key);
        bool ok = true;
        try {
            ReadValue(entry[key], out, ctx_);
        } catch (const std::exception& e) {
            ctx_.Error(e.what());
            ok = false;
        }
        ctx_.Pop();
        return ok;
    }

    void ApplyCommon(const Json& entry, SceneObject& object) {
        if (entry.contains("name") && entry.contains("template")) {
            std::string name;
            if (Read(entry, "name", name)) object.SetName(name);
        }
        if (entry.contains("layer")) {
            int layer = 0;
            if (Read(entry, "layer", layer)) {
                if (layer < 0 || layer > 31) {
                    ctx_.Push("layer");
                    ctx_.Error("layer must be 0 to 31");
                    ctx_.Pop();
                } else {
                    object.SetLayer(layer);
                }
            }
        }
        if (entry.contains("active")) {
            bool active = true;
            if (Read(entry, "active", active)) object.SetActive(active);
        }
        if (entry.contains("position")) {
            glm::vec3 p{0.0f};
            if (Read(entry, "position", p)) object.transform().SetLocalPosition(p);
        }
        if (entry.contains("rotation")) {
            glm::vec3 r{0.0f};
            if (Read(entry, "rotation", r)) object.transform().SetLocalEulerAngles(r);
        }
        if (entry.contains("scale")) {
            if (entry["scale"].is_number()) {
                const float s = entry["scale"].get<float>();
                object.transform().SetLocalScale(glm::vec3(s));
            } else {
                glm::vec3 s{1.0f};
                if (Read(entry, "scale", s)) object.transform().SetLocalScale(s);
            }
        }
    }

    void BuildComponents(const Json& list, SceneObject& object) {
        ctx_.Push("components");
        if (!list.is_array()) {
            ctx_.Error("expected a list of components");
            ctx_.Pop();
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            ctx_.Push(i);
            const Json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                ctx_.Error("a component entry needs a \"type\"");
            } else {
                const std::string type = c["type"].get<std::string>();
                const ComponentInfo* info = Registry::FindComponent(type);
                if (!info) {
                    ctx_.Error("unknown component type \"" + type + "\"");
                } else {
                    std::unique_ptr<Component> component = info->create();
                    if (c.contains("enabled")) {
                        bool enabled = true;
                        if (Read(c, "enabled", enabled)) component->SetEnabled(enabled);
                    }
                    ReadFields(*info, info->self(component.get()), c, ctx_, kComponentReserved);
                    object.AttachComponent(std::move(component));
                }
            }
            ctx_.Pop();
        }
        ctx_.Pop();
    }

    std::unique_ptr<SceneObject> BuildPlacement(const Json& entry, int depth) {
        std::string path;
        if (!Read(entry, "template", path)) return nullptr;
        if (depth >= kMaxTemplateDepth) {
            ctx_.Push("template");
            ctx_.Error("templates nest too deep (does \"" + path + "\" contain itself?)");
            ctx_.Pop();
            return nullptr;
        }
        std::string error;
        AssetRef<Template> tpl = Assets::Load<Template>(path, &error);
        if (!tpl) {
            ctx_.Push("template");
            ctx_.Error(error);
            ctx_.Pop();
            return nullptr;
        }
        ReadContext inner(tpl->path(), ctx_.options());
        TreeBuilder innerBuilder(inner);
        std::unique_ptr<SceneObject> object = innerBuilder.Build(tpl->root(), depth + 1);
        if (object) {
            SceneObject* root = object.get();
            inner.ResolveReferences([root](std::string_view p) { return FindRelative(root, p); });
        }
        for (const auto& e : inner.errors()) ctx_.AddError(e);
        if (!object) return nullptr;
        object->SetName(tpl->name());
        if (entry.contains("overrides")) ApplyOverrides(entry["overrides"], *object);
        return object;
    }

    void ApplyOverrides(const Json& list, SceneObject& instance) {
        ctx_.Push("overrides");
        if (!list.is_array()) {
            ctx_.Error("expected a list of overrides");
            ctx_.Pop();
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            ctx_.Push(i);
            const Json& o = list[i];
            std::string path;
            if (o.is_object() && o.contains("path")) Read(o, "path", path);
            SceneObject* target = o.is_object() ? FindRelative(&instance, path) : nullptr;
            if (!target) {
                ctx_.Error("override target \"" + path + "\" is not in the template");
            } else {
                if (o.contains("active")) {
                    bool active = true;
                    if (Read(o, "active", active)) target->SetActive(active);
                }
                if (o.contains("component")) ApplyComponentOverride(o, *target);
            }
            ctx_.Pop();
        }
        ctx_.Pop();
    }

    void ApplyComponentOverride(const Json& o, SceneObject& target) {
        std::string type;
        int index = 0;
        Read(o, "component", type);
        if (o.contains("index")) Read(o, "index", index);
        const ComponentInfo* info = Registry::FindComponent(type);
        Component* found = nullptr;
        int seen = 0;
        for (const auto& c : target.components()) {
            if (c->TypeName() == type && seen++ == index) found = c.get();
        }
        if (!info || !found) {
            ctx_.Error("no component \"" + type + "\" to override on \"" + target.name() + "\"");
            return;
        }
        ReadFields(*info, info->self(found), o, ctx_, kOverrideReserved);
    }

    ReadContext& ctx_;
};

}  // namespace

std::string SceneLoader::ScenePath(const std::string& sceneName) { return "scenes/" + sceneName; }

bool SceneLoader::BuildScene(const std::string& sceneName, std::vector<std::unique_ptr<SceneObject>>& roots) {
    std::string error;
    const std::string path = ScenePath(sceneName);
    auto text = Content::ReadText(path, &error);
    if (!text) {
        Log::Error("SceneLoader: " + error);
        return false;
    }
    const std::string file = Content::Resolve(path, {".json"});
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        Log::Error("SceneLoader: " + file + ": a scene file is an object with a list \"objects\"");
        return false;
    }
    ReadContext ctx(file);
    TreeBuilder builder(ctx);
    const Json& objects = json["objects"];
    ctx.Push("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        ctx.Push(i);
        if (auto root = builder.Build(objects[i], 0)) roots.push_back(std::move(root));
        ctx.Pop();
    }
    ctx.Pop();
    ctx.ResolveReferences([&roots](std::string_view p) -> SceneObject* {
        const auto parts = SplitObjectPath(p);
        if (parts.empty()) return nullptr;
        for (const auto& root : roots) {
            if (root->name() == parts[0]) {
                SceneObject* o = root.get();
                for (size_t i = 1; i < parts.size() && o; ++i) o = o->FindChild(parts[i]);
                return o;
            }
        }
        return nullptr;
    });
    for (const auto& e : ctx.errors()) Log::Error(e);
    return true;
}

std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(const Template& tpl, std::vector<std::string>& errors) {
    ReadContext ctx(tpl.path());
    TreeBuilder builder(ctx);
    std::unique_ptr<SceneObject> object = builder.Build(tpl.root(), 1);
    if (object) {
        SceneObject* root = object.get();
        ctx.ResolveReferences([root](std::string_view p) { return FindRelative(root, p); });
        object->SetName(tpl.name());
    }
    errors = ctx.errors();
    return object;
}

SceneObject* Instantiate(World& world, const Template& tpl, SceneObject* parent) {
    std::vector<std::string> errors;
    std::unique_ptr<SceneObject> tree = SceneLoader::BuildTemplate(tpl, errors);
    for (const auto& e : errors) Log::Error(e);
    if (!tree) return nullptr;
    tree->SetName(tpl.name() + "(Clone)");
    return world.Attach(std::move(tree), parent);
}

SceneObject* Instantiate(World& world, const AssetRef<Template>& tpl, SceneObject* parent) {
    if (!tpl) {
        Log::Error("Instantiate(): no template given");
        return nullptr;
    }
    return Instantiate(world, *tpl, parent);
}

}  // namespace engine
