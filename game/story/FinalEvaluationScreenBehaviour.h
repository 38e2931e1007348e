// The screen after the story's last screen: it moves on to the donation scene.
#pragma once

#include "engine/object/Component.h"

namespace yandrel {

class FinalEvaluationScreenBehaviour : public engine::Component {
protected:
    void OnStart() override;
};

}  // namespace yandrel
