/*
 * Gives the game one way to read the pointer against the interface and against the scene.
 * Interface tests use the position in window pixels, while physics rays use the scaled one, so the
 * two must not be mixed.
 */
#include "game/player/PlayerExtensions.h"

#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/player/IInputListener.h"
#include "game/player/IngameInputManager.h"

namespace yandrel::Extensions {
namespace {

// Every UI element under the screen point, topmost first.
const std::vector<engine::UiRaycastHit>& RaycastPointer(const engine::World& world,
                                                        const glm::vec3& position) {
    // Callers receive a reference to this one list, which the next call refills, so they must
    // finish reading before asking again.
    static std::vector<engine::UiRaycastHit> hits;  // reused: taps must not allocate
    hits.clear();
    engine::UiSystem::Layout(world);
    engine::UiSystem::RaycastAll({position.x, position.y}, hits);
    return hits;
}

}  // namespace

IInputListener* GetInputListener() {
    IngameInputManager* manager = Main::InputManager();
    return manager ? manager->InputListener() : nullptr;
}

bool IsPointerOverUi(const engine::World& world, IInputListener& listener) {
    return IsScreenPointOverUi(world, glm::vec2(listener.GetInputPosition()));
}

bool IsScreenPointOverUi(const engine::World& world, glm::vec2 screen) {
    // Looks through all hits, not just the topmost, so an element of another layer lying above
    // does not hide an interface element.
    for (const engine::UiRaycastHit& hit : RaycastPointer(world, glm::vec3(screen, 0.0f))) {
        if (hit.object && hit.object->layer() == ToInt(PhysicsLayerIndex::Ui)) return true;
    }
    return false;
}

glm::vec3 GetScaledInputPosition(IInputListener& inputListener) {
    const Definitions* definitions = Main::Definitions();
    // With a scale of 0.5 a pointer at (800, 600) becomes (400, 300); before the definitions exist
    // the position stays as it is.
    const float scale = definitions ? definitions->CameraProjectionScaleDefinition : 1.0f;
    return inputListener.GetInputPosition() * scale;
}

bool RaycastScaledPointer(IInputListener& inputListener, engine::RaycastHit& hit) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const glm::vec3 point = GetScaledInputPosition(inputListener);
    return engine::Physics::Raycast(camera->world(), camera->ScreenPointToRay({point.x, point.y}), hit);
}

}  // namespace yandrel::Extensions
