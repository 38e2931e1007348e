/*
 * Shows the current level's information text, announces it, and plays the fade-out once its
 * reading time is over. The count starts when the fade-in event arrives, and OnUpdate then adds
 * game time until IsTimeUp holds. Popups only switch the text view off and on; the count does not
 * depend on them.
 */
#include "game/loca/LevelInfoTextBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/ui/Graphic.h"
#include "game/core/Announcer.h"
#include "game/core/EventAggregator.h"
#include "game/core/Main.h"
#include "game/core/Models.h"
#include "game/loca/LocaBehaviour.h"
#include "game/persistence/PlayerSettings.h"
#include "game/story/LevelModel.h"

YANDREL_REGISTER_COMPONENT(yandrel::LevelInfoTextBehaviour, YFIELD(_requiredTimeBetweenAnimations))

namespace yandrel {

void LevelInfoTextBehaviour::OnCreate() {
    _animator = object().GetComponent<engine::Animator>();
    _textView = object().GetComponent<engine::Text>();
    if (!_animator || !_animator->HasState(FX_FADE_OUT)) {
        // Asked for every frame once the time is up, so say it once here instead.
        engine::Log::Error("LevelInfoTextBehaviour.OnCreate(): " + Describe() +
                           " has no animation controller with the state " + FX_FADE_OUT +
                           "; the text will not fade out");
        // With the handle empty, OnUpdate skips Play; the text itself is still set below.
        _animator.reset();
    }
    if (!_textView) {
        engine::Log::Error("LevelInfoTextBehaviour.OnCreate(): " + Describe() + " has no text view");
        return;
    }
    LocaBehaviour* loca = _textView->object().GetComponent<LocaBehaviour>();
    if (!loca) {
        engine::Log::Error("LevelInfoTextBehaviour.OnCreate(): " + Describe() +
                           " has no LocaBehaviour on its text view");
        return;
    }
    const Models* models = Main::Models();
    if (!models || !models->CurrentLevelModel) {
        engine::Log::Error("LevelInfoTextBehaviour.OnCreate(): " + Describe() +
                           " is not on a level screen: there is no current level");
        return;
    }
    // The id must be set first, since the announcement takes the text from the same LocaBehaviour.
    loca->SetLocaId(models->CurrentLevelModel->LevelTextLocaId);
    Announcer::Say(loca->ShownText());
}

void LevelInfoTextBehaviour::OnEnable() {
    EventAggregator::FxAnimationEvents.OnFadeInFinished.Subscribe<&LevelInfoTextBehaviour::StartTimer>(this);
    EventAggregator::OnWindowPopupShow.Subscribe<&LevelInfoTextBehaviour::HideText>(this);
    EventAggregator::OnWindowPopupHide.Subscribe<&LevelInfoTextBehaviour::ShowText>(this);
}

// Mirrors OnEnable: a subscription added there must be removed here, or its handler would still
// run while the component is disabled.
void LevelInfoTextBehaviour::OnDisable() {
    EventAggregator::FxAnimationEvents.OnFadeInFinished.Unsubscribe<&LevelInfoTextBehaviour::StartTimer>(
        this);
    EventAggregator::OnWindowPopupShow.Unsubscribe<&LevelInfoTextBehaviour::HideText>(this);
    EventAggregator::OnWindowPopupHide.Unsubscribe<&LevelInfoTextBehaviour::ShowText>(this);
}

// The reading time is worked out anew on each call from the words now in the view, so a changed
// text changes the limit. A negative time means no limit: the text then waits for a tap. Otherwise
// a tap has no effect, and with a limit of 4 seconds the result turns true when the count reaches
// 4.
bool LevelInfoTextBehaviour::IsTimeUp() const {
    const int words = _textView ? PlayerSettings::WordCount(_textView->text()) : 0;
    const float seconds = PlayerSettings::Shared().ReadingSeconds(_requiredTimeBetweenAnimations, words);
    if (seconds < 0.0f) return _tapped;
    return seconds <= _timeSinceLoad;
}

void LevelInfoTextBehaviour::OnUpdate() {
    // Presses before the fade-in has finished are ignored. The tap is noted ahead of the test
    // below, so it counts in the same frame.
    if (_wasFadeInPlayed && (engine::Input::GetMouseButtonDown(0) ||
                             (engine::Input::TouchCount() > 0 &&
                              engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)))
        _tapped = true;
    if (IsTimeUp()) {
        if (_animator) _animator->Play(FX_FADE_OUT);
        return;
    }
    // Game time: it stands still while the controls are locked, and so does the count.
    if (_wasFadeInPlayed) _timeSinceLoad += engine::Time::DeltaTime();
}

// Starts the count afresh if the event comes again, and drops an earlier tap so that it cannot
// dismiss the text at once.
void LevelInfoTextBehaviour::StartTimer() {
    _wasFadeInPlayed = true;
    _timeSinceLoad = 0.0f;
    _tapped = false;
}

// The object stays active, so the animation goes on behind the popup.
void LevelInfoTextBehaviour::HideText() {
    if (_textView) _textView->SetEnabled(false);
}

void LevelInfoTextBehaviour::ShowText() {
    if (_textView) _textView->SetEnabled(true);
}

}  // namespace yandrel
