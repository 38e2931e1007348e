#include "game/comics/SlideshowComicsData.h"

#include "engine/content/Codec.h"

YANDREL_REGISTER_DATA_ASSET(yandrel::SlideshowComicsData)
