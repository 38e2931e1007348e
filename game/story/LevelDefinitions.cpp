#include "game/story/LevelDefinitions.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::LevelDefinitions)
