// The story of a content folder as the content tools see it: the in-game scene's first
// screens, the level list with its test levels, the decision points of every level template,
// the decision graph and the comics. `validate` checks it (CheckStory) and `explore` walks it.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/SceneObject.h"
#include "game/comics/SlideshowComicsData.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/LevelList.h"

namespace yandrel {
class Definitions;
}

namespace yandrel::tools {

struct DecisionPoint {
    std::string decision;    // its "_id"
    std::string objectPath;  // below the level's root, "ForestSignpost/Decision"
    std::string place;       // "file: /children/3/children/0/components/1/_id"
    std::string component;   // "file: /children/3/children/0/components/1", the point itself
    bool trigger = false;    // a NextLevelTriggerBehaviour is on its object (accepting moves on)
    glm::vec3 position{0.0f};  // where it stands in the level, for the walking a road takes
};

struct DialoguePoint {
    std::string locaId;      // its "_locaId", the text id of its first page
    std::string objectPath;  // below the level's root, "Hedviga/Talk"
    glm::vec3 position{0.0f};
    std::string characterId;  // its "_characterId": who speaks the pages no speaker list gives away
    std::string component;    // "file: /children/3/children/1/components/1", the point itself
};

struct StoryLevel {
    std::string templatePath;  // "templates/Lvl_001A"
    std::string id;            // the level id its screen is renamed to ("Lvl_001A")
    std::string name;          // the template's name ("Lvl_001A_Tutorial")
    bool test = false;         // marked as a test level in the level list
    int listIndex = -1;        // its entry in the level list, -1 when it is not listed
    std::vector<DecisionPoint> points;  // its decision points, in hierarchy order
    std::vector<DialoguePoint> dialogues;  // its dialogue points, in hierarchy order
    std::optional<glm::vec3> playerStart;  // the level's "Player" object, where the player appears
    float playerSpeed = 0;                 // its walking speed (units per second); 0 when unknown
    // On a tutorial level: where its walking and running steps put their areas, and the
    // dialogue point its talking step wants (below the level's root; empty when none).
    std::optional<glm::vec3> tutorialWalkArea, tutorialRunArea;
    std::string tutorialTalkPoint;
};

struct Story {
    // The in-game scene's roots; `definitions` lives among them.
    std::vector<std::unique_ptr<engine::SceneObject>> ingameRoots;
    const Definitions* definitions = nullptr;
    engine::AssetRef<LevelList> levelList;
    std::unique_ptr<DecisionTreeDefinition> graph;
    // Every level template the story can show (the list's, the first and the tutorial level),
    // by template path.
    std::map<std::string, StoryLevel> levels;
    // Every comics asset under Resources/Comics by id, loaded or not (null when it failed).
    std::map<std::string, engine::AssetRef<SlideshowComicsData>> comics;

    // Where things are written, for problems to name: the in-game scene's file, the level
    // list's, and each decision's entry of the decisions file ("file: /DecisionData/3").
    std::string sceneFile;
    std::string listFile;
    std::map<std::string, std::string> decisionPlaces;

    std::string firstLevel;     // template path of a new game's level; empty when unset
    std::string tutorialLevel;  // template path of the tutorial's level; empty when unset
    std::string initialComics;  // comics id before the first level; empty when none

    // The level template a decision's next level id names, as the decision point looks it up:
    // "L" + the id from its second character, the first level for "Lvl_001A", otherwise the
    // first listed template whose name begins with it. Empty when the id is empty or names none.
    std::string NextLevelOf(const DecisionNodeModel& node) const;
    const StoryLevel* Level(const std::string& templatePath) const;
    // Where a level is written: its entry of the level list ("file: /Levels/1/Level"), or its
    // template's file for a level the list does not hold.
    std::string PlaceOf(const StoryLevel& level) const;
    // Number of slides of a comics; nullopt when there is no such comics.
    std::optional<size_t> SlidesOf(const std::string& comicsId) const;
};

// The file a content path names, as messages give it: the full path under the content root.
std::string ContentFileName(const std::string& contentPath);

// Loads the story of the content root. Null, with `why` (file and place), when the in-game
// scene, its Definitions, the level list or the story files cannot be had; the faults of
// single entries are validate's to report.
// A graph built already (and its faults logged) may be handed in.
std::unique_ptr<Story> LoadStory(std::string& why, std::unique_ptr<DecisionTreeDefinition> graph = nullptr);

// The story checks of validate, each fault logged as an error with its file and JSON path:
// every decision point names a decision of the graph, every next level id names a level of
// the list that has a row, every decision point has its next-level trigger, every comics id
// names a comics asset, every screens entry's
// current level carries a point of that decision, no two listed levels share a level id, and
// every story level (not a test level) has its screenshot once screenshots are in use.
void CheckStory(const Story& story);
// What every comics needs beyond loading: each slide with a picture has its portrait picture
// (shown in a window taller than wide), and no slide after the first silences the music that
// the slides before it play (a slide with neither its own loop nor ContinuePreviousLoop).
void CheckComics(const Story& story);

// The load screen's picture of a level: the level list's "Screenshot", named after the
// level id, conventionally Resources/LevelScreenshots/<LevelId>.png.
inline constexpr const char* kScreenshotFolder = "Resources/LevelScreenshots";

}  // namespace yandrel::tools
