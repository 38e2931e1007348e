/*
 * Brings content files that changed on disk into the running game, one file at a time. Apply sorts
 * a file by its path, drops its cached assets and runs the reload for that kind, which returns a
 * fault text or an empty string. Error lines logged meanwhile count as a fault as well. On a fault
 * the dropped assets are put back and an overlay shows the reason; otherwise the overlay goes
 * away. Template and media changes end in RefreshCurrentScreen, which shows a comics slide again
 * or has the level rebuilt.
 */
#include "app/ContentWatcher.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/comics/SlideshowComicsData.h"
#include "game/comics/SlideshowPlayerBehaviour.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/interaction/DecisionNodeBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/loca/LocaViews.h"
#include "game/player/PlayerBehaviour.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/DecisionGraphException.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/LevelList.h"
#include "game/story/LevelScreenBehaviour.h"
#include "game/story/StoryExtensions.h"
#include "game/tutorial/TutorialLevelScreenBehaviour.h"

namespace yandrel {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The error lines logged while it lives: whatever the loaders report is what a change fails on,
// the same checks as at start.
class ErrorCollector {
public:
    // The sink holds a pointer to this object, so a collector must stay where it was made, as the
    // local in Apply does. Warnings are passed over and do not stop a change.
    ErrorCollector()
        : sink_(engine::Log::AddSink([this](const engine::LogLine& line) {
              if (line.level == engine::LogLevel::Error) errors_.push_back(line.text);
          })) {}
    ~ErrorCollector() { engine::Log::RemoveSink(sink_); }
    std::string First() const { return errors_.empty() ? std::string() : errors_.front(); }

private:
    // Declared before sink_ because members are built in that order: the list exists by the time
    // the sink is added and can receive a line.
    std::vector<std::string> errors_;
    int sink_;
};

IngameScreenManager* ScreenManager() { return Main::ScreenManager(); }

// Null when there is no screen manager, for example outside the in-game scene; callers treat that
// as nothing on screen to renew.
IngameScreenBehaviour* CurrentScreen() {
    IngameScreenManager* screens = ScreenManager();
    return screens ? screens->CurrentScreen() : nullptr;
}

// Every started decision point takes its node from the current graph, and its trigger the
// screens that follow it.
void BindDecisionPoints(engine::World& world) {
    std::vector<DecisionNodeBehaviour*> points;
    world.FindAll(points, true);
    for (DecisionNodeBehaviour* point : points) {
        if (point->Model) point->BindNode();
    }
}

// The template references of the in-game configuration, which the level lookups and the
// screens hand out, read anew when their file changed.
void ReloadConfiguredTemplates(const std::string& stem) {
    // The list below holds pointers to the fields, so the assignment changes the configuration
    // itself and not a copy. Both sides are compared without extension and with "/" between
    // folders. A template that does not load leaves its reference as it was.
    Definitions* definitions = Main::Definitions();
    if (!definitions) return;
    for (engine::AssetRef<engine::Template>* ref :
         {&definitions->InitialLevelDefinitions.InitialLevelStage1, &definitions->InitialLevelDefinitions.TutorialLevelStage1,
          &definitions->InitialLevelDefinitions.FinalEvaluationScreen, &definitions->IngameUiPrefab,
          &definitions->TapPrefab, &definitions->TriggerableTutorialAreaPrefab,
          &definitions->SpawnableUiWindowDefinitions.DecisionWindowPrefab,
          &definitions->SpawnableUiWindowDefinitions.DialogueWindowPrefab,
          &definitions->ComicsDefinitions.ComicsScreenPrefab}) {
        if (*ref && std::filesystem::path(ref->path()).replace_extension().generic_string() == stem) {
            std::string error;
            if (auto fresh = engine::Assets::Load<engine::Template>(ref->path(), &error)) *ref = fresh;
        }
    }
}

}  // namespace

// Constructor and destructor are defined here, where DecisionTreeDefinition is a complete type;
// the header only declares it, and destroying the unique_ptr list needs the full definition.
ContentWatcher::ContentWatcher() = default;
ContentWatcher::~ContentWatcher() = default;

// Works on the text alone, so paths must be relative to the content root and use "/"; an absolute
// path falls through to Other. The folder prefixes end in a slash so that a folder whose name
// merely begins the same way does not match.
ContentWatcher::Kind ContentWatcher::KindOf(const std::string& file) {
    // The compact tables are the build's, made again from the table: the same texts.
    if (file == "Resources/loca.json" || StartsWith(file, "Resources/texts/")) return Kind::Texts;
    if (StartsWith(file, "Resources/DecisionData/") || StartsWith(file, "Resources/ScreenData/") ||
        file == "Resources/LevelList.json")
        return Kind::Story;
    if (StartsWith(file, "Resources/Comics/")) return Kind::Comics;
    if (StartsWith(file, "templates/")) return Kind::Template;
    if (StartsWith(file, "materials/") || StartsWith(file, "art/") || StartsWith(file, "audio/") ||
        StartsWith(file, "Resources/LevelScreenshots/"))
        return Kind::Media;
    return Kind::Other;
}

