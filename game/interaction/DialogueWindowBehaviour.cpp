#include "game/interaction/DialogueWindowBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventAggregator.h"
#include "game/interaction/InteractionWindowParts.h"
#include "game/loca/LocaBehaviour.h"
#include "game/presentation/UISoundBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::DialogueWindowBehaviour, YFIELD(_closeWindowButton),
                           YFIELD(_uiSoundBehaviour), YFIELD(_speakerText))

namespace yandrel {

bool DialogueWindowBehaviour::SplitSpeaker(const std::string& text, std::string& speaker, std::string& said) {
    const size_t colon = text.find(": ");
    if (colon == std::string::npos || colon == 0 || colon > MAX_SPEAKER_LENGTH) return false;
    const std::string name = text.substr(0, colon);
    if (name.find_first_of(".!?:;\n") != std::string::npos || name.front() == ' ' || name.back() == ' ')
        return false;
    size_t start = colon + 2;
    while (start < text.size() && text[start] == ' ') ++start;
    speaker = name;
    said = text.substr(start);
    return true;
}

void DialogueWindowBehaviour::OnEnable() {
    EventAggregator::OnDialogueStarted.Subscribe<&DialogueWindowBehaviour::Init>(this);
    InteractionWindowParts::PlayOpeningSound(_uiSoundBehaviour.get(), *this);
}

void DialogueWindowBehaviour::OnDisable() {
    EventAggregator::OnDialogueStarted.Unsubscribe<&DialogueWindowBehaviour::Init>(this);
}

void DialogueWindowBehaviour::OnDestroy() {
    InteractionWindowParts::UnregisterButtons({_closeWindowButton});
}

void DialogueWindowBehaviour::Init(const std::string& locaId) {
    // Only the event the command raised right after creating this window is its own.
    if (_initialised) return;
    _initialised = true;
    _locaId = locaId;
    const std::vector<LocaBehaviour*> views = InteractionWindowParts::ActiveLocaViews(object());
    if (views.empty()) {
        engine::Log::Error("DialogueWindowBehaviour.Init(): " + Describe() +
                           " has no active text view to show " + locaId);
    } else {
        views.front()->SetLocaId(locaId);
        ShowSpeaker();
    }
    const engine::Handle<DialogueWindowBehaviour> self(this);
    InteractionWindowParts::RegisterButtons({{_closeWindowButton,
                                              [self] {
                                                  if (DialogueWindowBehaviour* window = self.get())
                                                      window->CloseWindow();
                                              }}},
                                            *this);
}

void DialogueWindowBehaviour::ShowSpeaker() {
    engine::Text* speakerView = _speakerText.get();
    if (!speakerView) return;
    const std::vector<LocaBehaviour*> views = InteractionWindowParts::ActiveLocaViews(object());
    engine::Text* body = views.front()->object().GetComponent<engine::Text>();
    std::string speaker;
    std::string said;
    if (body && SplitSpeaker(body->text(), speaker, said)) {
        speakerView->SetText(speaker);
        body->SetText(said);
    } else {
        speakerView->SetText("");
    }
}

bool DialogueWindowBehaviour::TakesBackKey() const { return true; }

void DialogueWindowBehaviour::OnBackKey() { CloseWindow(); }

void DialogueWindowBehaviour::OnTextsShownAgain() {
    if (_initialised) ShowSpeaker();
}

void DialogueWindowBehaviour::CloseWindow() {
    if (object().IsPendingDestroy()) return;
    EventAggregator::OnDialogueEnded.Raise();
    world().Destroy(&object());
}

}  // namespace yandrel
