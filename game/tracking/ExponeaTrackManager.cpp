#include "game/tracking/ExponeaTrackManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::ExponeaTrackManager)
