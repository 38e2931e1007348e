// The app-wide holder on the root of the first scene. Before its first frame it gathers the
// long-lived managers from its own object tree, creates the one text lookup, and marks its
// object to survive every scene load.
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/loca/LocaManager.h"

namespace yandrel {

class ExponeaTrackManager;
class FacebookTrackManager;
class GameManager;
class LanguageManager;
class SaveFileManager;
class SceneLoadManager;
class SoundManager;

class AppContext : public engine::Component {
public:
    engine::Handle<yandrel::FacebookTrackManager> FbTrackManager;
    engine::Handle<yandrel::GameManager> GameManager;
    engine::Handle<yandrel::SoundManager> SoundManager;
    engine::Handle<yandrel::ExponeaTrackManager> TrackManager;
    engine::Handle<yandrel::SceneLoadManager> SceneLoadManager;
    engine::Handle<yandrel::SaveFileManager> SaveManager;

    static inline std::unique_ptr<yandrel::LocaManager> LocaManager;
    static inline engine::Handle<yandrel::SaveFileManager> SaveManagerDeprecated;
    static inline engine::Handle<yandrel::LanguageManager> LanguageManager;
    // The in-game scene is entered to continue a saved game / for the tutorial.
    static inline bool Load = false;
    static inline bool Tutorial = false;

protected:
    void OnStart() override;
};

}  // namespace yandrel
