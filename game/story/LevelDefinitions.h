// Turns the authored level rows into one level model per level id, before its first frame
// (so before the screen manager creates the first level screen).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "game/story/LevelDataInspector.h"
#include "game/story/LevelModel.h"

namespace yandrel {

class LevelDefinitions : public engine::Component {
public:
    // Level id (compared exactly) to its model.
    std::map<std::string, std::shared_ptr<LevelModel>> LevelData;

    const std::vector<LevelDataInspector>& Rows() const { return _levelDataInspectorView; }

    // Builds LevelData from the rows. Throws std::runtime_error for a repeated level name and
    // std::out_of_range for an explored look without a material, naming the scene file and
    // the row; LevelData stays as it was then.
    void BuildLevelData();

    // Why LevelData could not be built before the first frame (logged then); empty when it
    // was built. The in-game scene cannot run without it.
    const std::string& LevelDataFault() const { return _levelDataFault; }

    // Every fault of the rows, each starting with the row's JSON path below the component
    // ("/_levelDataInspectorView/3: ..."), given the number of explored-look materials.
    // BuildLevelData stops at the first; the content validator lists them all.
    struct RowFault {
        bool missingMaterial = false;
        std::string text;
    };
    std::vector<RowFault> RowFaults(size_t materialCount) const;

protected:
    void OnStart() override;

private:
    YANDREL_REFLECT
    std::shared_ptr<LevelModel> InitLevelModelFrom(const LevelDataInspector& row) const;
    const std::vector<engine::AssetRef<engine::Material>>& ExploredMaterials() const;

    std::vector<LevelDataInspector> _levelDataInspectorView;
    std::string _levelDataFault;
};

}  // namespace yandrel
