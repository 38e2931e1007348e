// Base class of everything attached to a scene object. The world calls the protected steps
// below in the documented order (see World.h); game code overrides the ones it needs.
#pragma once

#include <string>

#include "engine/base/Assert.h"
#include "engine/object/Object.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const {
        YANDREL_ASSERT_OR_THROW(owner_, "Component.object(): the component was never added to an object");
        return *owner_;
    }
    Transform& transform() const;
    // The world the component's object is in. Only lifecycle steps and what they call may ask:
    // a component on a tree that is still being built has none (asserted).
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its enabling step has run.
    bool IsActiveAndEnabled() const { return enabledCalled_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // The registered type name ("Definitions"); the C++ type name when unregistered.
    std::string TypeName() const;
    // "Root/Child/Object (TypeName)", for log lines.
    std::string Describe() const;

protected:
    Component() = default;

    // Runs once, when the object is first active in the hierarchy (at once on creation).
    virtual void OnCreate() {}
    // Runs right after OnCreate and on every later enabling or activation.
    virtual void OnEnable() {}
    // Runs once, at the start of the first update phase after the component was enabled.
    virtual void OnStart() {}
    // Runs every frame while enabled and active in the hierarchy.
    virtual void OnUpdate() {}
    // Runs on disabling, deactivation and destruction; only after an OnEnable.
    virtual void OnDisable() {}
    // Runs last, on destruction, for components whose OnCreate ran.
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool pendingDestroy_ = false;
    // Its object is being torn down: nothing enables it again.
    bool tornDown_ = false;
};

}  // namespace engine
