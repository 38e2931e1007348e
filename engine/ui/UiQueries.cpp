/*
 * Answers from live state: the click query runs a layout pass itself, and may scroll a view,
 * before it reads a rectangle.
 */
#include "engine/ui/UiQueries.h"

#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::optional<glm::vec2> UiClickPoint(const SceneObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    // The world is checked here because the layout calls below dereference it.
    if (!object.GetComponentInParent<Canvas>() || !object.world()) return std::nullopt;
    UiSystem::Layout(*object.world());
    const auto* rt = object.GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return std::nullopt;
    // In a scroll view, the element is first scrolled into view, as a player would scroll it.
    if (auto* view = object.parent() ? object.parent()->GetComponentInParent<ScrollView>() : nullptr) {
        view->Reveal(*rt);
        // The rectangle keeps its place from before the scroll until this second pass moves it.
        UiSystem::Layout(*object.world());
    }
    return rt->screenCenter();
}

std::optional<std::string> UiTextOf(const SceneObject& object) {
    if (const auto* text = object.GetComponent<Text>()) return text->text();
    return std::nullopt;
}

std::optional<glm::vec2> WorldToWindowPoint(const glm::vec3& world) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    if (p.z < 0.0f) return std::nullopt;
    // With a scale of 2, target pixel (100, 50) becomes window pixel (200, 100); the depth is
    // dropped.
    return glm::vec2(p) * camera->targetToWindowScale();
}

}  // namespace engine
