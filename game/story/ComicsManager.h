// Queues the comics that come before a level screen: the comics data goes into the queue
// of Definitions.ComicsDefinitions, which runs parallel to the screen manager's queue.
#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "game/comics/SlideshowComicsData.h"

namespace yandrel {

class ComicsManager {
public:
    // For a comics: queues its data and returns the comics screen template. For none, or
    // when no comics screen template is set (then with an error line), returns nothing and
    // queues nothing, so the two queues stay parallel.
    engine::AssetRef<engine::Template> TryCreateNewComicsFrom(const engine::AssetRef<SlideshowComicsData>& data);
};

}  // namespace yandrel
