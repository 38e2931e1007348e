#include "game/story/IngameScreenManager.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/Packs.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/AuthoredLocation.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/PhysicsLayerIndex.h"
#include "game/core/RoadHistory.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/Journal.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/ComicsManager.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/IngameScreenBehaviour.h"
#include "game/story/LevelDefinitions.h"
#include "game/story/LevelIdParser.h"
#include "game/story/StoryExtensions.h"
#include "game/story/UnknownDecisionNodeIdException.h"

YANDREL_REGISTER_COMPONENT(yandrel::IngameScreenManager, YFIELD(PackCard))

namespace yandrel {
namespace {

// The save a loaded game continues: the autosave the load screen chose, or the profile's.
const PlayerProfileModel* Profile() {
    if (AppContext::ContinuedSave) return AppContext::ContinuedSave.get();
    AppContext* context = Main::AppContext();
    if (!context || !context->GameManager) return nullptr;
    return context->GameManager->PlayerProfile();
}

// What was said on the road of the save a loaded game continues, as the journal kept it when
// the saved level was reached along the saved decisions; nothing when it was not on record.
std::vector<HistoryEntry> HistoryOfContinuedRoad() {
    const PlayerProfileModel* profile = Profile();
    if (!profile || !profile->SavedLevelId || !profile->AcceptedDecisionsId || profile->HasSavedInTutorial) return {};
    std::vector<std::string> accepted;
    for (const auto& id : profile->AcceptedDecisionsId->items) {
        if (id) accepted.push_back(*id);
    }
    const LevelStart* start = Journal::Shared().FindStart(*profile->SavedLevelId, accepted);
    return start ? start->history : std::vector<HistoryEntry>();
}

// Logs a fault and hands it back, so a check can do both in its return statement. A fault that was
// logged elsewhere must not pass through here, or it would appear twice.
std::string Logged(const std::string& fault) {
    engine::Log::Error(fault);
    return fault;
}

// Faults of the in-game scene itself, found (and logged) while its root was set up: the
// story files and the level rows.
std::string SceneFault() {
    const Definitions* definitions = Main::Definitions();
    if (!definitions) return Logged("IngameScreenManager.Start(): The in-game root has no Definitions");
    if (!definitions->DecisionTree) return definitions->DecisionTreeFault();
    const LevelDefinitions* levels = definitions->LevelDefinitions.get();
    if (!levels) return Logged("IngameScreenManager.Start(): The in-game root has no LevelDefinitions");
    // Empty when the rows are in order, which makes the empty string this function's answer for
    // "no fault".
    return levels->LevelDataFault();
}

// A level screen takes its model from the level rows while it is being created; without a
// row it could only be half made, so the story stops before that.
std::string MissingRowFault(const engine::AssetRef<engine::Template>& level) {
    // Dereferences the definitions and level rows unchecked, so SceneFault must have come back
    // empty before this is called.
    const LevelDefinitions& levels = *Main::Definitions()->LevelDefinitions;
    const std::string id = LevelIdParser::Parse(level->name());
    if (levels.LevelData.count(id)) return {};
    return Logged("IngameScreenManager.Start(): The level \"" + level.path() +
                  "\" has no row (no \"LevelName\": \"" + id + "\") in " + AuthoredLocationOf(levels) +
                  "/_levelDataInspectorView");
}

}  // namespace

void IngameScreenManager::OnEnable() {
    EventAggregator::OnScreenFinished.Subscribe<&IngameScreenManager::OnScreenFinished>(this);
}

void IngameScreenManager::OnDisable() {
    EventAggregator::OnScreenFinished.Unsubscribe<&IngameScreenManager::OnScreenFinished>(this);
}

void IngameScreenManager::OnScreenFinished() {
    // Only the screen being shown moves the story on: a finish raised by anything else (a
    // screen already replaced, a trigger outside the screens) would end the wrong screen, or
    // end the story a second time.
    if (!_startFault.empty()) return;
    const IngameScreenBehaviour* from = IngameScreenBehaviour::Finishing();
    const IngameScreenBehaviour* current = _currentScreen.get();
    if (!from || from != current) {
        engine::Log::Warning(
            "IngameScreenManager.OnScreenFinished(): Ignored a finish that does not come from "
            "the current screen (" +
            (from ? "from " + from->object().Path() : std::string("from no screen")) + ", current " +
            (current ? current->object().Path() : std::string("none")) + ")");
        return;
    }
    DestroyCurrentScreenAndLoadNext();
}

void IngameScreenManager::OnStart() {
    // A continued game brings its clock from the load screen; any other starts from nothing.
    if (!AppContext::Load) AppContext::PlayedSeconds = 0.0;
    RoadHistory::Reset(AppContext::Load ? HistoryOfContinuedRoad() : std::vector<HistoryEntry>());
    // Everything that could stop the story is settled before the story-start event, so that
    // analytics never count a story that did not begin.
    std::string fault = SceneFault();
    if (fault.empty()) fault = BuildInitialQueue();
    if (!fault.empty()) {
        StopStory(fault);
        return;
    }
    EventAggregator::TrackEvents.OnStoryStarted.Raise();
    RequestPacksOfQueue();
    ShowNextScreenWhenReady();
}

void IngameScreenManager::OnUpdate() {
    if (_startFault.empty()) AppContext::PlayedSeconds += engine::Time::DeltaTime();
    if (_awaitedPack.empty()) return;
    switch (engine::Packs::StateOf(_awaitedPack)) {
        case engine::Packs::State::READY:
            RemoveLoadingCard();
            _awaitedPack.clear();
            _currentScreen = CreateNextScreen();
            return;
        case engine::Packs::State::FAILED:
            if (!_loadingCardFailed) ShowLoadingCard(true);
            return;
        case engine::Packs::State::LOADING:
            if (_loadingCardFailed) ShowLoadingCard(false);
            return;
    }
}

std::string IngameScreenManager::PackOfQueued(size_t index) const {
    if (index >= _nextScreens.size()) return {};
    const Definitions* definitions = Main::Definitions();
    const engine::AssetRef<engine::Template>& screen = _nextScreens[index];
    if (definitions && screen == definitions->ComicsDefinitions.ComicsScreenPrefab) {
        // The comics list runs parallel to the comics screens in the queue.
        size_t comics = 0;
        for (size_t i = 0; i < index; ++i) comics += _nextScreens[i] == screen ? 1 : 0;
        const auto& data = definitions->ComicsDefinitions.ComicsData;
        return comics < data.size() && data[comics] ? engine::Packs::OfComics(data[comics].name())
                                                    : std::string();
    }
    return screen ? engine::Packs::OfLevel(screen.name()) : std::string();
}

void IngameScreenManager::RequestPacksOfQueue() const {
    for (size_t i = 0; i < _nextScreens.size(); ++i) {
        const std::string pack = PackOfQueued(i);
        if (!pack.empty()) engine::Packs::Request(pack);
    }
}

void IngameScreenManager::ShowNextScreenWhenReady() {
    const std::string pack = PackOfQueued(0);
    if (pack.empty() || engine::Packs::Request(pack) == engine::Packs::State::READY) {
        _currentScreen = CreateNextScreen();
        return;
    }
    _awaitedPack = pack;
    ShowLoadingCard(engine::Packs::StateOf(pack) == engine::Packs::State::FAILED);
}

void IngameScreenManager::RemoveLoadingCard() {
    if (engine::SceneObject* card = _loadingCard.get()) world().Destroy(card);
    _loadingCard = {};
}

void IngameScreenManager::ShowLoadingCard(bool failed) {
    _loadingCardFailed = failed;
    engine::SceneObject* card = _loadingCard.get();
    if (!card) {
        if (!PackCard) {
            // The screen comes once the pack is here all the same; only the card is missing.
            engine::Log::Error("IngameScreenManager: " + Describe() + " has no PackCard to show while \"" +
                               _awaitedPack + "\" loads");
            return;
        }
        card = engine::Instantiate(world(), PackCard, &object());
        if (!card) return;
        card->SetName("PackCard");  // the name scripts and tests find it by
        _loadingCard = engine::Handle<engine::SceneObject>(card);
        engine::SceneObject* retryPart = card->FindChild("Retry");
        engine::SceneObject* button = retryPart ? retryPart->FindChild("RetryButton") : nullptr;
        engine::Button* retry = button ? button->GetComponent<engine::Button>() : nullptr;
        if (retry) {
            const engine::Handle<IngameScreenManager> self(this);
            retry->onClick.AddListener([self] {
                if (IngameScreenManager* manager = self.get()) engine::Packs::Retry(manager->_awaitedPack);
            });
        } else {
            engine::Log::Error("IngameScreenManager: the pack card \"" + PackCard.path() +
                               "\" has no button Retry/RetryButton");
        }
    }
    for (const auto& [name, shown] : {std::pair{"Loading", !failed}, std::pair{"Retry", failed}}) {
        if (engine::SceneObject* part = card->FindChild(name)) part->SetActive(shown);
    }
}

std::string IngameScreenManager::BuildInitialQueue() {
    _nextScreens.clear();
    const AppContext* context = Main::AppContext();
    const std::string developmentLevel = context ? context->Options().DevelopmentLevelId : "";
    const bool development = !developmentLevel.empty();
    std::string fault;
    engine::AssetRef<engine::Template> level;
    if (development) {
        engine::Log::Info("IngameScreenManager.Start(): Starting on level " + developmentLevel +
                          " (--level)");
        level = Extensions::FindLevelInLevelList(developmentLevel, fault);
        if (!level) fault = "IngameScreenManager.Start(): --level: " + fault;
    } else {
        level = ChooseFirstLevel(fault);
    }
    if (!level) return Logged(fault);
    if (fault = MissingRowFault(level); !fault.empty()) return fault;

    // The opening comics belong to the normal start only: with --level the queue holds the
    // level alone, and a comics put into the comics list without its screen would be shown
    // by the next comics screen in place of its own.
    if (!AppContext::Load && !development) {
        const Definitions* definitions = Main::Definitions();
        if (ComicsManager* comics = Main::ComicsManager()) {
            if (auto screen = comics->TryCreateNewComicsFrom(definitions->ComicsDefinitions.InitialComics))
                _nextScreens.push_back(screen);
        }
    }
    AcceptedDecisionsModel::InitModel();
    if (AppContext::Load) {
        if (const PlayerProfileModel* profile = Profile()) RestoreAcceptedDecisions(*profile);
    }
    _nextScreens.push_back(level);
    return {};
}

// A new game takes the tutorial or the initial level. A continued game takes the tutorial level if
// it was saved there, otherwise the saved level. When the result is empty, `fault` says why, and
// the caller does the logging.
engine::AssetRef<engine::Template> IngameScreenManager::ChooseFirstLevel(std::string& fault) const {
    const Definitions& definitions = *Main::Definitions();
    const ScreenDefinitions& levels = definitions.InitialLevelDefinitions;
    // Passes a configured level through, and for an unset one writes a fault that names the exact
    // field to fill in.
    const auto configured = [&](const engine::AssetRef<engine::Template>& level, const char* field,
                                const char* what) {
        if (!level) {
            fault = "IngameScreenManager.ChooseFirstLevel(): " + AuthoredLocationOf(definitions) +
                    "/InitialLevelDefinitions/" + field + ": not set, so " + what + " cannot start";
        }
        return level;
    };
    if (!AppContext::Load) {
        return AppContext::Tutorial
                   ? configured(levels.TutorialLevelStage1, "TutorialLevelStage1", "the tutorial")
                   : configured(levels.InitialLevelStage1, "InitialLevelStage1", "a new game");
    }
    const PlayerProfileModel* profile = Profile();
    if (!profile) {
        fault = "IngameScreenManager.ChooseFirstLevel(): No player profile to continue from";
        return {};
    }
    // Tested before the saved level id, so a save made in the tutorial resumes at its first stage
    // whatever id it carries.
    if (profile->HasSavedInTutorial)
        return configured(levels.TutorialLevelStage1, "TutorialLevelStage1",
                          "the game saved in the tutorial");
    // An empty id would match the first level of the list: a save without a level is not
    // one that can be continued.
    const std::string saved = profile->SavedLevelId.value_or("");
    if (saved.empty()) {
        fault = "IngameScreenManager.ChooseFirstLevel(): The saved game names no level to continue on";
        return {};
    }
    // Collected apart from `fault`, so that the message can open with what failed and end with the
    // reason.
    std::string why;
    engine::AssetRef<engine::Template> level = Extensions::FindLevelInLevelList(saved, why);
    if (!level) fault = "IngameScreenManager.ChooseFirstLevel(): The saved level cannot be continued: " + why;
    return level;
}

// Rebuilds both records of a decision: the ordered id list and the flag on the graph node. Null
// entries are skipped and the others keep their saved order.
void IngameScreenManager::RestoreAcceptedDecisions(const PlayerProfileModel& profile) {
    if (!profile.AcceptedDecisionsId) return;
    const DecisionTreeDefinition& tree = *Main::Definitions()->DecisionTree;
    for (const auto& id : profile.AcceptedDecisionsId->items) {
        if (!id) continue;
        // The id stays in the accepted list either way, so that saving again keeps what the
        // player had, for a story version that knows it.
        AcceptedDecisionsModel::AcceptedDecisionsId.push_back(*id);
        try {
            // IsBlocked reads this flag and not the id list, so without it a decision already
            // taken would be offered again.
            tree.Get(*id).WasAccepted = true;
        } catch (const UnknownDecisionNodeIdException& e) {
            engine::Log::Warning("IngameScreenManager.RestoreAcceptedDecisions(): The saved decision \"" +
                                 *id + "\" is not in the story files (" + e.what() +
                                 "); the game goes on as if it had not been taken");
        }
    }
}

void IngameScreenManager::StopStory(const std::string& fault) {
    _startFault = fault;
    _nextScreens.clear();
    ShowStopScreen(fault);
    if (AppContext* context = Main::AppContext()) context->ReportFatalFault(fault);
}

// Builds the message screen in code from plain components, so it needs no template from the
// definitions, which may be the very thing that is missing.
void IngameScreenManager::ShowStopScreen(const std::string& fault) {
    engine::World& w = world();
    engine::SceneObject* screen = w.CreateObject("StoryStopped", &object());
    auto* canvas = screen->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->sortOrder = 100;
    auto* background = screen->AddComponent<engine::Image>();
    background->SetColor(engine::Color{0.13f, 0.15f, 0.18f, 1.0f});
    // The title and the message differ only in name, text, font size and anchors; layer, inset,
    // colour and alignment are set here for both.
    const auto addText = [&](const char* name, std::string text, float size, glm::vec2 anchorMin,
                             glm::vec2 anchorMax) {
        engine::SceneObject* line = w.CreateObject(name, screen);
        line->SetLayer(ToInt(PhysicsLayerIndex::Ui));
        auto* rect = line->AddComponent<engine::RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->sizeDelta = {-80.0f, -40.0f};
        auto* view = line->AddComponent<engine::Text>();
        view->SetText(std::move(text));
        view->SetFontSize(size);
        view->SetColor(engine::Color{0.93f, 0.93f, 0.9f, 1.0f});
        view->SetAlignment(engine::TextAlignment::UpperLeft);
    };
    addText("Title", "The story cannot start", 44.0f, {0.0f, 0.86f}, {1.0f, 1.0f});
    addText("Message", fault, 22.0f, {0.0f, 0.0f}, {1.0f, 0.88f});
}

// Ignores an empty reference, so the result of TryCreateNewComicsFrom can be passed in unchecked.
// A follow-up screen has to be queued before OnScreenFinished is raised, or the story ends there.
void IngameScreenManager::TryEnqueueNextScreen(const engine::AssetRef<engine::Template>& nextScreen) {
    if (nextScreen) _nextScreens.push_back(nextScreen);
}

IngameScreenBehaviour* IngameScreenManager::CreateNextScreen() {
    if (_nextScreens.empty()) {
        engine::Log::Error("IngameScreenManager.CreateNextScreen(): No screen is queued; nothing is shown");
        return nullptr;
    }
    // Copied, not referenced, because pop_front destroys the queue's own entry.
    const engine::AssetRef<engine::Template> next = _nextScreens.front();
    _nextScreens.pop_front();
    engine::SceneObject* copy = engine::Instantiate(world(), next, &object());
    // Null covers both a failed copy and a copy without a screen component. The template has left
    // the queue in either case, so it is not tried again.
    IngameScreenBehaviour* screen = copy ? copy->GetComponent<IngameScreenBehaviour>() : nullptr;
    if (!screen)
        engine::Log::Error("IngameScreenManager.CreateNextScreen(): The template \"" + next.path() +
                           "\" is not an in-game screen");
    return screen;
}

void IngameScreenManager::DestroyCurrentScreenAndLoadNext() {
    // A stopped story has no screens to finish.
    if (!_startFault.empty()) return;
    if (IngameScreenBehaviour* current = _currentScreen.get()) world().Destroy(&current->object());
    if (_nextScreens.empty()) {
        EventAggregator::TrackEvents.OnStoryEnded.Raise();
        const Definitions* definitions = Main::Definitions();
        if (!definitions || !definitions->InitialLevelDefinitions.FinalEvaluationScreen) {
            engine::Log::Error(
                "IngameScreenManager.DestroyCurrentScreenAndLoadNext(): No final evaluation screen is set");
            return;
        }
        engine::Instantiate(world(), definitions->InitialLevelDefinitions.FinalEvaluationScreen, nullptr);
        return;
    }
    _currentScreen = {};
    RequestPacksOfQueue();
    ShowNextScreenWhenReady();
}

IngameScreenBehaviour* IngameScreenManager::RebuildCurrentScreen(std::unique_ptr<engine::SceneObject> copy) {
    IngameScreenBehaviour* old = _currentScreen.get();
    if (!old || !copy || !_startFault.empty()) return nullptr;
    YANDREL_ASSERT_OR_RETURN(copy->GetComponent<IngameScreenBehaviour>() != nullptr,
                             "a rebuilt screen must be a screen", nullptr);
    const bool started = old->HasStarted();
    // The old copy leaves the hub before the new one joins it, so no listener hears twice.
    world().Destroy(&old->object());
    world().FlushEndOfFrame();
    engine::SceneObject* attached = world().Attach(std::move(copy), &object());
    IngameScreenBehaviour* screen = attached->GetComponent<IngameScreenBehaviour>();
    if (started) screen->ContinueStartedScreen();
    _currentScreen = screen;
    return screen;
}

// Gives the full object name, not the shortened one of GetScreenName: "Lvl_001_x" stays whole
// here. Empty when there is no current screen.
std::string IngameScreenManager::GetCurrentScreenName() const {
    const IngameScreenBehaviour* current = _currentScreen.get();
    return current ? current->object().name() : std::string();
}

}  // namespace yandrel
