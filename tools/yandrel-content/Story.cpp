/*
 * Builds a model of the story from the game's content and checks it. LoadStory takes the
 * definitions from the in-game scene, then the level list and the decision graph, builds each
 * level's template once to gather what stands on it, and adds the comics. CheckStory and
 * CheckComics only read that model, so they need a story that LoadStory returned: CheckStory uses
 * the graph and the level list without testing them for null. They log every fault they find and
 * go on, each with a place made of a file name and a JSON path. For that CheckStory reads the
 * decision screens again as raw JSON, where an entry's index is known.
 */
#include "tools/yandrel-content/Story.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/content/SceneLoader.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/Component.h"
#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/SceneBuildIndex.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/interaction/DialogueInteractable.h"
#include "game/story/DecisionGraphException.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/LevelIdParser.h"
#include "game/story/NextLevelTriggerBehaviour.h"
#include "game/story/StoryExtensions.h"
#include "game/tutorial/TutorialDialogueBehaviour.h"
#include "game/tutorial/TutorialElementSpawnerBehaviour.h"

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

namespace yandrel::tools {
namespace {

// A content path with its file's extension ("templates/Lvl_001A" -> "templates/Lvl_001A.json").
std::string FileOf(const std::string& assetPath, const char* extension) {
    const std::string resolved = engine::Content::Resolve(assetPath, {extension});
    // When no file is found the expected name is still returned, so that a message about a missing
    // file can say where it belongs.
    return resolved.empty() ? ContentFileName(assetPath + extension) : resolved;
}

// Position of an item in its owner's list, compared by address; -1 when the list does not hold it.
template <class T>
long IndexIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

// "/children/3/children/0/components/1" of a component in a template built from its file.
std::string TemplatePathOf(const engine::Component& component) {
    const engine::SceneObject& owner = component.object();
    std::string path = "/components/" + std::to_string(IndexIn<engine::Component>(owner.components(), &component));
    // Climbs from the owner to the root and puts each step in front of the path. The root has no
    // parent and adds no step, so a component directly on it gives just "/components/0". The
    // indices fit the file only while the built objects keep the order of its arrays.
    for (const engine::SceneObject* o = &owner; o->parent(); o = o->parent())
        path = "/children/" + std::to_string(IndexIn<engine::SceneObject>(o->parent()->children(), o)) + path;
    return path;
}

// Goes through the object and everything under it, parents before children. The path in below
// leaves out the root's name: it is empty on the root, "Points" on its child and "Points/A" one
// deeper.
void CollectPoints(const engine::SceneObject& o, const std::string& below, const std::string& file, StoryLevel& out) {
    // Inactive points count too: a level may switch its points on as it goes (the tutorial).
    for (const auto& c : o.components()) {
        if (const auto* point = dynamic_cast<const DecisionNodeBehaviour*>(c.get())) {
            const std::string at = file + ": " + TemplatePathOf(*point);
            // Two places are kept for one point: its _id field, for a wrong decision name, and the
            // whole component, for a missing trigger. CheckStory reports each fault at the place
            // that fits it.
            out.points.push_back({point->Id(), below, at + "/_id", at,
                                  o.GetComponent<NextLevelTriggerBehaviour>() != nullptr, o.transform().position()});
        } else if (const auto* dialogue = dynamic_cast<const DialogueInteractable*>(c.get())) {
            out.dialogues.push_back({dialogue->LocaId(), below, o.transform().position(), dialogue->CharacterId(),
                                     file + ": " + TemplatePathOf(*dialogue)});
        } else if (const auto* spawner = dynamic_cast<const TutorialElementSpawnerBehaviour*>(c.get())) {
            // With several spawners for one action the last one visited sets the area, while the
            // talk point below keeps the first one with a path.
            if (spawner->ActionToAchieve() == TutorialAction::WalkingNearbyWindow) out.tutorialWalkArea = o.transform().position();
            if (spawner->ActionToAchieve() == TutorialAction::TriggerRunning) out.tutorialRunArea = o.transform().position();
        } else if (dynamic_cast<const TutorialDialogueBehaviour*>(c.get()) && out.tutorialTalkPoint.empty()) {
            out.tutorialTalkPoint = below;
        }
    }
    // Only a direct child of the root counts as the player: it has a parent, and that parent has
    // none. The first such child wins, and without an agent under it the speed keeps its default.
    if (o.parent() && !o.parent()->parent() && o.name() == "Player" && !out.playerStart) {
        out.playerStart = o.transform().position();
        if (const auto* agent = o.GetComponentInChildren<engine::NavMeshAgent>(true)) out.playerSpeed = agent->speed;
    }
    for (const auto& child : o.children())
        CollectPoints(*child, below.empty() ? child->name() : below + "/" + child->name(), file, out);
}

// An unreadable file and a malformed one both give nullopt, and the error text is dropped. The
// callers then skip what they wanted from the file.
std::optional<OrderedJson> ReadJson(const std::string& contentPath) {
    std::string error;
    const std::optional<std::string> text =
        engine::Content::ReadText(contentPath, engine::FileKind::STORY_FILE, &error);
    if (!text) return std::nullopt;
    OrderedJson json;
    if (!engine::JsonText::Parse(*text, ContentFileName(contentPath), json, error)) return std::nullopt;
    return json;
}

// The template a next level id names, as the decision point looks it up.
std::string NextLevelFor(const Story& story, const std::string& nextLevelId) {
    if (nextLevelId.empty()) return {};
    const std::string prefix = DecisionNodeBehaviour::CapitaliseFirstLetter(nextLevelId);
    // This must come before the search of the list. The tutorial's level carries the same id as
    // the first level, so a search by prefix could stop at the tutorial if it is listed earlier.
    if (prefix == Constants::INITIAL_LEVEL_AND_TUTORIAL_ID) return story.firstLevel;
    if (!story.levelList) return {};
    for (const auto& info : story.levelList->Levels) {
        // The id only has to begin the template's name, and the first match in list order wins:
        // "Lvl_002A" finds "Lvl_002A_Forest", and a shorter "Lvl_002" would find it as well. Test
        // levels are not passed over here; CheckStory reports a decision that leads to one.
        if (info.Level && info.Level.name().rfind(prefix, 0) == 0) return info.Level.path();
    }
    return {};
}

}  // namespace

std::string ContentFileName(const std::string& contentPath) {
    return (fs::path(engine::Content::Root()) / contentPath).generic_string();
}

std::string Story::NextLevelOf(const DecisionNodeModel& node) const { return NextLevelFor(*this, node.NextLevelScreenId); }

// A listed level is placed by its entry in the list. One known only from the definitions has no
// entry, so its own template file is named.
std::string Story::PlaceOf(const StoryLevel& level) const {
    if (level.listIndex >= 0) return listFile + ": /Levels/" + std::to_string(level.listIndex) + "/Level";
    return FileOf(level.templatePath, ".json");
}

// The pointer leads into the story's own map and is good only while the story lives. An unknown or
// empty path gives null.
const StoryLevel* Story::Level(const std::string& templatePath) const {
    const auto it = levels.find(templatePath);
    return it == levels.end() ? nullptr : &it->second;
}

// Nullopt covers both an unknown comics and one whose file did not load; a loaded comics without
// slides gives 0, which is not the same.
std::optional<size_t> Story::SlidesOf(const std::string& comicsId) const {
    const auto it = comics.find(comicsId);
    if (it == comics.end() || !it->second) return std::nullopt;
    return it->second->Slides.size();
}

// On failure returns null with the reason in why. A graph passed in takes the place of the one in
// the content, but decisionPlaces still come from the decision file on disk.
std::unique_ptr<Story> LoadStory(std::string& why, std::unique_ptr<DecisionTreeDefinition> graph) {
    auto story = std::make_unique<Story>();
    const std::string ingame = kSceneNames[ToInt(SceneBuildIndex::Ingame)];
    const std::string sceneFile = FileOf(engine::SceneLoader::ScenePath(ingame), ".json");
    story->sceneFile = sceneFile;
    story->listFile = ContentFileName("Resources/LevelList.json");
    if (!engine::SceneLoader::BuildScene(ingame, story->ingameRoots)) {
        why = sceneFile + ": the in-game scene cannot be built";
        return nullptr;
    }
    for (const auto& root : story->ingameRoots) {
        // The assignment inside the condition is intended: the search stops at the first root that
        // holds a Definitions. The story keeps the roots as well, because definitions points into
        // one of them.
        if ((story->definitions = root->GetComponentInChildren<Definitions>(true))) break;
    }
    if (!story->definitions) {
        why = sceneFile + ": the in-game scene has no Definitions";
        return nullptr;
    }
    std::string fault;
    story->levelList = Extensions::LoadLevelList(fault);
    if (!story->levelList) {
        why = fault;
        return nullptr;
    }
    if (graph) {
        // The try block is the whole else branch. Only a DecisionGraphException becomes a reason
        // in why; any other exception goes on to the caller.
        story->graph = std::move(graph);
    } else try {
        story->graph = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                        Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    } catch (const DecisionGraphException& e) {
        why = e.what();
        return nullptr;
    }

    const std::string decisionsPath = "Resources/" + std::string(Constants::DECISION_DATA_STAGE1_PATH_JSON) + ".json";
    // These places only serve messages, so a file that cannot be read or has another shape leaves
    // the map empty and loading goes on.
    if (const std::optional<OrderedJson> decisions = ReadJson(decisionsPath);
        decisions && decisions->contains("DecisionData") && (*decisions)["DecisionData"].is_array()) {
        const OrderedJson& entries = (*decisions)["DecisionData"];
        for (size_t i = 0; i < entries.size(); ++i) {
            // The index counts skipped entries too, so it stays the position in the file. The type
            // is tested before the key, and the key before its value, since reading a missing key
            // of a const JSON object is undefined. Of two entries with one id, emplace keeps the
            // first.
            if (entries[i].is_object() && entries[i].contains("Id") && entries[i]["Id"].is_string())
                story->decisionPlaces.emplace(entries[i]["Id"].get<std::string>(),
                                              ContentFileName(decisionsPath) + ": /DecisionData/" + std::to_string(i));
        }
    }

    const auto& screens = story->definitions->InitialLevelDefinitions;
    // An unset level becomes an empty path. NextLevelFor then returns that empty path for the
    // first level's id, and CheckStory reports it as naming no level.
    story->firstLevel = screens.InitialLevelStage1 ? screens.InitialLevelStage1.path() : "";
    story->tutorialLevel = screens.TutorialLevelStage1 ? screens.TutorialLevelStage1.path() : "";
    const auto& initialComics = story->definitions->ComicsDefinitions.InitialComics;
    story->initialComics = initialComics ? initialComics.name() : "";

    // Levels are keyed by template path, so one reached both from the list and from the
    // definitions is built once and shares one entry.
    const auto addLevel = [&](const engine::AssetRef<engine::Template>& level, int listIndex, bool test) {
        if (!level) return;
        StoryLevel& l = story->levels[level.path()];
        // An empty path means the lookup above has just created the entry.
        if (l.templatePath.empty()) {
            l.templatePath = level.path();
            l.name = level->name();
            l.id = LevelIdParser::Parse(l.name);
            std::vector<std::string> errors;  // loading faults are validate's own report
            // A template that cannot be built stays in the story with its name and id, but without
            // points.
            if (auto root = engine::SceneLoader::BuildTemplate(*level, errors))
                CollectPoints(*root, "", FileOf(level.path(), ".json"), l);
        }
        // The first list entry decides the index and the test flag: a template listed at 2 and
        // again at 5 keeps 2 and the flag of entry 2.
        if (listIndex >= 0 && l.listIndex < 0) {
            l.listIndex = listIndex;
            l.test = test;
        }
    };
    for (size_t i = 0; i < story->levelList->Levels.size(); ++i) {
        const auto& info = story->levelList->Levels[i];
        addLevel(info.Level.Load(), static_cast<int>(i), info.TestLevel);
    }
    // The list has been added before these two, so a first or tutorial level that is also listed
    // keeps its index; -1 only adds one that the list lacks.
    addLevel(screens.InitialLevelStage1, -1, false);
    addLevel(screens.TutorialLevelStage1, -1, false);

    const fs::path comicsDir = fs::path(engine::Content::Root()) / "Resources/Comics";
    std::error_code ec;
    if (fs::is_directory(comicsDir, ec)) {
        for (const auto& entry : fs::directory_iterator(comicsDir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string id = entry.path().stem().string();
            // The id is stored even when loading yields nothing, which is why SlidesOf and
            // CheckComics test the pointer.
            story->comics[id] = engine::Resources::Load<SlideshowComicsData>("Comics/" + id);
        }
    }
    return story;
}

void CheckStory(const Story& story) {
    const auto error = [](const std::string& place, const std::string& message) {
        engine::Log::Error(place + ": " + message);
    };
    const std::string decisionsFile =
        ContentFileName("Resources/" + std::string(Constants::DECISION_DATA_STAGE1_PATH_JSON) + ".json");
    const std::string screensPath = "Resources/" + std::string(Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON) + ".json";
    const std::string listFile = ContentFileName("Resources/LevelList.json");

    // Every decision point of a story level names a decision of the graph, and has the
    // trigger that moves the story on when it is accepted.
    for (const auto& [path, level] : story.levels) {
        // Test levels are outside the story, so their points may name any decision or lack a
        // trigger.
        if (level.test) continue;
        for (const DecisionPoint& point : level.points) {
            const std::string name = level.id + "/" + point.objectPath;
            if (!story.graph->Nodes().count(point.decision))
                error(point.place, "the decision point " + name + " names \"" + point.decision +
                                       "\", which is no decision of " + decisionsFile);
            if (!point.trigger)
                error(point.component, "the decision point " + name + " has no NextLevelTriggerBehaviour on its object: "
                                       "accepting \"" + point.decision + "\" would leave the player stuck on " + level.id);
        }
    }

    // The screens of every decision lead somewhere that exists.
    if (const std::optional<OrderedJson> screens = ReadJson(screensPath);
        screens && screens->contains("DecisionScreensData") && (*screens)["DecisionScreensData"].is_array()) {
        const OrderedJson& entries = (*screens)["DecisionScreensData"];
        const std::string file = ContentFileName(screensPath);
        const auto text = [](const OrderedJson& entry, const char* key) {
            // A missing key and a value that is not a string both read as empty, and the checks
            // below skip an empty value.
            return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : std::string();
        };
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].is_object()) continue;
            const std::string at = file + ": /DecisionScreensData/" + std::to_string(i) + "/";
            const std::string id = text(entries[i], "Id");
            const std::string next = text(entries[i], "NextLevelScreenId");
            if (!next.empty()) {
                const std::string level = NextLevelFor(story, next);
                // This can be null although the path is not empty: the list may name a template
                // that did not load and so never entered the levels. That case is left without a
                // message here.
                const StoryLevel* l = story.Level(level);
                if (level.empty()) {
                    error(at + "NextLevelScreenId", "the decision \"" + id + "\" leads to \"" + next +
                                                        "\", which names no level of " + listFile);
                } else if (l && l->test) {
                    error(at + "NextLevelScreenId", "the decision \"" + id + "\" leads to the test level " + l->id +
                                                        ", which the story leaves out (" + listFile + ")");
                }
            }
            const std::string comics = text(entries[i], "NextComicsScreenId");
            if (!comics.empty() && !story.SlidesOf(comics)) {
                error(at + "NextComicsScreenId", "the decision \"" + id + "\" shows the comics \"" + comics +
                                                     "\", and there is no comics " +
                                                     ContentFileName("Resources/Comics/" + comics + ".json"));
            }
            const std::string current = text(entries[i], "CurrentLevelScreenId");
            if (!current.empty()) {
                // The tutorial's level carries the first level's id: a decision on it stands on that id too.
                const StoryLevel* on = nullptr;
                bool hasPoint = false;
                for (const auto& [path, level] : story.levels) {
                    // Counts only story levels with this id that are listed, or the tutorial. A
                    // level known only as the first level of the definitions is passed over.
                    if (level.id != current || level.test || (level.listIndex < 0 && path != story.tutorialLevel)) continue;
                    // A listed level replaces the tutorial as the one named in the message,
                    // whichever comes first in path order.
                    if (!on || level.listIndex >= 0) on = &level;
                    // One point on any level with the id is enough. If the tutorial and a listed
                    // level share the id and only the tutorial has the point, nothing is reported.
                    hasPoint = hasPoint || std::any_of(level.points.begin(), level.points.end(),
                                                       [&](const DecisionPoint& p) { return p.decision == id; });
                }
                if (!on) {
                    error(at + "CurrentLevelScreenId",
                          "the decision \"" + id + "\" stands on \"" + current + "\", which is no story level of " + listFile);
                } else if (!hasPoint) {
                    error(at + "CurrentLevelScreenId", "the decision \"" + id + "\" stands on " + current + ", and " +
                                                           FileOf(on->templatePath, ".json") +
                                                           " has no decision point for it");
                }
            }
        }
    }

    // Level ids in the list: one template each (a decision finds the first one only), and
    // each story level with its screenshot once the game has screenshots at all.
    const auto& list = story.levelList->Levels;
    std::map<std::string, size_t> firstOf;
    // Screenshots count as in use when their folder exists or any listed level names one; from
    // then on every story level with an id needs its own.
    bool screenshotsInUse = fs::is_directory(fs::path(engine::Content::Root()) / kScreenshotFolder);
    for (const auto& info : list) screenshotsInUse = screenshotsInUse || bool(info.Screenshot);
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& info = list[i];
        if (!info.Level) continue;
        const std::string at = listFile + ": /Levels/" + std::to_string(i) + "/";
        const std::string id = LevelIdParser::Parse(info.Level.name());
        // The tutorial's level carries the first level's id on purpose.
        if (!id.empty() && info.Level.path() != story.tutorialLevel) {
            // Test levels take part as well, because NextLevelFor does not skip them and one
            // listed earlier would hide a story level. With one id at entries 1 and 4, the message
            // stands at 4 and points to 1.
            const auto [it, fresh] = firstOf.emplace(id, i);
            if (!fresh)
                error(at + "Level", "the level id " + id + " has a template at /Levels/" + std::to_string(it->second) +
                                        " already; decisions only ever reach that one");
        }
        if (!screenshotsInUse || info.TestLevel || id.empty()) continue;
        if (!info.Screenshot) {
            error(at + "Screenshot", "the level " + id + " has no screenshot for the load screen (" +
                                         std::string(kScreenshotFolder) + "/" + id + ".png)");
        } else if (info.Screenshot.name() != id) {
            // The picture has to be named exactly like the level id, not like the longer template
            // name.
            error(at + "Screenshot", "the load screen looks the screenshot of " + id + " up by its name, and \"" +
                                         info.Screenshot.path() + "\" is named \"" + info.Screenshot.name() + "\"");
        }
    }
}

