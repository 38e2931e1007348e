#include "game/story/IngameScreenManager.h"

#include "engine/base/Log.h"
#include "engine/content/Codec.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/PlayerProfileModel.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/ComicsManager.h"
#include "game/story/DecisionNodeModel.h"
#include "game/story/DecisionTreeDefinition.h"
#include "game/story/IngameScreenBehaviour.h"
#include "game/story/LevelList.h"
#include "game/story/StoryExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::IngameScreenManager)

namespace yandrel {
namespace {

const PlayerProfileModel* Profile() {
    AppContext* context = Main::AppContext();
    if (!context || !context->GameManager) return nullptr;
    return context->GameManager->PlayerProfile();
}

engine::AssetRef<engine::Template> FindLevel(const std::string& levelId) {
    const engine::AssetRef<LevelList> levelList = engine::Resources::Load<LevelList>("LevelList");
    if (!levelList) {
        engine::Log::Error("IngameScreenManager.ChooseFirstLevel(): The level list \"LevelList\" cannot be loaded");
        return {};
    }
    return Extensions::FindLevelWithPrefix(levelId, *levelList);
}

}  // namespace

void IngameScreenManager::OnEnable() {
    EventAggregator::OnScreenFinished.Subscribe(this, &IngameScreenManager::DestroyCurrentScreenAndLoadNext);
}

void IngameScreenManager::OnDisable() {
    EventAggregator::OnScreenFinished.Unsubscribe(this, &IngameScreenManager::DestroyCurrentScreenAndLoadNext);
}

void IngameScreenManager::OnStart() {
    EventAggregator::TrackEvents.OnStoryStarted.Raise();
    _nextScreens = BuildInitialQueue();
    const AppContext* context = Main::AppContext();
    if (const std::string level = context ? context->Options().DevelopmentLevelId : ""; !level.empty()) {
        engine::Log::Info("IngameScreenManager.Start(): Starting on level " + level + " (--level)");
        _nextScreens.clear();
        TryEnqueueNextScreen(FindLevel(level));
    }
    _currentScreen = CreateNextScreen();
}

std::deque<engine::AssetRef<engine::Template>> IngameScreenManager::BuildInitialQueue() const {
    std::deque<engine::AssetRef<engine::Template>> queue;
    const Definitions* definitions = Main::Definitions();
    if (!AppContext::Load && definitions && Main::ComicsManager()) {
        if (auto comics = Main::ComicsManager()->TryCreateNewComicsFrom(definitions->ComicsDefinitions.InitialComics))
            queue.push_back(comics);
    }
    const engine::AssetRef<engine::Template> level = ChooseFirstLevel();
    AcceptedDecisionsModel::InitModel();
    if (AppContext::Load) {
        if (const PlayerProfileModel* profile = Profile(); profile && profile->AcceptedDecisionsId) {
            for (const auto& id : profile->AcceptedDecisionsId->items) {
                if (id) AcceptedDecisionsModel::AcceptedDecisionsId.push_back(*id);
            }
        }
    }
    if (level) queue.push_back(level);
    return queue;
}

engine::AssetRef<engine::Template> IngameScreenManager::ChooseFirstLevel() const {
    const Definitions* definitions = Main::Definitions();
    if (!definitions) return {};
    const ScreenDefinitions& levels = definitions->InitialLevelDefinitions;
    if (!AppContext::Load) return AppContext::Tutorial ? levels.TutorialLevelStage1 : levels.InitialLevelStage1;

    const PlayerProfileModel* profile = Profile();
    if (!profile) {
        engine::Log::Error("IngameScreenManager.ChooseFirstLevel(): No player profile to continue from");
        return {};
    }
    // An id that the story files do not know stops the restore here with its exception.
    if (profile->AcceptedDecisionsId) {
        for (const auto& id : profile->AcceptedDecisionsId->items) {
            if (id) definitions->DecisionTree->Get(*id).WasAccepted = true;
        }
    }
    if (profile->HasSavedInTutorial) return levels.TutorialLevelStage1;
    const std::string saved = profile->SavedLevelId.value_or("");
    engine::AssetRef<engine::Template> level = FindLevel(saved);
    if (!level)
        engine::Log::Error("IngameScreenManager.ChooseFirstLevel(): No level matches the saved level id \"" + saved +
                           "\"");
    return level;
}

void IngameScreenManager::TryEnqueueNextScreen(const engine::AssetRef<engine::Template>& nextScreen) {
    if (nextScreen) _nextScreens.push_back(nextScreen);
}

IngameScreenBehaviour* IngameScreenManager::CreateNextScreen() {
    if (_nextScreens.empty()) {
        engine::Log::Error("IngameScreenManager.CreateNextScreen(): No screen is queued; nothing is shown");
        return nullptr;
    }
    const engine::AssetRef<engine::Template> next = _nextScreens.front();
    _nextScreens.pop_front();
    engine::SceneObject* copy = engine::Instantiate(world(), next, &object());
    IngameScreenBehaviour* screen = copy ? copy->GetComponent<IngameScreenBehaviour>() : nullptr;
    if (!screen)
        engine::Log::Error("IngameScreenManager.CreateNextScreen(): The template \"" + next.path() +
                           "\" is not an in-game screen");
    return screen;
}

void IngameScreenManager::DestroyCurrentScreenAndLoadNext() {
    if (IngameScreenBehaviour* current = _currentScreen.get()) world().Destroy(&current->object());
    if (_nextScreens.empty()) {
        EventAggregator::TrackEvents.OnStoryEnded.Raise();
        const Definitions* definitions = Main::Definitions();
        if (!definitions || !definitions->InitialLevelDefinitions.FinalEvaluationScreen) {
            engine::Log::Error("IngameScreenManager.DestroyCurrentScreenAndLoadNext(): No final evaluation screen is set");
            return;
        }
        engine::Instantiate(world(), definitions->InitialLevelDefinitions.FinalEvaluationScreen, nullptr);
        return;
    }
    _currentScreen = CreateNextScreen();
}

std::string IngameScreenManager::GetCurrentScreenName() const {
    const IngameScreenBehaviour* current = _currentScreen.get();
    return current ? current->object().name() : std::string();
}

}  // namespace yandrel
