/*
 * Registers the comics data asset and its two nested records, the slide and the stylizer settings,
 * listing the fields that belong to each.
 */
#include "game/comics/SlideshowComicsData.h"

#include "engine/content/Registration.h"

YANDREL_REGISTER_RECORD(yandrel::SlideshowComicsData::Slide, YFIELD(BgImage), YFIELD(PortraitImage), YFIELD(SoundLoop),
                        YFIELD(ContinuePreviousLoop), YFIELD(SoundOneshot))
YANDREL_REGISTER_RECORD(yandrel::SlideshowComicsData::StylizerProps, YFIELD(Palette), YFIELD(Pattern))
YANDREL_REGISTER_DATA_ASSET(yandrel::SlideshowComicsData, YFIELD(Slides), YFIELD(StylizerDefinitions))
