// Underlines a text view with a run of "_" one character shorter than its text, once,
// before the first frame; later changes of the text do not change the underline.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class TextUnderlineBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnStart() override;

private:
    engine::Handle<engine::SceneObject> _textUnderlineObject;
};

}  // namespace yandrel
