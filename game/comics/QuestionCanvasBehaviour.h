// The closing question of an ending comics: its background fades in, then the question
// text; only then does the finish button appear (authored inactive and transparent, it fades
// in) and answer, and a click fades the text and the button out and finishes the comics
// screen (the canvas is a child of it). One click finishes it: the button is let go at once.
#pragma once

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"

namespace engine {
class Button;
}

namespace yandrel {

class FxColorAlphaAnimation;

class QuestionCanvasBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // The question takes the back key and does nothing: it is answered through its button.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    // The return button answers clicks (the question text has faded in).
    bool IsWaitingForReturn() const { return _waitingForReturn; }

protected:
    void OnStart() override;

private:
    void ShowQuestionText();
    void EnableButtonClickListener();
    void FadeOutAndFinishScreen();

    engine::Handle<FxColorAlphaAnimation> _animBg;
    engine::Handle<FxColorAlphaAnimation> _animText;
    engine::Handle<engine::Button> _returnButton;
    engine::Handle<FxColorAlphaAnimation> _animButton;
    engine::Handle<FxColorAlphaAnimation> _animButtonLabel;
    bool _waitingForReturn = false;
};

}  // namespace yandrel
