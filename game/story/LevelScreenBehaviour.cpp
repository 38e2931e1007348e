#include "game/story/LevelScreenBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/core/RoadHistory.h"
#include "game/persistence/Autosave.h"
#include "game/persistence/Journal.h"
#include "game/presentation/SoundManager.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/LevelIdParser.h"
#include "game/story/LevelModel.h"
#include "game/story/SetLevelModelToCurrentCommand.h"

YANDREL_REGISTER_COMPONENT(yandrel::LevelScreenBehaviour)

namespace yandrel {

void LevelScreenBehaviour::OnCreate() {
    // Drops what follows the level id, such as the "(Clone)" of the copy.
    object().SetName(LevelIdParser::Parse(object().name()));
    SetLevelModelToCurrentCommand(object().name()).Execute();
    PlayLevelSound();
    const Definitions* definitions = Main::Definitions();
    if (!definitions) return;
    CreateChild(definitions->IngameUiPrefab, "in-game menu");
    CreateChild(definitions->TapPrefab, "tap marker");
    if (Autosaves()) {
        Autosave();
        // The road up to this level, without its own text: a continued game shows that again.
        Journal::Shared().ReachLevelStart(object().name(), AcceptedDecisionsModel::AcceptedDecisionsId,
                                          AppContext::PlayedSeconds, RoadHistory::Entries());
    }
    const Models* models = Main::Models();
    if (models && models->CurrentLevelModel && !models->CurrentLevelModel->LevelTextLocaId.empty())
        RoadHistory::Add({HistoryEntry::Kind::LevelText, models->CurrentLevelModel->LevelTextLocaId, {}, {}, {}});
}

void LevelScreenBehaviour::OnUpdate() {
    // Its canvas is switched off, not the object destroyed: a level's idle frames allocate nothing.
    if (!_mark || engine::Time::UnscaledTime() < _markUntil) return;
    if (auto* canvas = _mark->GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
    _mark = nullptr;
}

void LevelScreenBehaviour::Autosave() {
    double seconds = 0.0;
    _mark = Autosave::Write(object(), AcceptedDecisionsModel::AcceptedDecisionsId, AppContext::PlayedSeconds, seconds);
    _markUntil = engine::Time::UnscaledTime() + seconds;
}

void LevelScreenBehaviour::PlayLevelSound() const {
    AppContext* context = Main::AppContext();
    const Models* models = Main::Models();
    if (!context || !context->SoundManager || !models || !models->CurrentLevelModel) return;
    context->SoundManager->ClearSounds();
    // Loaded now: the sound manager holds it while it plays, and the next screen's clearing lets
    // it go.
    const engine::AssetLink<engine::AudioClip>& link = models->CurrentLevelModel->Sound;
    std::string error;
    const engine::AssetRef<engine::AudioClip> sound = link.Load(&error);
    if (link && !sound) engine::Log::Error("LevelScreenBehaviour.PlayLevelSound(): " + error);
    context->SoundManager->PlaySound(sound, models->CurrentLevelModel->Loop);
}

void LevelScreenBehaviour::CreateChild(const engine::AssetRef<engine::Template>& prefab, const char* what) {
    // A missing template costs only this child; the error is logged and OnCreate carries on.
    if (!prefab) {
        engine::Log::Error(std::string("LevelScreenBehaviour.OnCreate(): No ") + what + " template is set in Definitions");
        return;
    }
    engine::Instantiate(world(), prefab, &object());
}

}  // namespace yandrel
