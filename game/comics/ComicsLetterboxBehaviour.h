// Frames the comics picture for the comics screen's camera (on the camera's object, a
// sibling of the picture): the whole picture in view at its own aspect, filling the window's
// width or height, with bars of the camera's background beside or above and below it. In a
// window taller than the picture, the picture's centre stands at _pictureCenterHeight of the
// window's height (as far as the picture stays whole), so that on a phone the slide text
// below it has room of its own. The picture is scaled to _pictureSize whatever its pixels.
// A picture taller than wide (a slide's portrait picture, shown in a window taller than
// wide) is scaled to _portraitPictureSize instead, fills the window's width up to
// _portraitPictureShare of its height, stands at the top, and the text band (_textBand, when
// set) reaches up to its lower edge, so that the slide's text stands right under it.
#pragma once

#include <glm/vec2.hpp>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class RectTransform;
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
    // The text band's authored top, or the picture's lower edge (a share of the window's
    // height from the bottom) when that is higher.
    void PlaceTextBand(float pictureBottom);

    engine::Handle<engine::SpriteRenderer> _picture;
    glm::vec2 _pictureSize{9.6f, 5.4f};  // world units, 16:9
    float _pictureCenterHeight = 0.5f;   // 0 bottom .. 1 top of the window
    glm::vec2 _portraitPictureSize{5.4f, 7.2f};  // world units, 3:4
    float _portraitPictureShare = 0.62f;         // of the window's height, at most
    engine::Handle<engine::RectTransform> _textBand;
    float _textBandTop = -1.0f;  // the band's authored anchorMax.y, read on first use
};

}  // namespace yandrel
