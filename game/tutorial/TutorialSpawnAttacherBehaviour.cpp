/*
 * All the work happens once, in OnStart: the marker is found by name, its world position becomes a
 * scaled screen point, and that point goes into both the transform and the anchored position. A
 * missing marker is logged and ends the work before either write.
 */
#include "game/tutorial/TutorialSpawnAttacherBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"

YANDREL_REGISTER_COMPONENT(yandrel::TutorialSpawnAttacherBehaviour)

namespace yandrel {
namespace {

// The interface layout writes an element's world position from its rectangle every frame, so
// the hint keeps its place through its anchored position: the one that puts its pivot on the
// given screen pixel within its parent's last laid-out rectangle.
void KeepPivotAt(engine::SceneObject& hint, glm::vec2 screen) {
    auto* rect = hint.GetComponent<engine::RectTransform>();
    engine::SceneObject* parent = hint.parent();
    auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    // The anchored position needs both rectangles; without them only the transform position set by
    // OnStart remains.
    if (!rect || !parentRect) return;
    if (!parentRect->laidOut() && hint.world()) engine::UiSystem::Layout(*hint.world());
    // The lower bound keeps the division below finite when the parent is scaled to zero.
    const glm::vec2 scale = glm::max(glm::abs(parentRect->screenScale()), glm::vec2(1e-6f));
    const glm::vec2 size = parentRect->rectSize();
    const glm::vec2 aMin = rect->anchorMin * size;
    const glm::vec2 aMax = rect->anchorMax * size;
    const glm::vec2 pivotLocal = (screen - parentRect->screenMin()) / scale;
    // Example for x: parent size 800, left edge at pixel 100, scale 2. Pixel 1100 gives a local
    // 500; with both anchors and the pivot at 0.5 the reference is 400, so the anchored position
    // is 100.
    rect->anchoredPosition = pivotLocal - (aMin + (aMax - aMin) * rect->pivot);
}

}  // namespace

void TutorialSpawnAttacherBehaviour::OnStart() {
    engine::SceneObject* marker = FindIndiceInLevel();
    if (!marker) {
        engine::Log::Error("TutorialSpawnAttacherBehaviour.Start(): Complementary spawn for " + object().name() +
                           " not found!");
        return;
    }
    const glm::vec3 position = TranslateToWorldPositionOnScreen(marker->transform().position());
    transform().SetPosition(position);
    KeepPivotAt(object(), {position.x, position.y});
}

engine::SceneObject* TutorialSpawnAttacherBehaviour::FindIndiceInLevel() const {
    const std::string wanted = object().name() + "Spawn";
    engine::SceneObject* found = nullptr;
    world().ForEachObject([&](engine::SceneObject& o) {
        // The first match wins; later objects of the same name are passed over.
        if (!found && o.name() == wanted && o.activeInHierarchy() && !o.IsPendingDestroy()) found = &o;
    });
    return found;
}

glm::vec3 TutorialSpawnAttacherBehaviour::TranslateToWorldPositionOnScreen(const glm::vec3& position) const {
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 screen = camera ? camera->WorldToScreenPoint(position) : position;
    const Definitions* definitions = Main::Definitions();
    const float scale = definitions ? definitions->CameraProjectionScaleDefinition : 1.0f;
    // A scale of 2 turns (640, 360, 10) into (320, 180, 5). Without definitions the scale is 1 and
    // the point stays as it is.
    return screen * (1.0f / scale);
}

}  // namespace yandrel
