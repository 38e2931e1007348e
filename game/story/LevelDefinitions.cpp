/*
 * Checks the authored level rows and turns them into shared level models keyed by level name.
 * OnStart runs the build and keeps a failure as text rather than letting it escape. The build
 * first collects the faults of the rows, and only a list without faults goes on to
 * InitLevelModelFrom, which therefore indexes the explored materials without a check of its own.
 * Both the checked count and the later lookup come from ExploredMaterials, so they have to see the
 * same list.
 */
#include "game/story/LevelDefinitions.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "game/core/AuthoredLocation.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

// The numeric value of a look is used as an index into DecisionInteractionMaterials, so Dark takes
// the second material of that list. Reordering either side changes how explored decisions look.
YANDREL_REGISTER_ENUM(yandrel::DecisionExploredMaterial, {"Glowing", 0}, {"Dark", 1}, {"Normal", 2})
YANDREL_REGISTER_RECORD(yandrel::LevelDataInspector, YFIELD(LevelName), YFIELD(Sound), YFIELD(Loop),
                        YFIELD(DecisionExploredMaterial))
YANDREL_REGISTER_RECORD(yandrel::LevelList::LevelInfo, YFIELD(Level), YFIELD(Sound), YFIELD(Loop),
                        YFIELD(Screenshot), YFIELD(TestLevel))
YANDREL_REGISTER_DATA_ASSET(yandrel::LevelList, YFIELD(Levels))
YANDREL_REGISTER_COMPONENT(yandrel::LevelDefinitions, YFIELD(_levelDataInspectorView))

namespace yandrel {

void LevelDefinitions::OnStart() {
    // A fault here stops the in-game scene: the screen manager, whose first frame comes
    // next, sees it and shows no screen.
    try {
        BuildLevelData();
        _levelDataFault.clear();
    } catch (const std::exception& e) {
        _levelDataFault = e.what();
        engine::Log::Error(_levelDataFault);
    }
}

std::vector<LevelDefinitions::RowFault> LevelDefinitions::RowFaults(size_t materialCount) const {
    std::vector<RowFault> faults;
    std::map<std::string, size_t> firstRow;
    for (size_t i = 0; i < _levelDataInspectorView.size(); ++i) {
        const LevelDataInspector& row = _levelDataInspectorView[i];
        const std::string where = "/_levelDataInspectorView/" + std::to_string(i);
        // emplace keeps an entry that is already there and hands it back, so a name used in rows
        // 0, 2 and 5 gives faults for 2 and 5, both pointing at row 0.
        const auto [first, added] = firstRow.emplace(row.LevelName, i);
        if (!added) {
            faults.push_back({false, where + "/LevelName: the level \"" + row.LevelName +
                                         "\" has a row already (" + "/_levelDataInspectorView/" +
                                         std::to_string(first->second) + ")"});
        }
        // Checked even for a repeated name, so one row can yield two faults. With two materials
        // Dark (1) passes and Normal (2) is a fault.
        const size_t index = static_cast<size_t>(row.DecisionExploredMaterial);
        if (index >= materialCount) {
            faults.push_back({true, where + "/DecisionExploredMaterial: the level \"" + row.LevelName +
                                        "\" wants explored material " + std::to_string(index) +
                                        ", but Definitions.MaterialDefinitions.InteractionMaterials."
                                        "DecisionInteractionMaterials has only " +
                                        std::to_string(materialCount)});
        }
    }
    return faults;
}

void LevelDefinitions::BuildLevelData() {
    const std::vector<RowFault> faults = RowFaults(ExploredMaterials().size());
    if (!faults.empty()) {
        const std::string message =
            "LevelDefinitions.BuildLevelData(): " + AuthoredLocationOf(*this) + faults.front().text;
        if (faults.front().missingMaterial) throw std::out_of_range(message);
        throw std::runtime_error(message);
    }
    // Filled aside and moved in at the end, so an exception on the way leaves the previous
    // LevelData whole.
    std::map<std::string, std::shared_ptr<LevelModel>> data;
    for (const LevelDataInspector& row : _levelDataInspectorView)
        data.emplace(row.LevelName, InitLevelModelFrom(row));
    LevelData = std::move(data);
}

// Definitions on the same object win over the global ones. With neither, the empty list makes the
// count 0, so every row is reported as lacking its material.
const std::vector<engine::AssetRef<engine::Material>>& LevelDefinitions::ExploredMaterials() const {
    static const std::vector<engine::AssetRef<engine::Material>> kNone;
    const Definitions* definitions = object().GetComponent<Definitions>();
    if (!definitions) definitions = Main::Definitions();
    return definitions ? definitions->MaterialDefinitions.InteractionMaterials.DecisionInteractionMaterials
                       : kNone;
}

std::shared_ptr<LevelModel> LevelDefinitions::InitLevelModelFrom(const LevelDataInspector& row) const {
    auto model = std::make_shared<LevelModel>();
    // "Lvl_001A" becomes "loc_lvl_001A_info_text"; only the first letter changes case.
    model->LevelTextLocaId = "loc_" + Extensions::ToLowercaseFirstLetter(row.LevelName) + "_info_text";
    model->Sound = row.Sound;
    model->Loop = row.Loop;
    model->DecisionExploredMaterial = ExploredMaterials()[static_cast<size_t>(row.DecisionExploredMaterial)];
    return model;
}

}  // namespace yandrel
