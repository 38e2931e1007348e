// The one step that puts a changed text table on screen at once: every text view of the
// loaded scenes shows its last text id again. A language change and a reloaded text table
// (--watch) both end with it.
#pragma once

namespace engine {
class World;
}

namespace yandrel::LocaViews {

// Every LocaBehaviour of the loaded scenes, inactive ones too, looks its last text id up
// again, then every ITextsShownAgain component makes what it builds from them again; returns
// how many views showed their text again.
int ShowEveryTextAgain(engine::World& world);

}  // namespace yandrel::LocaViews
