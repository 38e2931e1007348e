// The current level's information text on a level screen. Its object also carries the
// animation controller (entry state: the fade-in; "FX_Fade_Out") and the text view with its
// LocaBehaviour. The text fades out a fixed time after its fade-in has finished (counted in
// game time, so the count stands still while the controls are locked), and is hidden while
// a popup window is shown. The player's reading time may lengthen that time (a quarter of a
// second a word, never less than authored) or make it last until the next tap.
//
//   created         takes the animator and the text view, shows the level's text id
//   enabled         listens to FxAnimationEvents.OnFadeInFinished (starts the count anew),
//                   OnWindowPopupShow (hides the text), OnWindowPopupHide (shows it)
//   every frame     time up: asks for "FX_Fade_Out" (again every frame; a state already
//                   playing keeps running); otherwise counts once the fade-in has finished
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace yandrel {

class LevelInfoTextBehaviour : public engine::Component {
    YANDREL_REFLECT
public:
    static constexpr const char* FX_FADE_OUT = "FX_Fade_Out";

    // The counted time has reached the authored time between the animations.
    bool IsTimeUp() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void StartTimer();
    void HideText();
    void ShowText();

    // Seconds between the end of the fade-in and the start of the fade-out.
    float _requiredTimeBetweenAnimations = 3.0f;
    float _timeSinceLoad = 0.0f;
    bool _tapped = false;  // since the fade-in finished (the reading time "until I tap")
    bool _wasFadeInPlayed = false;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::Text> _textView;
};

}  // namespace yandrel
