/*
 * Runs the closing question as a chain of fades, each step started by the completion of the one
 * before: background, text, then the button with its listener. The click runs the chain backwards,
 * and the end of the text's fade finishes the screen. _waitingForReturn is true only between the
 * button's appearance and the first click.
 */
#include "game/comics/QuestionCanvasBehaviour.h"

#include "engine/animation/Tween.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/FxColorAlphaAnimation.h"
#include "game/story/IngameScreenBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::QuestionCanvasBehaviour, YFIELD(_animBg), YFIELD(_animText),
                           YFIELD(_returnButton), YFIELD(_animButton), YFIELD(_animButtonLabel))

namespace yandrel {
namespace {

// Runs `next` when `fade` completes, or at once when there is nothing to fade (an authoring
// fault already logged): the question must not leave the player stuck.
void Then(const engine::Handle<FxColorAlphaAnimation>& fx, bool fadeIn, std::function<void()> next) {
    // A missing animation leaves a default Tween, which is not active, so the next step runs
    // within this call.
    FxColorAlphaAnimation* animation = fx.get();
    engine::Tween fade = animation ? (fadeIn ? animation->FadeIn() : animation->FadeOut()) : engine::Tween();
    if (fade.IsActive()) {
        fade.OnComplete(std::move(next));
    } else {
        next();
    }
}

}  // namespace

void QuestionCanvasBehaviour::OnStart() {
    if (!_animBg || !_animText || !_returnButton || !_animButton || !_animButtonLabel)
        engine::Log::Error("QuestionCanvasBehaviour.Start(): " + Describe() +
                           " lacks its background fade, text fade, finish button or the button's fades");
    // The callback holds a handle instead of this, as the canvas may be destroyed while the fade
    // still runs; get() then gives null and the chain stops.
    const engine::Handle<QuestionCanvasBehaviour> self(this);
    Then(_animBg, true, [self] {
        if (QuestionCanvasBehaviour* canvas = self.get()) canvas->ShowQuestionText();
    });
}

void QuestionCanvasBehaviour::ShowQuestionText() {
    const engine::Handle<QuestionCanvasBehaviour> self(this);
    Then(_animText, true, [self] {
        if (QuestionCanvasBehaviour* canvas = self.get()) canvas->EnableButtonClickListener();
    });
}

void QuestionCanvasBehaviour::EnableButtonClickListener() {
    engine::Button* button = _returnButton.get();
    if (!button) return;
    button->object().SetActive(true);
    // The count of endings found comes with the button, once the question has been read.
    if (engine::SceneObject* found = object().FindChild("EndingsFound")) found->SetActive(true);
    // Nothing waits for these two fades: the button takes clicks from here on, while it is still
    // fading in.
    for (const auto& fade : {_animButton, _animButtonLabel})
        if (FxColorAlphaAnimation* animation = fade.get()) animation->FadeIn();
    const engine::Handle<QuestionCanvasBehaviour> self(this);
    button->onClick.AddListener([self] {
        if (QuestionCanvasBehaviour* canvas = self.get()) canvas->FadeOutAndFinishScreen();
    });
    _waitingForReturn = true;
}

void QuestionCanvasBehaviour::FadeOutAndFinishScreen() {
    // Lowered before the fade starts, the flag makes a second call during the fade return here, so
    // the screen is finished once.
    if (!_waitingForReturn) return;
    _waitingForReturn = false;
    if (engine::Button* button = _returnButton.get()) button->onClick.RemoveAllListeners();
    for (const auto& fade : {_animButton, _animButtonLabel})
        if (FxColorAlphaAnimation* animation = fade.get()) animation->FadeOut();
    const engine::Handle<QuestionCanvasBehaviour> self(this);
    // Only the text's fade is waited for. Without a text animation the screen finishes at once,
    // whatever the button's fades are doing.
    Then(_animText, false, [self] {
        if (QuestionCanvasBehaviour* canvas = self.get()) IngameScreenBehaviour::FinishScreenOf(*canvas);
    });
}

}  // namespace yandrel

namespace yandrel {

bool QuestionCanvasBehaviour::TakesBackKey() const { return true; }

void QuestionCanvasBehaviour::OnBackKey() {}

}  // namespace yandrel
