// On the root of the dialogue window template. Created by HandleTriggeredDialogueCommand, it
// subscribes to OnDialogueStarted while it is being created and shows the dialogue of the
// first event it hears; later dialogue-started events change nothing. A dialogue has one page
// or more (DialoguePages): one page at a time, its text in the first active text view, its
// speaker's name and portrait above it. The next button shows the following page and is
// hidden on the last; it raises no event. A tap anywhere else on the card (its own button,
// `_cardButton`, which takes what no other button does) does what the next button does. Close, on any page, raises OnDialogueEnded and
// destroys the window (at the end of the frame).
#pragma once

#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "game/loca/ITextsShownAgain.h"
#include "game/interaction/CharacterList.h"
#include "game/interaction/DialoguePages.h"

namespace engine {
class Button;
class Image;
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
    // The page's text was shown again (a language change): its speaker's name follows.
    void OnTextsShownAgain() override;
    // The dialogue's text id; empty until the first dialogue-started event.
    const std::string& locaId() const { return _locaId; }
    // The pages shown.
    const std::vector<DialoguePage>& pages() const { return _pages; }
    // The keyboard's first focus in this window while there is a next page.
    engine::Button* NextPageButton() const;

    // Who speaks the pages the speaker list leaves to the dialogue point; the command sets it
    // before it raises the dialogue-started event.
    void SetPointCharacter(const std::string& characterId) { _pointCharacterId = characterId; }

protected:
    // Subscribes Init, then plays the opening sound.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init(const std::string& locaId);
    std::vector<std::string> SpeakerList() const;
    void ShowPage(size_t index);
    // Returns the text id of the speaker's name, empty when no one is named.
    std::string ShowSpeaker(const std::string& characterId);
    void NextPage();
    void CloseWindow();

    engine::Handle<engine::Button> _closeWindowButton;
    engine::Handle<engine::Button> _nextPageButton;
    engine::Handle<engine::Button> _cardButton;
    engine::Handle<UISoundBehaviour> _uiSoundBehaviour;
    // Where the speaker's name and portrait go; either may be left out of a template.
    engine::Handle<engine::Text> _speakerText;
    engine::Handle<engine::Image> _portraitImage;

    std::string _locaId;
    std::string _pointCharacterId;
    std::vector<DialoguePage> _pages;
    size_t _pageIndex = 0;
    engine::AssetRef<CharacterList> _characters;
    bool _initialised = false;
};

}  // namespace yandrel
