/*
 * Saves a level's start to the autosave file and builds a small corner label reporting the result.
 * Write gathers the details from the level's name and the accepted decisions, writes them, then
 * chooses the mark's text, width and time on screen. ShowMark builds the mark under the level.
 * Removing it when the time is up is left to the caller.
 */
#include "game/persistence/Autosave.h"

#include "engine/app/PersistentDataFolder.h"
#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/loca/LocaManager.h"
#include "game/persistence/SavedGameDetails.h"

namespace yandrel {
namespace {

engine::SceneObject* ShowMark(engine::SceneObject& level, const std::string& locaId, float width) {
    engine::World& w = *level.world();
    engine::SceneObject* mark = w.CreateObject("AutosaveMark", &level);
    mark->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* canvas = mark->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {720.0f, 1280.0f};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = 50;
    engine::SceneObject* plate = w.CreateObject("Plate", mark);
    plate->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* plateRect = plate->AddComponent<engine::RectTransform>();
    // Anchors and pivot share the bottom right corner, so a wider plate grows to the left: 200
    // units for the saved mark, 560 for the failure text.
    plateRect->anchorMin = plateRect->anchorMax = plateRect->pivot = {1.0f, 0.0f};
    plateRect->anchoredPosition = {-24.0f, 24.0f};
    plateRect->sizeDelta = {width, 56.0f};
    auto* background = plate->AddComponent<engine::Image>();
    background->SetColor(engine::Color{0.106f, 0.122f, 0.165f, 0.85f});
    // Neither the plate nor its text takes pointer hits, so the mark does not block what lies
    // under it.
    background->SetRaycastTarget(false);
    engine::SceneObject* label = w.CreateObject("Label", plate);
    label->SetLayer(ToInt(PhysicsLayerIndex::Ui));
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0.0f, 0.0f};
    labelRect->anchorMax = {1.0f, 1.0f};
    // Leaves 12 units free on each side: a 200 wide plate gives the text 176.
    labelRect->sizeDelta = {-24.0f, 0.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(24.0f);
    text->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(AppContext::LocaManager ? AppContext::LocaManager->Get(locaId) : std::string());
    return mark;
}

}  // namespace

engine::SceneObject* Autosave::Write(engine::SceneObject& level, const std::vector<std::string>& accepted,
                                     double playedSeconds, double& showSeconds) {
    // Set by the first failure and not reset by a later success. Further failures return null and
    // leave `showSeconds` as the caller passed it.
    static bool failureShown = false;  // once a run
    const SavedGameDetails save =
        SavedGameDetails::Now(level.name(), StringListData::CopyOf(accepted), false, playedSeconds);
    if (save.Write(engine::PersistentDataFolder::Path() + "/" + SavedGameDetails::AUTOSAVE_FILE_NAME)) {
        engine::Log::Info("Autosave: Saved the game on " + level.name());
        showSeconds = 2.0;
        return ShowMark(level, SavedGameDetails::AUTOSAVED_LOCA_ID, 200.0f);
    }
    if (failureShown) return nullptr;
    failureShown = true;
    showSeconds = 5.0;
    return ShowMark(level, SavedGameDetails::AUTOSAVE_FAILED_LOCA_ID, 560.0f);
}

}  // namespace yandrel
