/*
 * Builds a component's path from the bottom up: its slot in the owner comes first, then the index
 * of each ancestor is put in front until a root is reached. AuthoredLocationOf joins that path to
 * the scene's file and falls back to less exact text for a part that cannot be found.
 */
#include "game/core/AuthoredLocation.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/Component.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"

namespace yandrel {
namespace {

template <class T>
long IndexIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    // Compares addresses, not contents, so two equal components keep separate indexes; -1 means
    // absent.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

}  // namespace

std::string JsonPathOf(const engine::Component& component,
                       const std::vector<std::unique_ptr<engine::SceneObject>>& roots) {
    const engine::SceneObject& owner = component.object();
    const long slot = IndexIn<engine::Component>(owner.components(), &component);
    if (slot < 0) return {};
    std::string path = "/components/" + std::to_string(slot);
    for (const engine::SceneObject* o = &owner; o; o = o->parent()) {
        // An object without a parent is a root, so its index comes from the given roots instead of
        // a child list.
        const long index = o->parent() ? IndexIn<engine::SceneObject>(o->parent()->children(), o)
                                       : IndexIn<engine::SceneObject>(roots, o);
        if (index < 0) return {};
        // Slot 2 on the second child of the first root grows from "/components/2" to
        // "/children/1/components/2" and then "/objects/0/children/1/components/2".
        path = (o->parent() ? "/children/" : "/objects/") + std::to_string(index) + path;
    }
    return path;
}

std::string AuthoredLocationOf(const engine::Component& component) {
    const engine::Scene* scene = component.object().scene();
    if (!scene) return component.Describe();
    const std::string scenePath = engine::SceneLoader::ScenePath(scene->name());
    const std::string file = engine::Content::Resolve(scenePath, {".json"});
    const std::string path = JsonPathOf(component, scene->roots());
    return (file.empty() ? scenePath : file) + ": " + (path.empty() ? component.Describe() : path);
}

}  // namespace yandrel
