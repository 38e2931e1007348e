#include "game/story/LevelScreenBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/SavedGameDetails.h"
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
    if (Autosaves()) Autosave();
}

void LevelScreenBehaviour::OnUpdate() {
    if (_mark && engine::Time::UnscaledTime() >= _markUntil) {
        world().Destroy(_mark);
        _mark = nullptr;
    }
}

void LevelScreenBehaviour::Autosave() {
    static bool failureShown = false;  // once a run
    const SavedGameDetails save = SavedGameDetails::Now(
        object().name(), StringListData::CopyOf(AcceptedDecisionsModel::AcceptedDecisionsId), false,
        AppContext::PlayedSeconds);
    if (save.Write(engine::PersistentDataFolder::Path() + "/" + SavedGameDetails::AUTOSAVE_FILE_NAME)) {
        engine::Log::Info("LevelScreenBehaviour.Autosave(): Saved the game on " + object().name());
        ShowMark("loc_autosave_done", 2.0f);
    } else if (!failureShown) {
        failureShown = true;
        ShowMark("loc_autosave_failed", 5.0f);
    }
}

void LevelScreenBehaviour::ShowMark(const std::string& locaId, float seconds) {
    engine::World& w = world();
    engine::SceneObject* mark = w.CreateObject("AutosaveMark", &object());
    mark->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* canvas = mark->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {720.0f, 1280.0f};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = 50;
    engine::SceneObject* plate = w.CreateObject("Plate", mark);
    plate->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* plateRect = plate->AddComponent<engine::RectTransform>();
    plateRect->anchorMin = plateRect->anchorMax = plateRect->pivot = {1.0f, 0.0f};
    plateRect->anchoredPosition = {-24.0f, 24.0f};
    plateRect->sizeDelta = {locaId == "loc_autosave_done" ? 200.0f : 520.0f, 56.0f};
    auto* background = plate->AddComponent<engine::Image>();
    background->SetColor(engine::Color{0.106f, 0.122f, 0.165f, 0.85f});
    background->SetRaycastTarget(false);
    engine::SceneObject* label = w.CreateObject("Label", plate);
    label->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0.0f, 0.0f};
    labelRect->anchorMax = {1.0f, 1.0f};
    labelRect->sizeDelta = {-24.0f, 0.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(24.0f);
    text->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(AppContext::LocaManager ? AppContext::LocaManager->Get(locaId) : std::string());
    if (_mark) w.Destroy(_mark);
    _mark = mark;
    _markUntil = engine::Time::UnscaledTime() + seconds;
}

void LevelScreenBehaviour::PlayLevelSound() const {
    AppContext* context = Main::AppContext();
    const Models* models = Main::Models();
    if (!context || !context->SoundManager || !models || !models->CurrentLevelModel) return;
    context->SoundManager->ClearSounds();
    context->SoundManager->PlaySound(models->CurrentLevelModel->Sound, models->CurrentLevelModel->Loop);
}

void LevelScreenBehaviour::CreateChild(const engine::AssetRef<engine::Template>& prefab, const char* what) {
    if (!prefab) {
        engine::Log::Error(std::string("LevelScreenBehaviour.OnCreate(): No ") + what + " template is set in Definitions");
        return;
    }
    engine::Instantiate(world(), prefab, &object());
}

}  // namespace yandrel
