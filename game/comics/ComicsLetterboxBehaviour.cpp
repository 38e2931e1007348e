/*
 * Fits an orthographic camera around one picture, again on each update. It picks a target size
 * from the sprite's shape, scales the picture to it, derives the view height that holds that size,
 * and shifts the camera so the picture's centre lands at the wanted share of the window. The text
 * band comes last, because it needs the lower edge those steps yield.
 */
#include "game/comics/ComicsLetterboxBehaviour.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"

YANDREL_REGISTER_COMPONENT(yandrel::ComicsLetterboxBehaviour, YFIELD(_picture), YFIELD(_pictureSize),
                           YFIELD(_pictureCenterHeight), YFIELD(_portraitPictureSize), YFIELD(_portraitPictureShare),
                           YFIELD(_textBand))

namespace yandrel {

void ComicsLetterboxBehaviour::Frame() {
    engine::Camera* camera = object().GetComponent<engine::Camera>();
    engine::SpriteRenderer* picture = _picture.get();
    if (!camera || !picture) return;

    bool tallPicture = false;
    glm::vec2 native{0.0f};
    if (const auto& sprite = picture->sprite(); sprite && picture->enabled()) {
        native = sprite->worldSize();
        tallPicture = native.y > native.x;
    }
    const glm::vec2 size = tallPicture ? _portraitPictureSize : _pictureSize;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    if (native.x > 0.0f && native.y > 0.0f) {
        const glm::vec2 scale = size / native;
        picture->object().transform().SetLocalScale({scale.x, scale.y, 1.0f});
    }

    const float aspect = std::max(camera->aspect(), 1e-3f);
    // A 9.6 by 5.4 picture at aspect 0.5 needs 9.6 / 0.5 = 19.2 units of height to fit its width.
    float visibleHeight = std::max(size.y, size.x / aspect);
    if (tallPicture && _portraitPictureShare > 0.0f) visibleHeight = std::max(visibleHeight, size.y / _portraitPictureShare);
    camera->orthographic = true;
    camera->orthographicSize = visibleHeight * 0.5f;

    // The share of the window's height at which the picture's centre can stand with the
    // whole picture in view.
    const float half = size.y / (2.0f * visibleHeight);
    // The view is at least as tall as the picture, so half stays at or below 0.5 and the clamp's
    // bounds stay in order. A tall picture asks for 1.0 and gets 1 - half, its top edge on the
    // window's top.
    const float center = std::clamp(tallPicture ? 1.0f : _pictureCenterHeight, half, 1.0f - half);
    const glm::vec3 at = picture->object().transform().localPosition();
    const glm::vec3 own = object().transform().localPosition();
    object().transform().SetLocalPosition({at.x, at.y - (center - 0.5f) * visibleHeight, own.z});
    PlaceTextBand(tallPicture ? center - half : 0.0f);
}

void ComicsLetterboxBehaviour::PlaceTextBand(float pictureBottom) {
    engine::RectTransform* band = _textBand.get();
    if (!band) return;
    // Read once, before the first write below; reading it again later would take a raised top for
    // the authored one.
    if (_textBandTop < 0.0f) _textBandTop = band->anchorMax.y;
    const float top = std::max(_textBandTop, pictureBottom);
    if (band->anchorMax.y != top) band->anchorMax.y = top;
}

}  // namespace yandrel
