#include "game/loca/LanguageManager.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_COMPONENT(yandrel::LanguageManager)
