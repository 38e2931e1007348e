/*
 * Registers the comics screen, which adds no fields of its own.
 */
#include "game/story/ComicsScreenBehaviour.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(yandrel::ComicsScreenBehaviour)