// The files are independent: a fault in one does not keep the next from being applied. The overlay
// follows the last file that was tried, so with a bad file followed by a good one it is gone at
// the end, and the log keeps the fault. Files of kind Other leave it untouched.
void ContentWatcher::Apply(engine::World& world, const std::vector<std::string>& changed) {
    for (const std::string& file : changed) {
        const Kind kind = KindOf(file);
        if (kind == Kind::Other) {
            engine::Log::Info("ContentWatcher.Apply(): " + file + " changed; it is read when next used");
            continue;
        }
        // The assets of before go back in place when the change does not pass.
        engine::Assets::Forgotten before = engine::Assets::Forget(file);
        // Forgetting the picture alone would not be enough, since a cached material or comics
        // would go on handing out the old one. Both folders are dropped as well, and their entries
        // join the same list so that one Restore brings everything back.
        if (kind == Kind::Media && StartsWith(file, "art/")) {
            // Materials hold their pictures, comics their slides' pictures.
            auto materials = engine::Assets::Forget("materials/");
            auto comics = engine::Assets::Forget("Resources/Comics/");
            before.entries.insert(before.entries.end(), materials.entries.begin(), materials.entries.end());
            before.entries.insert(before.entries.end(), comics.entries.begin(), comics.entries.end());
        }
        std::string fault;
        {
            // The inner block ends the collector's life before Apply logs its own lines. A logged
            // error line counts even when the reload returned no fault, and it takes the place of
            // the returned text.
            ErrorCollector errors;
            switch (kind) {
                case Kind::Texts: fault = ReloadTexts(world); break;
                case Kind::Story: fault = ReloadStory(); break;
                case Kind::Comics: fault = ReloadComics(file); break;
                case Kind::Template: fault = ReloadTemplate(file); break;
                case Kind::Media: fault = RefreshCurrentScreen(); break;
                case Kind::Other: break;
            }
            // The loader's own line names the file, the JSON path and the fault.
            if (const std::string logged = errors.First(); !logged.empty()) fault = logged;
        }
        if (!fault.empty()) {
            // The failed reload may already have cached the new version, so that is dropped first
            // and the earlier assets are put back after it.
            engine::Assets::Forget(file);
            engine::Assets::Restore(std::move(before));
            engine::Log::Error("ContentWatcher.Apply(): " + file +
                               " is not applied; the running content stays as it was: " + fault);
            ShowFault(world, file, fault);
            continue;
        }
        engine::Log::Info("ContentWatcher.Apply(): " + file + " applied");
        HideFault(world);
    }
}

// Any changed text file leads to the whole table being read again. The table has to be read before
// the views are told, as they would otherwise show the old wording once more.
std::string ContentWatcher::ReloadTexts(engine::World& world) {
    LocaManager* loca = AppContext::LocaManager.get();
    // Before the first lookup there is nothing on screen; the first lookup reads the file.
    if (!loca || !loca->Definitions().StaticLoca()) return {};
    if (!loca->InitializeLocaDefinitions()) return "the text table cannot be read";
    LocaViews::ShowEveryTextAgain(world);
    return {};
}

