/*
 * Raises the hub's set event on enable and its clear event on disable, so each mark is paired with
 * a removal.
 */
#include "game/player/InputFilterBehaviour.h"

#include "engine/content/Registration.h"
#include "game/core/EventAggregator.h"

YANDREL_REGISTER_COMPONENT(yandrel::InputFilterBehaviour)

namespace yandrel {

void InputFilterBehaviour::OnEnable() { EventAggregator::OnFilteredObjectSet.Raise(object()); }

void InputFilterBehaviour::OnDisable() { EventAggregator::OnFilteredObjectCleared.Raise(object()); }

}  // namespace yandrel
