/*
 * Finds a scene's root object by exact name; among duplicates the first wins.
 */
#include "engine/object/Scene.h"

namespace engine {

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->name() == name) return root.get();
    }
    return nullptr;
}

}  // namespace engine
