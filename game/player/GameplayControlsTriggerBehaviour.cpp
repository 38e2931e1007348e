/*
 * Turns the component's enable and disable callbacks into the hub's popup events, which
 * ControlsManager answers by locking and unlocking the controls.
 */
#include "game/player/GameplayControlsTriggerBehaviour.h"

#include "engine/content/Registration.h"
#include "game/core/EventAggregator.h"

YANDREL_REGISTER_COMPONENT(yandrel::GameplayControlsTriggerBehaviour)

namespace yandrel {

void GameplayControlsTriggerBehaviour::OnEnable() { EventAggregator::OnWindowPopupShow.Raise(); }

void GameplayControlsTriggerBehaviour::OnDisable() { EventAggregator::OnWindowPopupHide.Raise(); }

}  // namespace yandrel
