#include "game/persistence/SaveFileManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::SaveFileManager)
