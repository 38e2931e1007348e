// Applies a comics' stylizer settings to the comics screen's post-effect: the first stylizer
// on an active object among its own object and its descendants, looked up at each use.
#pragma once

#include "engine/object/Component.h"
#include "game/comics/SlideshowComicsData.h"

namespace engine {
class Stylizer;
}

namespace yandrel {

class SlideshowStylizerSetupBehaviour : public engine::Component {
public:
    // A comics with a palette or a pattern turns dithering on and sets both (one it leaves
    // unset is cleared: no palette, or the post-effect's default pattern); a comics with
    // neither turns dithering off and leaves the authored palette and pattern alone.
    void TrySetupStylizerFrom(const SlideshowComicsData& comicsData);

private:
    static bool ContainsAnyStylizerDefinitions(const SlideshowComicsData& comicsData);
    static void SetupStylizerFrom(engine::Stylizer& stylizer,
                                  const SlideshowComicsData::StylizerProps& props);
    static void DisableDitheringInStylizer(engine::Stylizer& stylizer);
};

}  // namespace yandrel
