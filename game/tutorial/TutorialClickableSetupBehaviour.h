// Makes its object the only tappable thing of the level while a tutorial step needs it: Setup
// enables the input filter component on the same object (which marks the object), Cleanup
// disables it. The filter component is switched off as soon as this one is created, so no key
// element is marked before its step begins.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace yandrel {

class InputFilterBehaviour;

class TutorialClickableSetupBehaviour : public engine::Component {
public:
    void Setup();
    void Cleanup();

protected:
    void OnCreate() override;

private:
    engine::Handle<InputFilterBehaviour> _inputFilter;
};

}  // namespace yandrel
