// Frames the comics picture for the comics screen's camera (on the camera's object, a
// sibling of the picture): the whole picture in view at its own aspect, filling the window's
// width or height, with bars of the camera's background beside or above and below it. In a
// window taller than the picture, the picture's centre stands at _pictureCenterHeight of the
// window's height (as far as the picture stays whole), so that on a phone the slide text
// below it has room of its own. The picture is scaled to _pictureSize whatever its pixels.
#pragma once

#include <glm/vec2.hpp>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace yandrel {

class ComicsLetterboxBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    // Also when enabled, so the first frame drawn is framed already.
    void OnEnable() override { Frame(); }
    void OnUpdate() override { Frame(); }

private:
    void Frame();

    engine::Handle<engine::SpriteRenderer> _picture;
    glm::vec2 _pictureSize{9.6f, 5.4f};  // world units, 16:9
    float _pictureCenterHeight = 0.5f;   // 0 bottom .. 1 top of the window
};

}  // namespace yandrel
