#include "game/persistence/IngameMenuBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/app/Application.h"
#include "engine/app/PersistentDataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/SceneBuildIndex.h"
#include "game/persistence/GameManager.h"
#include "game/persistence/SaveFileManager.h"
#include "game/persistence/SavedGameDetails.h"
#include "game/persistence/SaveGameWindowBehaviour.h"
#include "game/player/GameplayControlsTriggerBehaviour.h"
#include "game/presentation/SoundManager.h"
#include "game/story/AcceptedDecisionsModel.h"
#include "game/story/IngameScreenManager.h"
#include "game/story/LevelScreenBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::IngameMenuBehaviour, YFIELD(_pauseButton), YFIELD(_pausedMenuPanel),
                           YFIELD(_soundButton), YFIELD(_soundOnSprite), YFIELD(_soundOffSprite),
                           YFIELD(_returnToGameButton), YFIELD(_saveButton), YFIELD(_returnToMenuButton),
                           YFIELD(_saveGameWindow))

namespace yandrel {
namespace {

SoundManager* Sound() {
    AppContext* context = Main::AppContext();
    return context ? context->SoundManager.get() : nullptr;
}

}  // namespace

void IngameMenuBehaviour::OnCreate() {
    _controlsTrigger = object().GetComponent<GameplayControlsTriggerBehaviour>();
    if (GameplayControlsTriggerBehaviour* trigger = _controlsTrigger.get()) {
        trigger->SetEnabled(false);
    } else {
        engine::Log::Error("IngameMenuBehaviour.OnCreate(): " + Describe() +
                           " has no GameplayControlsTriggerBehaviour; pausing cannot lock the controls");
    }
    AttachCorrectSoundButtonSprite();
    SetPausedMenuShown(false);

    engine::Handle<engine::Button>* buttons[] = {&_pauseButton, &_soundButton, &_returnToGameButton, &_saveButton,
                                                 &_returnToMenuButton};
    if (SoundManager* sound = Sound()) {
        std::vector<engine::Button*> present;
        for (auto* button : buttons) {
            if (engine::Button* b = button->get()) present.push_back(b);
        }
        sound->AddSoundToAllButtons(present);
    }
    const engine::Handle<IngameMenuBehaviour> self(this);
    void (IngameMenuBehaviour::*handlers[])() = {&IngameMenuBehaviour::Pause, &IngameMenuBehaviour::ChangeSoundSetting,
                                                 &IngameMenuBehaviour::ReturnToGame, &IngameMenuBehaviour::SaveGame,
                                                 &IngameMenuBehaviour::ReturnToMenu};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        engine::Button* b = buttons[i]->get();
        if (!b) {
            engine::Log::Error("IngameMenuBehaviour.OnCreate(): " + Describe() + " is missing one of its buttons");
            continue;
        }
        b->onClick.AddListener([self, handler = handlers[i]] {
            if (IngameMenuBehaviour* menu = self.get()) (menu->*handler)();
        });
    }
}

void IngameMenuBehaviour::OnEnable() {
    // While a level is on screen, a phone's back gesture in the page pauses it (the back key)
    // instead of leaving the page.
    engine::Application::HoldBackEntry();
    EventAggregator::OnWindowPopupShow.Subscribe<&IngameMenuBehaviour::HidePauseButton>(this);
    EventAggregator::OnWindowPopupHide.Subscribe<&IngameMenuBehaviour::ShowPauseButton>(this);
}

void IngameMenuBehaviour::OnDisable() {
    engine::Application::ReleaseBackEntry();
    EventAggregator::OnWindowPopupShow.Unsubscribe<&IngameMenuBehaviour::HidePauseButton>(this);
    EventAggregator::OnWindowPopupHide.Unsubscribe<&IngameMenuBehaviour::ShowPauseButton>(this);
}

void IngameMenuBehaviour::OnDestroy() {
    for (auto* button : {&_pauseButton, &_soundButton, &_returnToGameButton, &_saveButton, &_returnToMenuButton}) {
        if (engine::Button* b = button->get()) b->onClick.RemoveAllListeners();
    }
}

bool IngameMenuBehaviour::TakesBackKey() const {
    if (IsPaused()) return true;
    // The pause button shows exactly while nothing locks the controls.
    const engine::Button* pause = _pauseButton.get();
    return pause && pause->object().activeInHierarchy();
}

void IngameMenuBehaviour::OnBackKey() {
    if (IsPaused()) {
        ReturnToGame();
    } else {
        Pause();
    }
}

bool IngameMenuBehaviour::IsPaused() const {
    const engine::Image* panel = _pausedMenuPanel.get();
    return panel && panel->object().activeSelf();
}

