/*
 * Fills the app-wide holder at start and clears the shared statics when a run ends. At start the
 * manager handles are looked up first, then the text lookup is made, then the stored player
 * settings reach the sound and the keys. The static members outlive the holder, so ReleaseStatics
 * puts each of them back for a later run in the same process.
 */
#include "game/core/AppContext.h"

#include "engine/content/Registration.h"
#include "engine/object/World.h"
#include "game/core/KeyBindings.h"
#include "game/core/RoadHistory.h"
#include "game/core/Announcer.h"
#include "game/core/SceneLoadManager.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LocaManager.h"
#include "game/loca/SpokenTextBehaviour.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/Journal.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/SaveFileManager.h"
#include "game/presentation/SoundManager.h"
#include "game/tracking/ExponeaTrackManager.h"
#include "game/tracking/FacebookTrackManager.h"

YANDREL_REGISTER_COMPONENT(yandrel::AppContext)

namespace yandrel {

std::unique_ptr<yandrel::LocaManager> AppContext::LocaManager;

const RunOptions& AppContext::Options() const {
    // Static, so the reference handed out stays valid when there is no record.
    static const RunOptions kNormalStart;
    return _options ? *_options : kNormalStart;
}

void AppContext::ReleaseStatics() {
    LocaManager.reset();
    SaveManagerDeprecated.reset();
    LanguageManager.reset();
    PlayerSettings::ReleaseShared();
    Journal::ReleaseShared();
    RoadHistory::Reset();
    Announcer::Reset();
    PlayerSettings::ResetApplied();
    Load = false;
    Tutorial = false;
    PlayedSeconds = 0.0;
    ContinuedSave.reset();
}

void AppContext::OnUpdate() {
    PlayerSettings::ApplyWhenReadingFontArrives();
}

void AppContext::OnStart() {
    engine::SceneObject& self = object();
    // Several members share their type's name and hide it inside this class, hence the yandrel::
    // before the types.
    FbTrackManager = self.GetComponentInChildren<yandrel::FacebookTrackManager>();
    GameManager = self.GetComponentInChildren<yandrel::GameManager>();
    SoundManager = self.GetComponentInChildren<yandrel::SoundManager>();
    TrackManager = self.GetComponentInChildren<yandrel::ExponeaTrackManager>();
    SceneLoadManager = self.GetComponentInChildren<yandrel::SceneLoadManager>();
    SaveManagerDeprecated = self.GetComponentInChildren<yandrel::SaveFileManager>();
    SaveManager = self.GetComponentInChildren<yandrel::SaveFileManager>();
    LanguageManager = self.GetComponentInChildren<yandrel::LanguageManager>();
    LocaManager = std::make_unique<yandrel::LocaManager>();
    // The options are read here once: a record set after this point no longer changes the pseudo
    // language.
    LocaManager->Definitions().SetPseudoLanguage(Options().PseudoLanguage);
    PlayerSettings::Shared().Apply();
    // Without a sound manager in the tree the volumes are skipped and the setup goes on. A stored
    // 50 is passed as 0.5.
    if (yandrel::SoundManager* sound = SoundManager.get()) {
        const PlayerSettings& settings = PlayerSettings::Shared();
        sound->SetMusicVolume(static_cast<float>(settings.MusicVolume()) / 100.0f);
        sound->SetEffectsVolume(static_cast<float>(settings.EffectsVolume()) / 100.0f);
    }
    KeyBindings::Current().Read(PlayerSettings::Shared().KeyBindingsJson());
    // F2 and the screens' names work on every screen from here on.
    if (!self.GetComponent<SpokenTextBehaviour>()) self.AddComponent<SpokenTextBehaviour>();
    world().DontDestroyOnLoad(&self);
}

}  // namespace yandrel
