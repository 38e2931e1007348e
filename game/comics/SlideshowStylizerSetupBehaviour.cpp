/*
 * Carries a comics' optional stylizer record over to one post-effect. The entry point finds the
 * effect, tests whether the record holds anything to apply, then either sets dithering with new
 * values or only switches it off. Nothing is remembered between calls, so a comics without
 * settings must pass through here too, or dithering turned on for an earlier one would stay on.
 */
#include "game/comics/SlideshowStylizerSetupBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"

YANDREL_REGISTER_COMPONENT(yandrel::SlideshowStylizerSetupBehaviour)

namespace yandrel {

void SlideshowStylizerSetupBehaviour::TrySetupStylizerFrom(const SlideshowComicsData& comicsData) {
    engine::Stylizer* stylizer = object().GetComponentInChildren<engine::Stylizer>();
    if (!stylizer) {
        engine::Log::Warning("SlideshowStylizerSetupBehaviour.TrySetupStylizerFrom(): " + Describe() +
                             " has no stylizer below it; the comics keeps its plain look");
        return;
    }
    if (ContainsAnyStylizerDefinitions(comicsData)) {
        // The test above has ruled out a null record, so it can be dereferenced.
        SetupStylizerFrom(*stylizer, *comicsData.StylizerDefinitions);
    } else {
        DisableDitheringInStylizer(*stylizer);
    }
}

bool SlideshowStylizerSetupBehaviour::ContainsAnyStylizerDefinitions(const SlideshowComicsData& comicsData) {
    const auto& props = comicsData.StylizerDefinitions;
    // A record with an empty palette and no pattern counts the same as no record.
    return props && (!props->Palette.empty() || props->Pattern.has_value());
}

void SlideshowStylizerSetupBehaviour::SetupStylizerFrom(engine::Stylizer& stylizer,
                                                        const SlideshowComicsData::StylizerProps& props) {
    stylizer.dither = true;
    stylizer.palette = props.Palette;
    // The post-effect always has some pattern: "cleared" is the one it starts with.
    stylizer.ditherPattern = props.Pattern.value_or(engine::Stylizer().ditherPattern);
}

void SlideshowStylizerSetupBehaviour::DisableDitheringInStylizer(engine::Stylizer& stylizer) {
    stylizer.dither = false;
}

}  // namespace yandrel
