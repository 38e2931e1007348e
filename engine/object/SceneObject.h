// A node of a scene: name, layer, active flag, transform, ordered children and ordered
// components. Owned by its parent or its scene; everything else refers to it by Handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* FindChild(std::string_view name) const;
    // Re-parents keeping the world placement (worldPositionStays) or the local one.
    // A null parent makes the object a root of its scene.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    // Appends a child to a tree that is still being built (not yet in a world).
    SceneObject* AddDetachedChild(std::unique_ptr<SceneObject> child);
    Scene* scene() const { return scene_; }
    World* world() const;

    // Waiting to be destroyed at the end of the frame (itself or an ancestor).
    bool IsPendingDestroy() const;
    // Names from the root joined by "/".
    std::string Path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component; on an object active in the hierarchy its OnCreate and OnEnable run
    // before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    // Searches skip components and objects waiting to be destroyed.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->pendingDestroy_) continue;
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->pendingDestroy_) continue;
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (pendingDestroySelf_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        if (pendingDestroySelf_) return;
        GetComponents<T>(out);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (o->pendingDestroySelf_) return nullptr;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // True when `other` is this object or one of its descendants.
    bool IsSelfOrAncestorOf(const SceneObject& other) const;

private:
    friend class World;
    friend class Scene;

    void SetSceneRecursive(Scene* scene);

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroySelf_ = false;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
