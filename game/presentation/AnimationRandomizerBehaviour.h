// Starts a looping animation at a random phase, so that several copies do not move in step.
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"

namespace engine {
class Animator;
}

namespace yandrel {

class AnimationRandomizerBehaviour : public engine::Component {
    YANDREL_REFLECT
protected:
    void OnStart() override;

private:
    bool IsEntryStateIn(const engine::Animator& animator) const;
    void StartEntryAnimationAtRandomTime(engine::Animator& animator);

    std::string _entryStateName;
};

}  // namespace yandrel
