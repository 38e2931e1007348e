#include "game/player/ControlsManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::ControlsManager)