// Each comics is judged alone, and music starts out false, so opening slides without a loop are
// fine. Places count slides from 0, as the file does, and the messages from 1.
void CheckComics(const Story& story) {
    for (const auto& [id, comics] : story.comics) {
        if (!comics) continue;  // its loading said why
        const std::string file = ContentFileName("Resources/Comics/" + id + ".json");
        bool music = false;  // a loop of this comics is playing when the slide comes
        for (size_t i = 0; i < comics->Slides.size(); ++i) {
            const SlideshowComicsData::Slide& slide = comics->Slides[i];
            const std::string at = file + ": /Slides/" + std::to_string(i);
            if (slide.BgImage && !slide.PortraitImage) {
                engine::Log::Error(at + "/PortraitImage: slide " + std::to_string(i + 1) + " of the comics " + id +
                                   " has no portrait picture: a window taller than wide would show \"" +
                                   slide.BgImage.path() + "\" as a narrow band");
            }
            // A slide that continues the loop leaves music as it was, whether a loop is playing or
            // not.
            if (slide.ContinuePreviousLoop) continue;
            // Only the slide that ends the music is reported. With a loop on slide 1, a
            // continuation on slide 2 and neither on slides 3 and 4, slide 3 is reported; music is
            // false after it, so slide 4 is not.
            if (!slide.SoundLoop && music) {
                engine::Log::Error(at + ": slide " + std::to_string(i + 1) + " of the comics " + id +
                                   " stops the comics' music: it has no SoundLoop and does not continue the loop "
                                   "before it (\"ContinuePreviousLoop\": true)");
            }
            music = static_cast<bool>(slide.SoundLoop);
        }
    }
}

}  // namespace yandrel::tools
