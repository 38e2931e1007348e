/*
 * Derives the reported screen name from the object's name and raises it once, at start.
 */
#include "game/story/IngameScreenBehaviour.h"

#include "engine/object/SceneObject.h"
#include "game/core/EventAggregator.h"

namespace yandrel {

std::string IngameScreenBehaviour::SpecialParseString(std::string_view name) {
    // Also keeps index 7 in range below. "Lvl_0012" has a "2" there and keeps all 8 characters.
    if (name.size() < 8) return std::string(name);
    if (name[7] == '_') return std::string(name.substr(0, 7));
    return std::string(name.substr(0, 8));
}

std::string IngameScreenBehaviour::GetScreenName() const { return SpecialParseString(object().name()); }

void IngameScreenBehaviour::OnStart() { EventAggregator::TrackEvents.OnScreenStarted.Raise(GetScreenName()); }

}  // namespace yandrel
