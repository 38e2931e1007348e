// A tutorial trigger area, made by an element spawner: the first body to enter its trigger
// volume completes the area's action, and the area goes.
#pragma once

#include "game/tutorial/TutorialKeyElementBehaviour.h"

namespace yandrel {

class TutorialTriggerableAreaBehaviour : public TutorialKeyElementBehaviour {
protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace yandrel
