/*
 * Registers the component with its two fields, the sound and the loop flag.
 */
#include "game/presentation/UISoundBehaviour.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(yandrel::UISoundBehaviour, YFIELD(Sound), YFIELD(Loop))
