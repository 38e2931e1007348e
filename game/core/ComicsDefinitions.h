// The comics of the in-game scene: the opening comics, the comics screen template, and the
// queue of comics waiting to be shown (filled at run time, never authored).
#pragma once

#include <deque>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"

namespace yandrel {

struct SlideshowComicsData;

struct ComicsDefinitions {
    engine::AssetRef<SlideshowComicsData> InitialComics;  // may be left empty
    engine::AssetRef<engine::Template> ComicsScreenPrefab;
    std::deque<engine::AssetRef<SlideshowComicsData>> ComicsData;
};

}  // namespace yandrel
