// Lets an authored animation announce the end of a fade-in on the event hub: the clip's
// event calls EmitFadeInFinished.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class FxAnimationHandlingProvider : public engine::Component {
public:
    void EmitFadeInFinished();
};

}  // namespace yandrel
