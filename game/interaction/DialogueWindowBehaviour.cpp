/*
 * Shows a dialogue page by page together with its speakers. OnDialogueStarted calls Init(), which
 * builds _pages once from the text table, the optional speaker list and the point's character, and
 * then shows the first page. ShowPage() alone moves _pageIndex, and it keeps the text, speaker,
 * history, announcement and page buttons in step. NextPage() goes forward through it, and
 * CloseWindow() raises OnDialogueEnded and destroys the window. _pointCharacterId must be in place
 * before the event arrives, since Init() reads it just once.
 */
#include "game/interaction/DialogueWindowBehaviour.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/object/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Constants.h"
#include "game/core/EventAggregator.h"
#include "game/core/RoadHistory.h"
#include "game/interaction/InteractionWindowParts.h"
#include "game/loca/LocaBehaviour.h"
#include "game/loca/LocaManager.h"
#include "game/presentation/UISoundBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::DialogueWindowBehaviour, YFIELD(_closeWindowButton), YFIELD(_nextPageButton),
                           YFIELD(_cardButton),
                           YFIELD(_uiSoundBehaviour), YFIELD(_speakerText), YFIELD(_portraitImage))

namespace yandrel {
namespace {

// Can give null. Init() then finds no page after the first, and ShowSpeaker() leaves the name
// empty.
LocaManager* Texts() { return AppContext::LocaManager.get(); }

}  // namespace

void DialogueWindowBehaviour::OnEnable() {
    EventAggregator::OnDialogueStarted.Subscribe<&DialogueWindowBehaviour::Init>(this);
    InteractionWindowParts::PlayOpeningSound(_uiSoundBehaviour.get(), *this);
}

void DialogueWindowBehaviour::OnDisable() {
    // The subscription refers to `this`, so it has to end before the window goes away.
    EventAggregator::OnDialogueStarted.Unsubscribe<&DialogueWindowBehaviour::Init>(this);
}

void DialogueWindowBehaviour::OnDestroy() {
    InteractionWindowParts::UnregisterButtons({_closeWindowButton, _nextPageButton, _cardButton});
}

void DialogueWindowBehaviour::Init(const std::string& locaId) {
    // Only the event the command raised right after creating this window is its own.
    if (_initialised) return;
    _initialised = true;
    // Set before SpeakerList(), which builds the list's path from it.
    _locaId = locaId;
    LocaManager* texts = Texts();
    const std::vector<std::string> pageIds = DialoguePages::PageIds(
        locaId, [texts](const std::string& id) { return texts && texts->Has(id); });
    _pages = DialoguePages::Build(pageIds, SpeakerList(), _pointCharacterId);
    // Index 0 is valid even for a dialogue without any text, because PageIds() puts the dialogue's
    // own id first without asking the table.
    ShowPage(0);

    const engine::Handle<DialogueWindowBehaviour> self(this);
    InteractionWindowParts::RegisterButtons({{_closeWindowButton,
                                              [self] {
                                                  if (DialogueWindowBehaviour* window = self.get())
                                                      window->CloseWindow();
                                              }},
                                             {_nextPageButton,
                                              [self] {
                                                  if (DialogueWindowBehaviour* window = self.get())
                                                      window->NextPage();
                                              }}},
                                            *this);
    // The card turns the page just as the next button does; ShowPage() makes it unresponsive on
    // the last page.
    if (engine::Button* card = _cardButton.get()) {
        card->onClick.AddListener([self] {
            if (DialogueWindowBehaviour* window = self.get()) window->NextPage();
        });
    }
}

std::vector<std::string> DialogueWindowBehaviour::SpeakerList() const {
    const std::string path = DialoguePages::SpeakersPath(_locaId);
    // Most dialogues have no list: their point's character speaks every page.
    if (engine::Content::Resolve(engine::Resources::ContentPath(path), {".json"}).empty()) return {};
    std::string error;
    const engine::AssetRef<DialogueSpeakers> speakers = engine::Resources::Load<DialogueSpeakers>(path, &error);
    // With an empty result the dialogue still opens, and the point's character speaks every page.
    if (!speakers) {
        engine::Log::Error("DialogueWindowBehaviour.Init(): the speakers of " + _locaId + " cannot be read: " + error);
        return {};
    }
    return speakers->Speakers;
}

// `index` must be below _pages.size(); it is not checked here, so the callers have to make sure of
// it.
void DialogueWindowBehaviour::ShowPage(size_t index) {
    _pageIndex = index;
    const DialoguePage& page = _pages[index];
    const std::vector<LocaBehaviour*> views = InteractionWindowParts::ActiveLocaViews(object());
    if (views.empty()) {
        engine::Log::Error("DialogueWindowBehaviour.ShowPage(): " + Describe() + " has no active text view to show " +
                           page.LocaId);
    } else {
        views.front()->SetLocaId(page.LocaId);
    }
    // ShowSpeaker() both updates the name and portrait and returns the name's text id for the
    // history. It has to run before the announcement below, which reads the name from the text
    // view.
    RoadHistory::Add({HistoryEntry::Kind::Dialogue, page.LocaId, ShowSpeaker(page.CharacterId), {}, {}});
    // Said as one line, the speaker first, as the window shows it.
    const engine::Text* speaker = _speakerText.get();
    const std::string said = views.empty() ? std::string() : views.front()->ShownText();
    // With the name "Zora" and the text "Hello" this says "Zora: Hello"; without a name it says
    // just "Hello".
    Announcer::Say(speaker && !speaker->text().empty() ? speaker->text() + ": " + said : said);
    // Of three pages, indexes 0 and 1 show the button; at index 2 the test is 3 < 3 and it is
    // hidden.
    if (engine::Button* next = _nextPageButton.get()) next->object().SetActive(index + 1 < _pages.size());
    if (engine::Button* card = _cardButton.get()) card->SetInteractable(index + 1 < _pages.size());
}

engine::Button* DialogueWindowBehaviour::NextPageButton() const {
    return _nextPageButton.get();
}

// Returns the text id of the speaker's name, or an empty string when there is no character. In
// that case the name is emptied and the portrait hidden, so the previous page's speaker does not
// remain on screen.
std::string DialogueWindowBehaviour::ShowSpeaker(const std::string& characterId) {
    engine::Text* name = _speakerText.get();
    engine::Image* portrait = _portraitImage.get();
    const CharacterList::Character* character = nullptr;
    if (!characterId.empty()) {
        // The cast is loaded when a page first names a speaker and is kept for later pages; after
        // a failed load the next such page tries again.
        if (!_characters) _characters = engine::Resources::Load<CharacterList>(Constants::CHARACTERS_PATH);
        character = _characters ? _characters->Find(characterId) : nullptr;
        if (!character)
            engine::Log::Error("DialogueWindowBehaviour.ShowSpeaker(): " + _locaId + " names the speaker \"" +
                               characterId + "\", whom Resources/" + Constants::CHARACTERS_PATH + " does not list");
    }
    if (name) {
        LocaManager* texts = Texts();
        name->SetText(character && texts ? texts->Get(character->NameLocaId) : "");
    }
    if (portrait) {
        // Loaded when a page first shows it, and shared from then on.
        engine::AssetRef<engine::Sprite> picture;
        if (character && !character->Portrait.empty()) {
            std::string error;
            picture = engine::Assets::Load<engine::Sprite>(character->Portrait, &error);
            if (!picture)
                engine::Log::Error("DialogueWindowBehaviour.ShowSpeaker(): the portrait of " + character->Id +
                                   " cannot be shown: " + error);
        }
        // A missing or unreadable portrait hides the image object; a later page with a picture
        // shows it again.
        portrait->object().SetActive(bool(picture));
        portrait->SetSprite(picture);
    }
    return character ? character->NameLocaId : std::string();
}

void DialogueWindowBehaviour::NextPage() {
    // Adding 1 to the index instead of subtracting 1 from size() keeps the test right for an empty
    // _pages, where the unsigned subtraction would wrap around.
    if (object().IsPendingDestroy() || _pageIndex + 1 >= _pages.size()) return;
    ShowPage(_pageIndex + 1);
}

bool DialogueWindowBehaviour::TakesBackKey() const { return true; }

// Closes the whole dialogue from whichever page is shown; it does not go back a page.
void DialogueWindowBehaviour::OnBackKey() { CloseWindow(); }

// Repeats ShowSpeaker() and not ShowPage(), which would add a second history entry and announce
// the page again. Before Init() there is no page to refresh.
void DialogueWindowBehaviour::OnTextsShownAgain() {
    // The page's text view shows itself again; the speaker's name is a plain text.
    if (_initialised && _pageIndex < _pages.size()) ShowSpeaker(_pages[_pageIndex].CharacterId);
}

void DialogueWindowBehaviour::CloseWindow() {
    // The object remains until its destruction is carried out, so a second close can still arrive;
    // this test keeps OnDialogueEnded from being raised twice.
    if (object().IsPendingDestroy()) return;
    EventAggregator::OnDialogueEnded.Raise();
    world().Destroy(&object());
}

}  // namespace yandrel
