/*
 * Polls the back binding each frame and, on a press, searches the whole world for the one target
 * to call. The choice is made afresh each time, so screens need not register or unregister as they
 * open and close.
 */
#include "game/core/BackKeyManager.h"

#include <climits>

#include "engine/content/Registration.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/IBackKeyTarget.h"
#include "game/core/KeyBindings.h"

YANDREL_REGISTER_COMPONENT(yandrel::BackKeyManager)

namespace yandrel {
namespace {

// INT_MIN for a target without a canvas lets it win only when no later target qualifies.
int SortOrderOf(const engine::Component& target) {
    const engine::Canvas* canvas = target.object().GetComponentInParent<engine::Canvas>();
    if (!canvas) canvas = target.object().GetComponentInChildren<engine::Canvas>();
    return canvas ? canvas->sortOrder : INT_MIN;
}

}  // namespace

IBackKeyTarget* BackKeyManager::FrontMostTarget(const engine::World& world) {
    std::vector<engine::Component*> components;
    world.FindAll(components);
    IBackKeyTarget* front = nullptr;
    int frontOrder = INT_MIN;
    // Hierarchy order is drawing order within a sort order: a later equal one is on top.
    for (engine::Component* component : components) {
        // The components come as the engine's base type; the cast gives null for those that do not
        // implement the interface.
        auto* target = dynamic_cast<IBackKeyTarget*>(component);
        if (!target || !component->IsActiveAndEnabled() || !target->TakesBackKey()) continue;
        const int order = SortOrderOf(*component);
        // Only a strictly lower order is passed over: with orders 5, 10, 10 the third target wins.
        if (front && order < frontOrder) continue;
        front = target;
        frontOrder = order;
    }
    return front;
}

bool BackKeyManager::DispatchBackKey(engine::World& world) {
    IBackKeyTarget* target = FrontMostTarget(world);
    if (!target) return false;
    target->OnBackKey();
    return true;
}

void BackKeyManager::OnUpdate() {
    if (KeyBindings::Current().Down(KeyAction::Back)) DispatchBackKey(world());
}

}  // namespace yandrel
