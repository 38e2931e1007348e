#include "game/presentation/SoundManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::SoundManager)
