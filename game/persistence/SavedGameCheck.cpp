#include "game/persistence/SavedGameCheck.h"

#include <exception>
#include <set>

#include "game/core/Constants.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelIdParser.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

namespace yandrel {

bool SavedGameCheck::HasSavedGame(const PlayerProfileModel& profile) {
    return profile.SavedLevelId.has_value() && profile.AcceptedDecisionsId.has_value();
}

std::vector<SavedGameProblem> SavedGameCheck::Check(const PlayerProfileModel& profile) {
    std::vector<SavedGameProblem> problems;
    if (!HasSavedGame(profile)) return problems;
    using Kind = SavedGameProblem::Kind;

    const std::string& level = *profile.SavedLevelId;
    std::string fault;
    if (const engine::AssetRef<LevelList> list = Extensions::LoadLevelList(fault)) {
        bool known = false;
        for (const LevelList::LevelInfo& info : list->Levels) {
            // The level id exactly: a shorter saved id would otherwise continue on whichever
            // level begins with it.
            if (info.Level && !level.empty() && LevelIdParser::Parse(info.Level->name()) == level) known = true;
        }
        if (!known) {
            problems.push_back({Kind::UnknownLevel, level,
                                "the saved level \"" + level + "\" is not a level of this story"});
        }
    } else {
        problems.push_back({Kind::StoryUnreadable, "", fault});
    }

    std::unique_ptr<DecisionTreeDefinition> tree;
    try {
        tree = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    } catch (const std::exception& e) {
        problems.push_back({Kind::StoryUnreadable, "", std::string("the story files cannot be read: ") + e.what()});
        return problems;
    }
    std::set<std::string> reported;
    for (const auto& id : profile.AcceptedDecisionsId->items) {
        // An empty slot of the list is passed over by the game as well.
        if (!id || tree->Nodes().count(*id) || !reported.insert(*id).second) continue;
        problems.push_back({Kind::UnknownDecision, *id,
                            "the saved decision \"" + *id + "\" is not a decision of this story"});
    }
    return problems;
}

}  // namespace yandrel
