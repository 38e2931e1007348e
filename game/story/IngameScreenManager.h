// Shows the in-game screens one at a time, from a first-in first-out queue of screen
// templates. Before its first frame it queues the first screens (new game, tutorial or
// loaded game) and creates the first one; each time a screen finishes it destroys it and
// creates the next; with nothing queued the story has ended and the final evaluation
// screen follows.
//
// A story that cannot start (a fault in the story files or the level rows, no first level,
// a saved level that no longer exists) is stopped before anything of it begins: one error
// in the log, no story-start event, no screen; instead a screen that says why, and the app
// is told (a scripted run ends there with exit code 1). The saved profile is not touched.
//
// On the web a screen's pictures and sounds come in its content pack (engine/content/Packs.h).
// The packs of the queued screens are asked for as soon as they are queued; a screen is made
// only once its pack is here. Until then a loading card stands where the screen will be (no
// screen exists, so no event is raised), and a pack that could not be fetched turns the card
// into the connection message with a retry button. The card is the authored PackCard
// (templates/PackCard): its child "Loading" shows while the pack comes, "Retry" (with the
// button "Retry/RetryButton") once it failed.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/story/IngameScreenBehaviour.h"

namespace yandrel {

class PlayerProfileModel;

class IngameScreenManager : public engine::Component {
public:
    // The card that stands between screens while a content pack loads (templates/PackCard).
    engine::AssetRef<engine::Template> PackCard;

    // Appends a screen template; an empty one is ignored.
    void TryEnqueueNextScreen(const engine::AssetRef<engine::Template>& nextScreen);
    // Destroys the current screen and shows the next one, or the final evaluation screen.
    void DestroyCurrentScreenAndLoadNext();
    // Puts `copy` (a detached copy of the current screen's reloaded template, with an
    // IngameScreenBehaviour on its root) in place of the current screen: the old one goes at
    // once, the new one is current and counts as the same screen (no start is reported, no
    // finish is raised, the queue stays). Null, with nothing changed, without a current screen.
    IngameScreenBehaviour* RebuildCurrentScreen(std::unique_ptr<engine::SceneObject> copy);
    // The current screen's object name (a level screen's is its level id); empty without one.
    std::string GetCurrentScreenName() const;

    IngameScreenBehaviour* CurrentScreen() const { return _currentScreen.get(); }
    // The content pack that the next queued screen waits for; empty when none is awaited.
    const std::string& AwaitedPack() const { return _awaitedPack; }
    // Asks for the packs of every queued screen (the screen manager does so itself whenever
    // screens are queued; a decision point also for the screens it may queue).
    void RequestPacksOfQueue() const;
    const std::deque<engine::AssetRef<engine::Template>>& NextScreens() const { return _nextScreens; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    // Runs the game's play clock (AppContext::PlayedSeconds) while the story goes on, and
    // makes the screen that waits for its content pack once the pack is here.
    void OnUpdate() override;

private:
    // The reaction to OnScreenFinished: acts only on the finish of the current screen.
    void OnScreenFinished();
    // Fills _nextScreens for the kind of start; for a loaded game it also marks the saved
    // decisions accepted and lists them as accepted. Returns why the story cannot start
    // (already logged), or empty.
    std::string BuildInitialQueue();
    // The first level for the start flags; empty, with `fault` saying why, when there is none.
    engine::AssetRef<engine::Template> ChooseFirstLevel(std::string& fault) const;
    void RestoreAcceptedDecisions(const PlayerProfileModel& profile);
    void StopStory(const std::string& fault);
    void ShowStopScreen(const std::string& fault);
    // Null (with an error line) when the queue is empty or the template is not a screen.
    IngameScreenBehaviour* CreateNextScreen();
    // Creates the next screen when its pack is here, or shows the loading card until it is.
    void ShowNextScreenWhenReady();
    // The pack the queued screen at `index` needs ("" when it needs none).
    std::string PackOfQueued(size_t index) const;
    void ShowLoadingCard(bool failed);
    void RemoveLoadingCard();

    engine::Handle<IngameScreenBehaviour> _currentScreen;
    std::deque<engine::AssetRef<engine::Template>> _nextScreens;
    std::string _startFault;
    std::string _awaitedPack;
    engine::Handle<engine::SceneObject> _loadingCard;
    bool _loadingCardFailed = false;
};

}  // namespace yandrel
