#include "game/persistence/GameManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::GameManager)
