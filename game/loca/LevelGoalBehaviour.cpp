/*
 * Each time the object is enabled, fills the two child views from the current level's information
 * text id, and hides a view that has nothing to show. The name's id is derived from the
 * information's, so a level without the latter shows neither.
 */
#include "game/loca/LevelGoalBehaviour.h"

#include <string>

#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "game/core/AppContext.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/loca/LocaBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/story/LevelModel.h"

YANDREL_REGISTER_COMPONENT(yandrel::LevelGoalBehaviour)

namespace yandrel {

void LevelGoalBehaviour::OnEnable() {
    const Models* models = Main::Models();
    const std::string info = models && models->CurrentLevelModel ? models->CurrentLevelModel->LevelTextLocaId : "";
    engine::SceneObject* infoView = object().FindChild("LevelInfo");
    if (LocaBehaviour* loca = infoView ? infoView->GetComponent<LocaBehaviour>() : nullptr) {
        if (!info.empty()) loca->SetLocaId(info);
        infoView->SetActive(!info.empty());
    }
    std::string name = info;
    // Everything from the last "_info_text" on is replaced: "loc_lvl_002A_info_text" gives
    // "loc_lvl_002A_name". An id without it stays equal to `info`, which `named` below takes as
    // having no name.
    if (const size_t at = name.rfind("_info_text"); at != std::string::npos) name.replace(at, std::string::npos, "_name");
    LocaManager* texts = AppContext::LocaManager.get();
    const bool named = !info.empty() && name != info && texts && texts->Has(name);
    if (engine::SceneObject* nameView = object().FindChild("LevelName")) {
        if (named) {
            if (auto* loca = nameView->GetComponent<LocaBehaviour>()) loca->SetLocaId(name);
        }
        nameView->SetActive(named);
    }
}

}  // namespace yandrel