// Each story file, whichever changed, has the graph and the level list read and checked together.
// The new graph stays in a local until every check has passed, so an early return leaves the
// running story as it was.
std::string ContentWatcher::ReloadStory() {
    std::unique_ptr<DecisionTreeDefinition> tree;
    // A broken graph is reported by exception and becomes an ordinary fault text here; exceptions
    // of other types pass through to the caller.
    try {
        tree = DecisionTreeDefinition::InitFrom(Constants::DECISION_DATA_STAGE1_PATH_JSON,
                                                Constants::DECISION_SCREENS_DATA_STAGE1_PATH_JSON);
    } catch (const DecisionGraphException& e) {
        return e.what();
    }
    const std::string decisionsFile = engine::Content::Resolve(
        engine::Resources::ContentPath(Constants::DECISION_DATA_STAGE1_PATH_JSON), {".json"});
    // The running story's accepted decisions must stay decisions of the story.
    for (const std::string& id : AcceptedDecisionsModel::AcceptedDecisionsId) {
        if (!tree->Nodes().count(id))
            return decisionsFile + ": the accepted decision \"" + id + "\" is no longer in the story";
        // The mark sits on the node, so the nodes of the new graph have to be given it again. If a
        // later check fails, the marks go away with the local tree.
        tree->Get(id).WasAccepted = true;
    }
    std::string fault;
    const engine::AssetRef<LevelList> list = Extensions::LoadLevelList(fault);
    if (!list) return fault;
    // The level on screen must stay a level of the list (looked for in the list itself: the
    // lookup by id answers the first level from the configuration).
    if (const auto* level = dynamic_cast<LevelScreenBehaviour*>(CurrentScreen())) {
        const std::string& id = level->object().name();
        bool listed = false;
        for (const LevelList::LevelInfo& info : list->Levels) listed = listed || (info.Level && info.Level.name().rfind(id, 0) == 0);
        if (!listed) return list.path() + ": the level on screen, " + id + ", is no longer in the list";
    }
    Definitions* definitions = Main::Definitions();
    if (!definitions || !ScreenManager()) return {};  // the next in-game scene reads the files itself
    // The old graph is moved aside before the new one takes its place, because a plain assignment
    // would destroy nodes that are still pointed at. Nothing takes graphs out of this list again,
    // so they live as long as the watcher.
    _retiredTrees.push_back(std::move(definitions->DecisionTree));
    definitions->DecisionTree = std::move(tree);
    // Has to come after the swap: the points fetch their nodes from the graph that is current at
    // this moment.
    BindDecisionPoints(ScreenManager()->world());
    return {};
}

// The comics is loaded and checked even when it is not on screen, so a fault shows up at the time
// of the edit and not when the story gets there.
std::string ContentWatcher::ReloadComics(const std::string& file) {
    const std::string name = engine::AssetNameFromPath(file);
    std::string fault;
    const auto data = engine::Resources::Load<SlideshowComicsData>("Comics/" + name, &fault);
    if (!data) return fault;
    if (IngameScreenBehaviour* screen = CurrentScreen()) {
        // Only a player that shows this very comics repeats its slide. In the other case the
        // decision points are bound again, since the changed comics may be one of the screens that
        // follow them.
        auto* player = screen->object().GetComponentInChildren<SlideshowPlayerBehaviour>(true);
        if (player && player->ComicsData() && player->ComicsData().name() == name) player->ShowCurrentSlideAgain(data);
        else BindDecisionPoints(screen->world());
    }
    return {};
}

std::string ContentWatcher::ReloadTemplate(const std::string& file) {
    // Assets are loaded by path without extension, so "templates/a.json" becomes "templates/a".
    const std::string stem = std::filesystem::path(file).replace_extension().generic_string();
    std::string fault;
    const auto tpl = engine::Assets::Load<engine::Template>(stem, &fault);
    if (!tpl) return fault;
    std::vector<std::string> errors;
    // A trial build: the object is thrown away at the end of this statement, before anything in
    // the running game is touched. The error list is tested as well, because a build can return an
    // object and still report errors.
    if (!engine::SceneLoader::BuildTemplate(*tpl, errors)) return errors.empty() ? "not a template" : errors[0];
    if (!errors.empty()) return errors[0];
    // The configured references come first, since the refresh may look the level up through them
    // and would otherwise build the old template again.
    ReloadConfiguredTemplates(stem);
    return RefreshCurrentScreen();
}

// Success with nothing done is a normal result here: no current screen, a player without comics
// yet, or a screen that is neither comics nor level.
std::string ContentWatcher::RefreshCurrentScreen() {
    IngameScreenBehaviour* screen = CurrentScreen();
    if (!screen) return {};
    if (auto* player = screen->object().GetComponentInChildren<SlideshowPlayerBehaviour>(true)) {
        if (!player->ComicsData()) return {};
        std::string fault;
        // Loaded through the cache by name. After an art change Apply has forgotten the comics, so
        // this reads them anew with the new picture.
        const auto data = engine::Resources::Load<SlideshowComicsData>("Comics/" + player->ComicsData().name(), &fault);
        if (!data) return fault;
        player->ShowCurrentSlideAgain(data);
        return {};
    }
    if (dynamic_cast<LevelScreenBehaviour*>(screen)) return RebuildCurrentLevel();
    return {};
}

