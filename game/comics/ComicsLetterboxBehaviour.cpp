#include "game/comics/ComicsLetterboxBehaviour.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

YANDREL_REGISTER_COMPONENT(yandrel::ComicsLetterboxBehaviour, YFIELD(_picture), YFIELD(_pictureSize),
                           YFIELD(_pictureCenterHeight))

namespace yandrel {

void ComicsLetterboxBehaviour::Frame() {
    engine::Camera* camera = object().GetComponent<engine::Camera>();
    engine::SpriteRenderer* picture = _picture.get();
    if (!camera || !picture || _pictureSize.x <= 0.0f || _pictureSize.y <= 0.0f) return;

    if (const auto& sprite = picture->sprite()) {
        const glm::vec2 native = sprite->worldSize();
        if (native.x > 0.0f && native.y > 0.0f) {
            const glm::vec2 scale = _pictureSize / native;
            picture->object().transform().SetLocalScale({scale.x, scale.y, 1.0f});
        }
    }

    const float aspect = std::max(camera->aspect(), 1e-3f);
    const float visibleHeight = std::max(_pictureSize.y, _pictureSize.x / aspect);
    camera->orthographic = true;
    camera->orthographicSize = visibleHeight * 0.5f;

    // The share of the window's height at which the picture's centre can stand with the
    // whole picture in view.
    const float half = _pictureSize.y / (2.0f * visibleHeight);
    const float center = std::clamp(_pictureCenterHeight, half, 1.0f - half);
    const glm::vec3 at = picture->object().transform().localPosition();
    const glm::vec3 own = object().transform().localPosition();
    object().transform().SetLocalPosition({at.x, at.y - (center - 0.5f) * visibleHeight, own.z});
}

}  // namespace yandrel
