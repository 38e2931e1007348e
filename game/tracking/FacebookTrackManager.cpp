#include "game/tracking/FacebookTrackManager.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_COMPONENT(yandrel::FacebookTrackManager)
