// The common part of dialogue and decision points: in-range tracking through the player's
// detector (OnInteractableInRange / OnInteractableOutOfRange) and, every frame, the tap test
// that starts the interaction: the tap's ray first hits this interactable, the pointer is not
// over the interface, the player is in range, and no decision or dialogue window is open.
// A tap on it while the player is out of range walks the player to the nearest walkable point
// in range (InteractableReach) and starts the interaction on arrival, unless another tap
// comes first; the tap counts only as far as the tutorial's filter and the player's abilities
// let it (no path finding or no walking for that tap: no walk).
// Coming in range applies the explored look, which stays when the player walks away.
#pragma once

#include <glm/vec3.hpp>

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
    // `tapped`: a tap (through the filter) started this frame, wherever it landed.
    bool HasPlayerInteractedWithThis(bool& tapped) const;
    void WalkIntoRange();
    void FollowWalkIntoRange(bool tapped);

    bool _isInteractable = false;
    // A tap out of range is walking the player to _walkTarget to interact on arrival.
    bool _isWalkingToInteract = false;
    glm::vec3 _walkTarget{0.0f};
};

}  // namespace yandrel
