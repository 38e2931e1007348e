// On a decision point: when its own decision is accepted, queues the decision's comics and
// next level and finishes the level screen.
#pragma once

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "game/comics/SlideshowComicsData.h"

namespace yandrel {

class NextLevelTriggerBehaviour : public engine::Component {
public:
    // Set by the decision point before its first frame; either may stay empty.
    engine::AssetRef<engine::Template> NextLevelScreen;
    engine::AssetRef<yandrel::SlideshowComicsData> SlideshowComicsData;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDecisionAccept(const std::string& decisionId);
};

}  // namespace yandrel