void IngameMenuBehaviour::Pause() {
    // The pop-up-show event this raises also hides the pause button.
    if (GameplayControlsTriggerBehaviour* trigger = _controlsTrigger.get()) trigger->SetEnabled(true);
    SetPausedMenuShown(true);
}

void IngameMenuBehaviour::ChangeSoundSetting() {
    if (SoundManager* sound = Sound()) sound->ChangeSoundSetting();
    AttachCorrectSoundButtonSprite();
}

void IngameMenuBehaviour::ReturnToGame() {
    if (GameplayControlsTriggerBehaviour* trigger = _controlsTrigger.get()) trigger->SetEnabled(false);
    SetPausedMenuShown(false);
}

void IngameMenuBehaviour::SaveGame() {
    AppContext* context = Main::AppContext();
    GameManager* game = context ? context->GameManager.get() : nullptr;
    PlayerProfileModel* profile = game ? game->PlayerProfile() : nullptr;
    SaveFileManager* saves = context ? context->SaveManager.get() : nullptr;
    const IngameScreenManager* screens = Main::ScreenManager();
    bool saved = false;
    if (!profile || !saves || !screens) {
        engine::Log::Error("IngameMenuBehaviour.SaveGame(): There is no player profile, save file manager or "
                           "screen manager to save with");
    } else {
        const std::string screenName = screens->GetCurrentScreenName();
        // What the file holds now: a save that does not reach the file must not leave the
        // profile claiming a saved game that the next start would not find.
        const PlayerProfileModel before = *profile;
        // The tutorial's save is one made on the tutorial's own level, not on the story's first
        // level, which shares its screen name and follows it when the tutorial leads there.
        const auto* level = dynamic_cast<const LevelScreenBehaviour*>(screens->CurrentScreen());
        profile->HasSavedInTutorial = AppContext::Tutorial && level && level->IsTutorialLevel();
        profile->SavedLevelId = screenName;
        // A copy: decisions accepted after the save do not change it.
        profile->AcceptedDecisionsId = StringListData::CopyOf(AcceptedDecisionsModel::AcceptedDecisionsId);
        saved = saves->Save(*profile, Constants::PLAYER_PROFILE_FILENAME);
        if (saved) {
            engine::Log::Info("IngameMenuBehaviour.SaveGame(): Saved the game on " + screenName);
            // After the profile: details that did not reach their file describe an older save
            // and the load screen passes them over.
            SavedGameDetails::Now(screenName, *profile->AcceptedDecisionsId, profile->HasSavedInTutorial,
                                  AppContext::PlayedSeconds)
                .Write(engine::PersistentDataFolder::Path() + "/" + SavedGameDetails::FILE_NAME);
        } else {
            profile->HasSavedInTutorial = before.HasSavedInTutorial;
            profile->SavedLevelId = before.SavedLevelId;
            profile->AcceptedDecisionsId = before.AcceptedDecisionsId;
            engine::Log::Warning("IngameMenuBehaviour.SaveGame(): The game on " + screenName +
                                 " could not be saved; the saved game stays as it was");
        }
    }
    SetPausedMenuShown(false);
    if (SaveGameWindowBehaviour* window = _saveGameWindow.get()) {
        if (saved) {
            window->Show();
        } else {
            window->ShowFailed();
        }
    } else {
        // Without its window the pause would never end: give the controls back here.
        engine::Log::Error("IngameMenuBehaviour.SaveGame(): " + Describe() + " has no save window");
        ReturnToGame();
    }
}

void IngameMenuBehaviour::ReturnToMenu() {
    if (EventAggregator::TrackEvents.OnStoryQuit.HasListeners()) EventAggregator::TrackEvents.OnStoryQuit.Raise();
    world().LoadScene(ToInt(SceneBuildIndex::MainMenu), engine::LoadSceneMode::Single);
}

void IngameMenuBehaviour::AttachCorrectSoundButtonSprite() {
    engine::Button* button = _soundButton.get();
    engine::Image* image = button ? button->object().GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    const SoundManager* sound = Sound();
    image->SetSprite(sound && sound->AreSoundsEnabled() ? _soundOnSprite : _soundOffSprite);
}

void IngameMenuBehaviour::SetPausedMenuShown(bool shown) {
    if (engine::Image* panel = _pausedMenuPanel.get()) panel->object().SetActive(shown);
}

void IngameMenuBehaviour::HidePauseButton() {
    if (object().IsPendingDestroy()) return;
    if (engine::Button* pause = _pauseButton.get()) pause->object().SetActive(false);
}

void IngameMenuBehaviour::ShowPauseButton() {
    // A menu going away must not bring its button back: an object activated while it is torn
    // down would be enabled again after its disabling and freed without it.
    if (object().IsPendingDestroy()) return;
    if (engine::Button* pause = _pauseButton.get()) pause->object().SetActive(true);
}

}  // namespace yandrel
