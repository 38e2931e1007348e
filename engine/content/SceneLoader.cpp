/*
 * Turns scene and template JSON into trees of objects that are not yet attached to a world. An
 * entry becomes a bare object or a copy of a placed template, then takes its common values, its
 * components and, by recursion, its children. References between objects wait in the read context
 * while the tree grows and are resolved once it is whole. A placed template is read in a context
 * of its own, whose errors pass on to the placing file. Most faults cost only the part they are
 * in: it is reported and the build goes on.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ObjectPath.h"
#include "engine/content/Codec.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/object/World.h"

namespace engine {
namespace {

// Generations of objects in one built tree, placed templates included. The tree builder and
// the world's walks over a hierarchy recurse once per generation, so a hostile file must not
// choose their depth; authored screens stay far below this.
constexpr int kMaxObjectDepth = 64;
// Templates placed within templates, counted along one chain of placements.
constexpr int kMaxTemplateDepth = 16;

// A new key that Build or ApplyCommon reads must be added here too, or it is reported as unknown.
const std::vector<std::string> kObjectKeys = {"name",  "layer",      "active",   "position", "rotation",
                                              "scale", "components", "children", "template", "overrides"};
const std::vector<std::string> kComponentReserved = {"type", "enabled"};
// Keys of an override that are not component fields. They go to ReadFields with the entry, and
// they are the keys accepted when no component is named.
const std::vector<std::string> kOverrideReserved = {"path", "component", "index", "active"};

bool IsOneOf(const std::string& key, const std::vector<std::string>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Walks down one child name per part; a path without parts gives `from` itself. A missing child
// ends the walk with null, also when it is the last part.
SceneObject* FindRelative(SceneObject* from, std::string_view path) {
    for (const auto& part : SplitObjectPath(path)) {
        if (!from) return nullptr;
        from = from->FindChild(part);
    }
    return from;
}

// A template file as its authors name it: "templates/Crate" for <root>/templates/Crate.json.
std::string ContentName(const std::string& file) {
    std::string name = file;
    const std::string root = Content::Root() + "/";
    if (name.compare(0, root.size(), root) == 0) name.erase(0, root.size());
    const std::string json = ".json";
    // The length test comes first so that the subtraction cannot wrap around on a name shorter
    // than the extension.
    if (name.size() > json.size() && name.compare(name.size() - json.size(), json.size(), json) == 0) {
        name.erase(name.size() - json.size());
    }
    return name;
}

// The templates being built, outermost first: a template that turns up again on this chain
// places itself, which would never end.
using TemplateChain = std::vector<const Template*>;

// The chain with the template that would come next, for error texts: "templates/A -> templates/B
// -> templates/A".
std::string Describe(const TemplateChain& chain, const Template& next) {
    std::string text;
    for (const Template* t : chain) text += ContentName(t->path()) + " -> ";
    return text + ContentName(next.path());
}

// Builds the entries of one file. A nested template gets a builder of its own, since a context
// names a single file, but the chain is shared by reference so that the inner builder sees the
// outer placements.
class TreeBuilder {
public:
    TreeBuilder(ReadContext& ctx, TemplateChain& chain) : ctx_(ctx), chain_(chain) {}

    // `depth` is the object's generation in the tree being built (0 for a root).
    std::unique_ptr<SceneObject> Build(const Json& entry, int depth) {
        if (!entry.is_object()) {
            ctx_.Error("expected an object entry");
            return nullptr;
        }
        // Depth counts from 0, so generations 0 to 63 are built and an entry at 64 is refused.
        if (depth >= kMaxObjectDepth) {
            ctx_.Error("objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                       " generations; this one is left out with everything under it");
            return nullptr;
        }
        // An unknown key is reported but does not stop the object from being built.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!IsOneOf(it.key(), kObjectKeys)) {
                ctx_.At(it.key()).Error("unknown object key \"" + it.key() + "\"");
            }
        }
        std::unique_ptr<SceneObject> object;
        if (entry.contains("template")) {
            object = BuildPlacement(entry, depth);
            // The cause has been reported by then, so the entry is dropped without a second error.
            if (!object) return nullptr;
        } else {
            if (entry.contains("overrides"))
                ctx_.At("overrides").Error("\"overrides\" belong to a \"template\"");
            std::string name = "Object";
            if (entry.contains("name")) Read(entry, "name", name);
            object = std::make_unique<SceneObject>(name);
        }
        // Runs after the template copy and its overrides are done, so what the placing entry says
        // about the root wins over both. Components and children of the entry are then added to
        // those the template brought.
        ApplyCommon(entry, *object);
        if (entry.contains("components")) BuildComponents(entry["components"], *object);
        if (entry.contains("children")) {
            auto at = ctx_.At("children");
            const Json& children = entry["children"];
            if (!children.is_array()) {
                at.Error("expected a list of objects");
            } else {
                for (size_t i = 0; i < children.size(); ++i) {
                    auto childAt = ctx_.At(i);
                    // A child that cannot be built is skipped and its siblings are still read.
                    if (auto child = Build(children[i], depth + 1))
                        object->AddDetachedChild(std::move(child));
                }
            }
        }
        return object;
    }

private:
    // Reads one key and reports a thrown fault at that key instead of letting it escape. Callers
    // use `out` only when this returns true. The key must be present, as indexing a const JSON
    // object with a missing key is undefined; callers test for it first.
    template <class T>
    bool Read(const Json& entry, const char* key, T& out) {
        bool ok = false;
        ctx_.At(key).Try([&] {
            ReadValue(entry[key], out, ctx_);
            ok = true;
        });
        return ok;
    }

    // Sets only what the entry names and what could be read. Anything else keeps the value the
    // object came with, which for a placement is the template's.
    void ApplyCommon(const Json& entry, SceneObject& object) {
        // A plain object got its name when it was constructed; a placement carries the template's
        // name until here.
        if (entry.contains("name") && entry.contains("template")) {
            std::string name;
            if (Read(entry, "name", name)) object.SetName(name);
        }
        if (entry.contains("layer")) {
            int layer = 0;
            if (Read(entry, "layer", layer)) {
                if (layer < 0 || layer > 31) {
                    ctx_.At("layer").Error("layer must be 0 to 31");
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
            // A single number scales evenly: 2 becomes (2, 2, 2).
            if (entry["scale"].is_number()) {
                const float s = entry["scale"].get<float>();
                object.transform().SetLocalScale(glm::vec3(s));
            } else {
                glm::vec3 s{1.0f};
                if (Read(entry, "scale", s)) object.transform().SetLocalScale(s);
            }
        }
    }

    // An entry without a usable type is reported and skipped, and the components after it are
    // still built.
    void BuildComponents(const Json& list, SceneObject& object) {
        auto at = ctx_.At("components");
        if (!list.is_array()) {
            at.Error("expected a list of components");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto componentAt = ctx_.At(i);
            const Json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                componentAt.Error("a component entry needs a \"type\"");
                continue;
            }
            const std::string type = c["type"].get<std::string>();
            const ComponentInfo* info = Registry::FindComponent(type);
            if (!info) {
                componentAt.Error("unknown component type \"" + type + "\"");
                continue;
            }
            std::unique_ptr<Component> component = info->create();
            if (c.contains("enabled")) {
                bool enabled = true;
                if (Read(c, "enabled", enabled)) component->SetEnabled(enabled);
            }
            // The field readers cast the void pointer straight to the registered class, so it must
            // come from `self`; a Component pointer may hold another address when the class has
            // several bases. Fields are read before the component is attached.
            ReadFields(*info, info->self(component.get()), c, ctx_, kComponentReserved);
            object.AttachComponent(std::move(component));
        }
    }

    // Overrides are read with the placing file's context, after the template's own references are
    // resolved. A reference set in an override therefore waits for the placing file's tree and is
    // looked up by that file's paths.
    std::unique_ptr<SceneObject> BuildPlacement(const Json& entry, int depth) {
        std::unique_ptr<SceneObject> object = BuildPlacedTemplate(entry, depth);
        if (object && entry.contains("overrides")) ApplyOverrides(entry["overrides"], *object);
        return object;
    }

    // The copy of the template that `entry` places, before its overrides.
    std::unique_ptr<SceneObject> BuildPlacedTemplate(const Json& entry, int depth) {
        std::string path;
        if (!Read(entry, "template", path)) return nullptr;
        auto at = ctx_.At("template");
        std::string error;
        AssetRef<Template> tpl = Assets::Load<Template>(path, &error);
        if (!tpl) {
            at.Error(error);
            return nullptr;
        }
        // Compared by path, so the same file is recognised even through another Template object.
        for (const Template* outer : chain_) {
            if (outer->path() == tpl->path()) {
                at.Error("template \"" + ContentName(tpl->path()) +
                         "\" places itself: " + Describe(chain_, *tpl));
                return nullptr;
            }
        }
        // Under a scene the chain starts empty, so 16 placements may nest and the 17th is refused.
        // BuildTemplate starts with its own template on the chain, which leaves room for 15 below
        // it.
        if (chain_.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
            at.Error("templates nest more than " + std::to_string(kMaxTemplateDepth) +
                     " deep: " + Describe(chain_, *tpl));
            return nullptr;
        }
        // The chain holds plain pointers; this one is taken off again while `tpl` still exists.
        chain_.push_back(tpl.get());
        ReadContext inner(tpl->path(), ctx_.options());
        TreeBuilder innerBuilder(inner, chain_);
        // The template's root takes the generation of the entry that places it, so the depth limit
        // counts on through templates rather than starting afresh in each.
        std::unique_ptr<SceneObject> object = innerBuilder.Build(tpl->root(), depth);
        chain_.pop_back();
        if (object) {
            SceneObject* root = object.get();
            // Paths in a template start below its root, so the root's name is not part of them and
            // renaming the root later does no harm.
            inner.ResolveReferences([root](std::string_view p) { return FindRelative(root, p); });
        }
        // Copied after resolving, so that unresolved references are included, and also when no
        // object came out, since these errors tell why.
        for (const auto& e : inner.errors()) ctx_.AddError(e);
        if (object) object->SetName(tpl->name());
        return object;
    }

    // Overrides apply in list order, so the later of two that set the same value wins. One whose
    // target is missing is skipped.
    void ApplyOverrides(const Json& list, SceneObject& instance) {
        auto at = ctx_.At("overrides");
        if (!list.is_array()) {
            at.Error("expected a list of overrides");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto overrideAt = ctx_.At(i);
            const Json& o = list[i];
            if (!o.is_object()) {
                overrideAt.Error("expected an override {\"path\": ..., ...}");
                continue;
            }
            std::string path;
            if (o.contains("path")) Read(o, "path", path);
            // Without a "path" the search starts and ends with an empty text, meant for the placed
            // root itself.
            SceneObject* target = FindRelative(&instance, path);
            if (!target) {
                overrideAt.Error("override target \"" + path + "\" is not in the template");
                continue;
            }
            if (o.contains("active")) {
                bool active = true;
                if (Read(o, "active", active)) target->SetActive(active);
            }
            if (o.contains("component")) {
                ApplyComponentOverride(o, *target);
            } else {
                // Fields without a component would be dropped unseen.
                for (auto it = o.begin(); it != o.end(); ++it) {
                    if (!IsOneOf(it.key(), kOverrideReserved)) {
                        ctx_.At(it.key()).Error("unknown override key \"" + it.key() +
                                                "\" (fields need a \"component\")");
                    }
                }
            }
        }
    }

    // `index` counts only components of the named type, from 0. With Light, Door, Light and index
    // 1, the first Light compares 0 and raises `seen` to 1, Door is passed over uncounted, and the
    // second Light matches.
    void ApplyComponentOverride(const Json& o, SceneObject& target) {
        std::string type;
        int index = 0;
        if (!Read(o, "component", type)) return;
        if (o.contains("index")) Read(o, "index", index);
        const ComponentInfo* info = Registry::FindComponent(type);
        Component* found = nullptr;
        int seen = 0;
        for (const auto& c : target.components()) {
            if (c->TypeName() == type && seen++ == index) found = c.get();
        }
        // An index beyond the last match, or a negative one, ends here as well.
        if (!info || !found) {
            ctx_.At("component")
                .Error("no component \"" + type + "\" (index " + std::to_string(index) +
                       ") to override on \"" + target.name() + "\"");
            return;
        }
        ReadFields(*info, info->self(found), o, ctx_, kOverrideReserved);
    }

    ReadContext& ctx_;
    TemplateChain& chain_;
};

void LogAll(const ReadContext& ctx) {
    for (const auto& e : ctx.errors()) Log::Error(e);
}

}  // namespace

std::string SceneLoader::ScenePath(const std::string& sceneName) {
    return "scenes/" + sceneName;
}

// Appends to `roots` without clearing it. False means that the file could not be read or parsed,
// or has no list of objects; faults inside the list are logged and the result is still true, with
// the objects that could be built.
bool SceneLoader::BuildScene(const std::string& sceneName, std::vector<std::unique_ptr<SceneObject>>& roots) {
    std::string error;
    const std::string path = ScenePath(sceneName);
    auto text = Content::ReadText(path, FileKind::SCENE, &error);
    if (!text) {
        Log::Error("SceneLoader.BuildScene(): " + error);
        return false;
    }
    // The resolved name is what parse errors and the read context show as the file.
    const std::string file = Content::Resolve(path, {".json", ".txt"});
    Json json;
    if (!JsonText::Parse(*text, file, json, error)) {
        Log::Error(error);
        return false;
    }
    ReadContext ctx(file);
    if (!json.is_object()) {
        ctx.Error("a scene file is an object with a list \"objects\"");
        LogAll(ctx);
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "objects") ctx.At(it.key()).Error("unknown scene key \"" + it.key() + "\"");
    }
    if (!json.contains("objects")) {
        ctx.Error("a scene file needs a list \"objects\"");
        LogAll(ctx);
        return false;
    }
    // Starts empty because a scene is not a template and cannot be placed.
    TemplateChain chain;
    TreeBuilder builder(ctx, chain);
    {
        auto at = ctx.At("objects");
        const Json& objects = json["objects"];
        if (!objects.is_array()) {
            at.Error("expected a list of objects");
            LogAll(ctx);
            return false;
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            auto objectAt = ctx.At(i);
            if (auto root = builder.Build(objects[i], 0)) roots.push_back(std::move(root));
        }
    }
    // Runs once the roots are built, so a reference may point to an object later in the file.
    // Unlike in a template, the first part names a root: "Hud/Score" is the child Score of the
    // root Hud. Only the first root of that name is searched.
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
    // Logged last, so that references which could not be resolved are in the list.
    LogAll(ctx);
    return true;
}

// Builds a template as a tree of its own. `errors` is replaced, not added to, and may hold faults
// even when an object is returned; the caller decides what to do with them. Null means that the
// root entry itself could not be built.
std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(const Template& tpl,
                                                        std::vector<std::string>& errors) {
    ReadContext ctx(tpl.path());
    // With the template already on the chain, a placement of it anywhere inside is caught the
    // first time.
    TemplateChain chain{&tpl};
    TreeBuilder builder(ctx, chain);
    std::unique_ptr<SceneObject> object = builder.Build(tpl.root(), 0);
    if (object) {
        SceneObject* root = object.get();
        ctx.ResolveReferences([root](std::string_view p) { return FindRelative(root, p); });
        object->SetName(tpl.name());
    }
    errors = ctx.errors();
    return object;
}

// The tree is built and its references resolved before the world receives it. Errors are logged,
// but a tree with faulty parts is still attached; only a missing root gives null.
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
