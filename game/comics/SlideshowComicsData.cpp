/*
 * Registers the comics record as an asset type; it has no fields to read.
 */
#include "game/comics/SlideshowComicsData.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_DATA_ASSET(yandrel::SlideshowComicsData)