// Builds the new level completely beside the running one and swaps only when the build has no
// errors and its root is an in-game screen. Up to the swap, each return leaves the running level
// in place.
std::string ContentWatcher::RebuildCurrentLevel() {
    IngameScreenBehaviour* screen = CurrentScreen();
    // The tutorial level brings its own scene along; it is made anew when it starts again.
    if (!screen || dynamic_cast<TutorialLevelScreenBehaviour*>(screen)) return {};
    const std::string levelId = screen->object().name();
    std::string fault;
    const engine::AssetRef<engine::Template> level = Extensions::FindLevelInLevelList(levelId, fault);
    if (!level) return fault;
    std::vector<std::string> errors;
    std::unique_ptr<engine::SceneObject> copy = engine::SceneLoader::BuildTemplate(*level, errors);
    if (!errors.empty()) return errors[0];
    if (!copy || !copy->GetComponent<IngameScreenBehaviour>()) return level.path() + ": not an in-game screen";
    copy->SetName(level->name() + "(Clone)");

    // The player stays where he stood, facing the same way.
    const PlayerBehaviour* oldPlayer = screen->object().GetComponentInChildren<PlayerBehaviour>(true);
    // Position and rotation are copied out before the swap, and oldPlayer is not read after it,
    // because the old screen may be gone by then.
    const bool hadPlayer = oldPlayer != nullptr;
    const glm::vec3 position = hadPlayer ? oldPlayer->object().transform().position() : glm::vec3(0.0f);
    const glm::quat rotation = hadPlayer ? oldPlayer->object().transform().rotation() : glm::quat();
    // Ownership of the new level passes to the screen manager here; copy is empty afterwards.
    IngameScreenBehaviour* rebuilt = ScreenManager()->RebuildCurrentScreen(std::move(copy));
    if (!rebuilt) return "the level could not be made again";
    if (hadPlayer) {
        // The edited level may have no player any more; then there is nobody to place, and that is
        // not a fault.
        if (PlayerBehaviour* player = rebuilt->object().GetComponentInChildren<PlayerBehaviour>(true)) {
            player->object().transform().SetPosition(position);
            player->object().transform().SetRotation(rotation);
            // The agent is moved along with the transform so that both start from the same spot.
            if (engine::NavMeshAgent* agent = player->object().GetComponent<engine::NavMeshAgent>()) agent->Warp(position);
        }
    }
    return {};
}

// Builds the overlay the first time and uses it again for later faults, whose text replaces the
// one before. If the handled object is gone, the handle gives null and a new overlay is made.
void ContentWatcher::ShowFault(engine::World& world, const std::string& file, const std::string& fault) {
    engine::SceneObject* overlay = _overlay.get();
    if (!overlay) {
        overlay = world.CreateObject(OVERLAY_NAME);
        // Kept across scene loads, as the fault has to stay in view until a change passes.
        world.DontDestroyOnLoad(overlay);
        auto* canvas = overlay->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1280.0f, 720.0f};
        canvas->sortOrder = 1000;  // above every screen and window
        engine::SceneObject* panel = world.CreateObject("Panel", overlay);
        panel->SetLayer(ToInt(PhysicsLayerIndex::Ui));
        auto* panelRect = panel->AddComponent<engine::RectTransform>();
        panelRect->anchorMin = {0.0f, 0.0f};
        panelRect->anchorMax = {1.0f, 0.22f};
        panel->AddComponent<engine::Image>()->SetColor(engine::Color{0.35f, 0.05f, 0.05f, 0.85f});
        engine::SceneObject* line = world.CreateObject("Message", overlay);
        line->SetLayer(ToInt(PhysicsLayerIndex::Ui));
        auto* rect = line->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 0.22f};
        // With stretched anchors a negative size is a margin: at 1280x720 the area is 1280 by
        // 158.4 units, and the text gets 1248 by 142.4 of it.
        rect->sizeDelta = {-32.0f, -16.0f};
        auto* view = line->AddComponent<engine::Text>();
        view->SetFontSize(18.0f);
        view->SetColor(engine::Color{1.0f, 0.95f, 0.9f, 1.0f});
        view->SetAlignment(engine::TextAlignment::UpperLeft);
        _overlay = overlay;
    }
    // Only the overlay itself is kept in a handle, so the text is found by its path; the name
    // "Message" must stay the same here and where the object is created.
    if (auto found = world.FindByPath(std::string(OVERLAY_NAME) + "/Message", true); !found.empty()) {
        if (auto* view = found[0]->GetComponent<engine::Text>())
            view->SetText("Content fault in " + file + "\n" + fault);
    }
}

// Runs after each change that passes, so having no overlay is an ordinary case. The handle is
// emptied at once, and the next fault builds a new overlay instead of writing into one that is
// being destroyed.
void ContentWatcher::HideFault(engine::World& world) {
    if (engine::SceneObject* overlay = _overlay.get()) world.Destroy(overlay);
    _overlay = {};
}

}  // namespace yandrel
