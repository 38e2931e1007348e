// A movement state that input can trigger.
#pragma once

namespace yandrel {

class ITriggerableState {
public:
    virtual ~ITriggerableState() = default;
    virtual bool IsTriggered() = 0;
    virtual void SetAsCurrentState() = 0;
};

}  // namespace yandrel
