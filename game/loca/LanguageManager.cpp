#include "game/loca/LanguageManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::LanguageManager)
