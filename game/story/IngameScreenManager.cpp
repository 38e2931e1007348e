#include "game/story/IngameScreenManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::IngameScreenManager)
