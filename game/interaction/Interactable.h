// The common part of dialogue and decision points: in-range tracking through the player's
// detector (OnInteractableInRange / OnInteractableOutOfRange) and, every frame, the tap test
// that starts the interaction: the tap's ray first hits this interactable, the pointer is not
// over the interface, the player is in range, and no decision or dialogue window is open.
// Coming in range applies the explored look, which stays when the player walks away.
#pragma once

#include "engine/object/Component.h"
#include "game/interaction/IInteractable.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace yandrel {

class IInputListener;

class Interactable : public engine::Component, public IInteractable {
public:
    bool IsInteractable() const override { return _isInteractable; }
    void StartInteraction() override = 0;

    // True while a decision or dialogue window exists that is not being destroyed: the
    // player answers it before anything else starts.
    static bool IsAnyInteractionWindowOpen(const engine::World& world);

protected:
    // Subscribes to the two range events, in-range first.
    void OnEnable() override;
    void OnDisable() override;
    // The tap test.
    void OnUpdate() override;

    // Called each time the player comes in range.
    virtual void UpdateMaterialBasedOnState() = 0;

    // The in-game input (through the tutorial's filter); null outside the in-game scene.
    static IInputListener* _inputListener();

private:
    // The object is this interactable's own object or one of its descendants.
    bool IsPartOfThisInteractable(const engine::SceneObject& detectedObject) const;
    void SetInteractivity(engine::SceneObject& detectedObject);
    void DisableInteractivity(engine::SceneObject& detectedObject);
    bool HasPlayerInteractedWithThis() const;

    bool _isInteractable = false;
};

}  // namespace yandrel
