// The app-wide holder on the root of the first scene. Before its first frame it gathers the
// long-lived managers from its own object tree, creates the one text lookup, and marks its
// object to survive every scene load. It also hands game code the run's options.
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/RunOptions.h"

namespace yandrel {

class ExponeaTrackManager;
class FacebookTrackManager;
class GameManager;
class LanguageManager;
class LocaManager;
class PlayerProfileModel;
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

    // Defined beside the holder, where the text manager is a whole type.
    static std::unique_ptr<yandrel::LocaManager> LocaManager;
    static inline engine::Handle<yandrel::SaveFileManager> SaveManagerDeprecated;
    static inline engine::Handle<yandrel::LanguageManager> LanguageManager;
    // The in-game scene is entered to continue a saved game / for the tutorial.
    static inline bool Load = false;
    static inline bool Tutorial = false;
    // The game clock's seconds in the in-game scene for the game being played (pauses stop
    // the clock), carried over from the save it continues: what a save records as time played.
    static inline double PlayedSeconds = 0.0;
    // The save a loaded game continues when it is not the profile's own (the autosave);
    // empty for the profile's save.
    static inline std::shared_ptr<yandrel::PlayerProfileModel> ContinuedSave;

    // The options of this run as the app filled them; the defaults (a normal start) until the
    // app hands its record over, right after the first scene is built.
    const RunOptions& Options() const;
    // The record stays the app's; it outlives the world and so this holder.
    void SetOptions(RunOptions& options) { _options = &options; }
    // Notes in the run's record the fault the game stopped a scene on (see
    // RunOptions::FatalFault); without a record (a holder the app never reached) it is only
    // logged and shown, as it already was.
    void ReportFatalFault(const std::string& fault) {
        if (_options) _options->FatalFault = fault;
    }

    // Drops what the statics hold and puts the start flags back to false: the end of a run,
    // once the world is gone (GameShutdown).
    static void ReleaseStatics();

protected:
    void OnStart() override;
    // The reading font's pack may come after the settings were applied (the browser).
    void OnUpdate() override;

private:
    RunOptions* _options = nullptr;
};

}  // namespace yandrel
