/*
 * Pairs comics data with the screen that shows it: the data joins the shared list here, and the
 * caller queues the returned template.
 */
#include "game/story/ComicsManager.h"

#include "engine/base/Log.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"

namespace yandrel {

engine::AssetRef<engine::Template> ComicsManager::TryCreateNewComicsFrom(
    const engine::AssetRef<SlideshowComicsData>& data) {
    if (!data) return {};
    Definitions* definitions = Main::Definitions();
    if (!definitions) return {};
    yandrel::ComicsDefinitions& comics = definitions->ComicsDefinitions;
    if (!comics.ComicsScreenPrefab) {
        engine::Log::Error("ComicsManager.TryCreateNewComicsFrom(): No comics screen template is set; the comics \"" +
                           data.name() + "\" is not shown");
        return {};
    }
    // Pushed only after the checks above, since an entry without a returned template would shift
    // later comics by one.
    comics.ComicsData.push_back(data);
    return comics.ComicsScreenPrefab;
}

}  // namespace yandrel
