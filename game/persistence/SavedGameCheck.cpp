#include "game/persistence/SavedGameCheck.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>

#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/SceneBuildIndex.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelIdParser.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

namespace yandrel {
namespace {

using Level = engine::AssetRef<engine::Template>;

// The story's way from a start to the saved level, taken as the game takes it: the first and
// tutorial levels of the in-game scene, the decision points of each level, and the level each
// decision leads to.
class StoryWay {
public:
    StoryWay(const LevelList& list, Level first, Level tutorial)
        : list_(list), first_(std::move(first)), tutorial_(std::move(tutorial)) {}

    const Level& First() const { return first_; }
    const Level& Tutorial() const { return tutorial_; }

    // The level a level id names, as a decision point and a loaded game look it up.
    Level Named(const std::string& prefix) const {
        if (prefix == Constants::INITIAL_LEVEL_AND_TUTORIAL_ID) return first_;
        return Extensions::FindLevelWithPrefix(prefix, list_);
    }
    // The level accepting `node` leads to; empty when the story ends there.
    Level After(const DecisionNodeModel& node) const {
        if (node.NextLevelScreenId.empty()) return {};
        return Named(DecisionNodeBehaviour::CapitaliseFirstLetter(node.NextLevelScreenId));
    }
    // The decisions of the level's points, switched-off points included (a level may switch
    // its points on as it goes, as the tutorial does).
    const std::vector<std::string>& PointsOf(const Level& level) {
        auto [it, fresh] = points_.try_emplace(level.path());
        if (!fresh) return it->second;
        std::vector<std::string> errors;  // a fault of the template is the content tools' to report
        if (const std::unique_ptr<engine::SceneObject> root = engine::SceneLoader::BuildTemplate(*level, errors)) {
            std::vector<DecisionNodeBehaviour*> found;
            root->GetComponentsInChildren<DecisionNodeBehaviour>(found, true);
            for (const DecisionNodeBehaviour* point : found) it->second.push_back(point->Id());
        }
        return it->second;
    }

private:
    const LevelList& list_;
    Level first_, tutorial_;
    std::map<std::string, std::vector<std::string>> points_;
};

std::string NameOf(const Level& level) {
    return level ? LevelIdParser::Parse(level->name()) : std::string("the story's end");
}

// The in-game scene's first and tutorial levels; false, with `fault`, when it has none.
bool StartLevels(Level& first, Level& tutorial, std::string& fault) {
    const std::string name = kSceneNames[ToInt(SceneBuildIndex::Ingame)];
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    const Definitions* definitions = nullptr;
    if (engine::SceneLoader::BuildScene(name, roots)) {
        for (const auto& root : roots) {
            if ((definitions = root->GetComponentInChildren<Definitions>(true))) break;
        }
    }
    if (!definitions) {
        fault = "the in-game scene \"" + engine::SceneLoader::ScenePath(name) + "\" cannot be read or has no Definitions";
        return false;
    }
    first = definitions->InitialLevelDefinitions.InitialLevelStage1;
    tutorial = definitions->InitialLevelDefinitions.TutorialLevelStage1;
    if (!first || !tutorial) {
        fault = "the in-game scene has no first or no tutorial level";
        return false;
    }
    return true;
}

// The first step of the saved way that the story does not take, or a saved level on which no
// decision is open; nothing when the save can be continued. Marks the accepted decisions in
// `tree` as it goes.
std::optional<SavedGameProblem> FollowSavedWay(const PlayerProfileModel& profile, DecisionTreeDefinition& tree,
                                               StoryWay& way) {
    using Kind = SavedGameProblem::Kind;
    const std::string& saved = *profile.SavedLevelId;
    const bool inTutorial = profile.HasSavedInTutorial;
    Level level = inTutorial ? way.Tutorial() : way.First();
    const std::string start = inTutorial ? "the tutorial" : "a new game";
    int taken = 0;
    for (const auto& slot : profile.AcceptedDecisionsId->items) {
        if (!slot) continue;  // an empty slot of the list is passed over by the game as well
        ++taken;
        const std::string& id = *slot;
        const std::string step = "the saved decision \"" + id + "\" (decision " + std::to_string(taken) +
                                 " of the save, from the start of " + start + ")";
        DecisionNodeModel& node = *tree.Nodes().at(id);
        if (!level) return SavedGameProblem{Kind::OffTheStory, id, step + " comes after the story has ended"};
        const std::vector<std::string>& points = way.PointsOf(level);
        if (std::find(points.begin(), points.end(), id) == points.end()) {
            return SavedGameProblem{Kind::OffTheStory, id,
                                    step + " does not stand on " + NameOf(level) + ", the level reached before it"};
        }
        if (node.IsBlocked()) {
            return SavedGameProblem{Kind::OffTheStory, id,
                                    step + " cannot be taken on " + NameOf(level) +
                                        ": the story's rules block it after the decisions before it"};
        }
        node.WasAccepted = true;
        level = way.After(node);
    }
    // A loaded game goes on on the tutorial's level for a save made there, else on the level
    // the saved id names.
    const Level target = inTutorial ? way.Tutorial() : way.Named(saved);
    if (!level || level.path() != target.path()) {
        return SavedGameProblem{Kind::OffTheStory, saved,
                                "the saved decisions lead from the start of " + start + " to " + NameOf(level) +
                                    ", not to the saved level \"" + saved + "\""};
    }
    for (const std::string& id : way.PointsOf(target)) {
        const auto it = tree.Nodes().find(id);
        if (it != tree.Nodes().end() && !it->second->IsBlocked()) return std::nullopt;
    }
    return SavedGameProblem{Kind::Stranded, saved,
                            "no decision can be taken on the saved level \"" + saved +
                                "\" after the saved decisions: the player would be stuck there"};
}

}  // namespace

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
            if (info.Level && !level.empty() && LevelIdParser::Parse(info.Level.name()) == level) known = true;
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
    // The way there is worth following only with every id known.
    if (!problems.empty()) return problems;
    const engine::AssetRef<LevelList> list = Extensions::LoadLevelList(fault);
    if (!list) return problems;  // reported above
    Level first, tutorial;
    if (!StartLevels(first, tutorial, fault)) {
        problems.push_back({Kind::StoryUnreadable, "", fault});
        return problems;
    }
    StoryWay way(*list, first, tutorial);
    if (std::optional<SavedGameProblem> problem = FollowSavedWay(profile, *tree, way))
        problems.push_back(std::move(*problem));
    return problems;
}

}  // namespace yandrel
