#include "game/story/LevelDefinitions.h"

#include <stdexcept>

#include "engine/content/Codec.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_ENUM(yandrel::DecisionExploredMaterial, {"Glowing", 0}, {"Dark", 1}, {"Normal", 2})
YANDREL_REGISTER_RECORD(yandrel::LevelDataInspector, YFIELD(LevelName), YFIELD(Sound), YFIELD(Loop),
                        YFIELD(DecisionExploredMaterial))
YANDREL_REGISTER_RECORD(yandrel::LevelList::LevelInfo, YFIELD(Level), YFIELD(Sound), YFIELD(Loop), YFIELD(Screenshot))
YANDREL_REGISTER_DATA_ASSET(yandrel::LevelList, YFIELD(Levels))
YANDREL_REGISTER_COMPONENT(yandrel::LevelDefinitions, YFIELD(_levelDataInspectorView))

namespace yandrel {

void LevelDefinitions::BuildLevelData() {
    std::map<std::string, std::shared_ptr<LevelModel>> data;
    for (const LevelDataInspector& row : _levelDataInspectorView) {
        auto model = InitLevelModelFrom(row);
        if (!data.emplace(row.LevelName, std::move(model)).second) {
            throw std::runtime_error("LevelDefinitions.BuildLevelData(): the level " + row.LevelName +
                                     " has two rows");
        }
    }
    LevelData = std::move(data);
}

std::shared_ptr<LevelModel> LevelDefinitions::InitLevelModelFrom(const LevelDataInspector& row) const {
    auto model = std::make_shared<LevelModel>();
    model->LevelTextLocaId = "loc_" + Extensions::ToLowercaseFirstLetter(row.LevelName) + "_info_text";
    model->Sound = row.Sound;
    model->Loop = row.Loop;
    const Definitions* definitions = object().GetComponent<Definitions>();
    if (!definitions) definitions = Main::Definitions();
    const auto& materials =
        definitions ? definitions->MaterialDefinitions.InteractionMaterials.DecisionInteractionMaterials
                    : std::vector<engine::AssetRef<engine::Material>>{};
    const size_t index = static_cast<size_t>(row.DecisionExploredMaterial);
    if (index >= materials.size()) {
        throw std::out_of_range("LevelDefinitions.BuildLevelData(): the level " + row.LevelName +
                                " wants explored material " + std::to_string(index) + " but only " +
                                std::to_string(materials.size()) + " are defined");
    }
    model->DecisionExploredMaterial = materials[index];
    return model;
}

}  // namespace yandrel
