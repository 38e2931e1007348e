// On the root of the dialogue window template. Created by HandleTriggeredDialogueCommand, it
// subscribes to OnDialogueStarted while it is being created and shows the text id of the
// first event it hears in its first active text view; later dialogue-started events change
// nothing. A text that begins with the speaker's name and ": " shows the name in the
// speaker view above it when the template has one. Close raises OnDialogueEnded and
// destroys the window (at the end of the frame).
#pragma once

#include <string>

#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "game/loca/ITextsShownAgain.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace yandrel {

class UISoundBehaviour;

class DialogueWindowBehaviour : public engine::Component, public IBackKeyTarget, public ITextsShownAgain {
    YANDREL_REFLECT
public:
    // The back key is the close button.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    // The line was shown again whole: split the speaker's name off it once more.
    void OnTextsShownAgain() override;
    // The text id shown; empty until the first dialogue-started event.
    const std::string& locaId() const { return _locaId; }

    // Splits "Name: what they say" into the name and the rest. False when the text does not
    // begin with a short name (at most MAX_SPEAKER_LENGTH bytes, no sentence punctuation).
    static bool SplitSpeaker(const std::string& text, std::string& speaker, std::string& said);
    static constexpr size_t MAX_SPEAKER_LENGTH = 32;

protected:
    // Subscribes Init, then plays the opening sound.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init(const std::string& locaId);
    void ShowSpeaker();
    void CloseWindow();

    engine::Handle<engine::Button> _closeWindowButton;
    engine::Handle<UISoundBehaviour> _uiSoundBehaviour;
    // Optional: where the speaker's name goes.
    engine::Handle<engine::Text> _speakerText;

    std::string _locaId;
    bool _initialised = false;
};

}  // namespace yandrel
