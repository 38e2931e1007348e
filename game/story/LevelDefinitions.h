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

    // Builds LevelData from the rows. Throws std::runtime_error for a repeated level name or
    // an explored look without a material; LevelData stays as it was then.
    void BuildLevelData();

protected:
    void OnStart() override { BuildLevelData(); }

private:
    YANDREL_REFLECT
    std::shared_ptr<LevelModel> InitLevelModelFrom(const LevelDataInspector& row) const;

    std::vector<LevelDataInspector> _levelDataInspectorView;
};

}  // namespace yandrel
