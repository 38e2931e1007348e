/*
 * Registers the component type once, from a source file of its own.
 */
#include "game/tracking/ExponeaTrackManager.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(yandrel::ExponeaTrackManager)
