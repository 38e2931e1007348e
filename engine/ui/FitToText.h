// Makes an element (a card) as tall as one of its texts needs: the card keeps what it has
// around the text (its title, its rule, its buttons) and the text's rectangle grows or shrinks
// to the text's laid-out lines, between `minHeight` (layout units: what the card's buttons
// and title need) and `maxScreenShare` of the window's height. Beyond that the text no longer
// fits its rectangle (the layout report says so). The card keeps its anchors' centre; its
// authored height is used until the text has been laid out once.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {

class Text;

class FitToText : public Component {
    YANDREL_REFLECT
public:
    Handle<Text> text;
    float minHeight = 0.0f;
    float maxScreenShare = 0.7f;

    // The height (layout units) the last layout found, or below 0 before one did.
    float fittedHeight() const { return fittedHeight_; }
    void SetFittedHeight(float h) { fittedHeight_ = h; }

private:
    float fittedHeight_ = -1.0f;
};

}  // namespace engine
