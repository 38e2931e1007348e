/*
 * Maintains the object tree and tells the World when a change switches part of it on or off.
 * activeSelf_ is an object's own setting, while activeInHierarchy_ also depends on its ancestors.
 * SetActive and SetParent weigh the two and call Activate or Deactivate only when the effective
 * state has to change.
 */
#include "engine/object/SceneObject.h"

#include <algorithm>

#include "engine/object/Scene.h"
#include "engine/object/World.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go without lifecycle calls: the world has run them already
    // (or the tree never entered a world).
    children_.clear();
    components_.clear();
}

World* SceneObject::world() const { return scene_ ? &scene_->world() : nullptr; }

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World* w = world();
    if (!w) return;
    // Under an inactive parent, switching on only records the flag.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (active && parentActive) {
        w->Activate(*this);
    } else if (!active && activeInHierarchy_) {
        w->Deactivate(*this);
    }
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

bool SceneObject::IsPendingDestroy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->pendingDestroySelf_) return true;
    }
    return false;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    // Each ancestor goes in front, so walking upwards still gives Root/Child/Object.
    for (const SceneObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
    return path;
}

bool SceneObject::IsSelfOrAncestorOf(const SceneObject& other) const {
    for (const SceneObject* o = &other; o; o = o->parent_) {
        if (o == this) return true;
    }
    return false;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // Runs last because the component's OnCreate may use its object, which needs owner_ and the
    // entry in components_.
    if (World* w = world(); w && activeInHierarchy_) w->CreateAndEnable(*raw);
    return raw;
}

SceneObject* SceneObject::AddDetachedChild(std::unique_ptr<SceneObject> child) {
    SceneObject* raw = child.get();
    raw->parent_ = this;
    // The new parent changes the child's world placement.
    raw->transform_.MarkDirty();
    children_.push_back(std::move(child));
    return raw;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent || scene_)) return;
    if (parent && IsSelfOrAncestorOf(*parent)) return;  // would make a cycle

    // Read before the links change, since these values depend on the old parent.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy_;

    // Take ownership out of the old container.
    std::unique_ptr<SceneObject> self;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            // The pointer is moved out first, so erasing the entry destroys only an empty
            // unique_ptr and not this object.
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_) {
        take(parent_->children_);
    } else if (scene_) {
        take(scene_->roots_);
    }
    if (!self) return;  // a detached root is owned by whoever created it; it cannot move itself

    // A new parent brings its own scene; without one the object becomes a root of the scene it is
    // in.
    Scene* newScene = parent ? parent->scene_ : scene_;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else if (newScene) {
        newScene->roots_.push_back(std::move(self));
    }
    // Descendants carry their own scene_ pointer, so the whole subtree is updated before world()
    // is asked below.
    SetSceneRecursive(newScene);
    transform_.MarkDirty();

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        // Divided per axis: a world scale of 2 under a parent scale of 4 needs a local scale of
        // 0.5.
        transform_.SetLocalScale(worldScale / parentScale);
    }

    World* w = world();
    // Compared with wasActive below, so a move between two active parents calls neither Activate
    // nor Deactivate.
    const bool nowActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : newScene != nullptr);
    if (!w) {
        activeInHierarchy_ = false;
    } else if (nowActive && !wasActive) {
        w->Activate(*this);
    } else if (!nowActive && wasActive) {
        w->Deactivate(*this);
    }
}

}  // namespace engine
