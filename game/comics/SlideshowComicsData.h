// The description of one comics (a data asset under Resources/Comics/); its asset name is
// the comics id, which names the slides' text ids ("loc_<id>_slide_<k>") and makes a comics
// whose id begins with "end" an ending comics with a closing question.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/content/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace yandrel {

struct SlideshowComicsData {
    struct Slide {
        engine::AssetLink<engine::Sprite> BgImage;  // may be empty: the picture is hidden
        // The slide's picture for a window taller than wide (a phone held upright), drawn for
        // that shape; without one such a window shows BgImage as well.
        engine::AssetLink<engine::Sprite> PortraitImage;
        engine::AssetLink<engine::AudioClip> SoundLoop;
        // The loop of the slide before goes on, and SoundLoop is not used.
        bool ContinuePreviousLoop = false;
        engine::AssetLink<engine::AudioClip> SoundOneshot;
    };

    // Settings of the comics screen's stylizer for the whole comics; an empty palette and an
    // absent pattern are "not set".
    struct StylizerProps {
        std::vector<engine::Color> Palette;
        std::optional<engine::DitherPattern> Pattern;
    };

    std::vector<Slide> Slides;
    std::optional<StylizerProps> StylizerDefinitions;
};

}  // namespace yandrel
