#include "game/story/ComicsScreenBehaviour.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::ComicsScreenBehaviour)
