// A loaded scene: its build index, its name and its root objects in authored order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/SceneObject.h"

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex) : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const { return world_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    bool IsUnloading() const { return unloading_; }

    SceneObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class SceneObject;

    World& world_;
    std::string name_;
    int buildIndex_;
    bool unloading_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
