/*
 * Picks a profile, turns its saved level id into a text id and hands that to the LocaBehaviour on
 * the same object, once, on creation. Each missing piece is logged and ends the work, leaving the
 * text view as it was.
 */
#include "game/loca/LevelInfoPureTextBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "game/loca/LocaBehaviour.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/LoadScreenBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::LevelInfoPureTextBehaviour)

namespace yandrel {

std::optional<std::string> LevelInfoPureTextBehaviour::InfoTextIdOf(
    const std::optional<std::string>& savedLevelId) {
    // The empty test also keeps substr(1) within range. "lvl_002A" loses its first letter, so its
    // case does not matter: "loc_l" + "vl_002A" + "_info_text".
    if (!savedLevelId || savedLevelId->empty()) return std::nullopt;
    return "loc_l" + savedLevelId->substr(1) + "_info_text";
}

void LevelInfoPureTextBehaviour::OnCreate() {
    LocaBehaviour* loca = object().GetComponent<LocaBehaviour>();
    if (!loca) {
        engine::Log::Error("LevelInfoPureTextBehaviour.OnCreate(): " + Describe() + " has no LocaBehaviour");
        return;
    }
    const GameManager* gameManager = world().FindFirst<GameManager>();
    const PlayerProfileModel* profile = gameManager ? gameManager->PlayerProfile() : nullptr;
    // On the load screen: the level of the save its card shows, the own save or the autosave.
    if (const LoadScreenBehaviour* screen = world().FindFirst<LoadScreenBehaviour>()) {
        // A save shown by the screen takes precedence; with none for this object, the game
        // manager's profile stays. The null test therefore comes only after this step.
        if (const PlayerProfileModel* shown = screen->SaveShownAt(object())) profile = shown;
    }
    if (!profile) {
        engine::Log::Error("LevelInfoPureTextBehaviour.OnCreate(): there is no player profile; " +
                           Describe() + " shows no level text");
        return;
    }
    const std::optional<std::string> locaId = InfoTextIdOf(profile->SavedLevelId);
    if (!locaId) {
        engine::Log::Error("LevelInfoPureTextBehaviour.OnCreate(): the profile holds no saved level; " +
                           Describe() + " shows no level text");
        return;
    }
    loca->SetLocaId(*locaId);
}

}  // namespace yandrel
