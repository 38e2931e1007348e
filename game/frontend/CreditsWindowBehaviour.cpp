/*
 * Plays the credits as a counter over numbered sequences. OnStart fixes the language and its
 * sequence count and asks for the picture pack; OnUpdate raises _sequencePlayedIndex on a held
 * press and refreshes picture and texts. Text ids and sprite names are both built from that index,
 * so the content must follow the same numbering from 1. Passing the last sequence and the back key
 * both end in ReturnToMainMenu.
 */
#include "game/frontend/CreditsWindowBehaviour.h"

#include "engine/animation/Tween.h"
#include "engine/base/Log.h"
#include "engine/content/Packs.h"
#include "engine/content/Registration.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Time.h"
#include "engine/object/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppContext.h"
#include "game/core/SceneBuildIndex.h"
#include "game/core/SceneLoadManager.h"
#include "game/frontend/FrontendHelpers.h"
#include "game/loca/LanguageManager.h"
#include "game/loca/LocaBehaviour.h"
#include "game/loca/LocaExtensions.h"

YANDREL_REGISTER_COMPONENT(yandrel::CreditsWindowBehaviour, YFIELD(_textTitle), YFIELD(_textView),
                           YFIELD(_spriteBackground), YFIELD(_screenSpriteList))

namespace yandrel {

// These counts must match the content: a number too high shows sequences without texts, one too
// low ends the credits early.
std::map<Language, int> CreditsWindowBehaviour::SequenceCounts() {
    return {{Language::Slovak, 7}, {Language::Czech, 7}, {Language::English, 8}};
}

CreditsWindowBehaviour::CreditsWindowBehaviour() : _numCreditsSequenciesLanguage(SequenceCounts()) {}

void CreditsWindowBehaviour::OnStart() {
    const LanguageManager* language = AppContext::LanguageManager.get();
    _language = language ? language->GetLanguage() : Language::Slovak;
    const auto count = _numCreditsSequenciesLanguage.find(_language);
    // A language missing from the map gets 0: sequence 1 is still shown, and the first press
    // leaves for the main menu.
    _numCreditsSequencies = count != _numCreditsSequenciesLanguage.end() ? count->second : 0;
    // Starts above the 0.2 second cooldown, so the first press counts without a wait.
    _lastChangeTime = 1.0f;
    // Must come before UpdateSlideImage, which reads _awaitingPictures.
    _awaitingPictures =
        engine::Packs::Request(engine::Packs::OfScene("Credits")) == engine::Packs::State::LOADING;
    UpdateSlideImage();
    UpdateLocaInTextViews();
}

void CreditsWindowBehaviour::OnUpdate() {
    // Runs once, when the pack stops loading, whether it arrived or failed; UpdateSlideImage tells
    // the two apart.
    if (_awaitingPictures &&
        engine::Packs::StateOf(engine::Packs::OfScene("Credits")) != engine::Packs::State::LOADING) {
        _awaitingPictures = false;
        UpdateSlideImage();
    }
    // With frames of 0.125 seconds a held press advances on every second frame: the timer reads
    // 0.125 on the frame after a change, then 0.25.
    if (IsAnyPressHeld() && _lastChangeTime > CREDITS_CHANGE_COOLDOWN) {
        ++_sequencePlayedIndex;
        _lastChangeTime = 0.0f;
        // The index is raised first, so with 8 sequences the press on the eighth makes it 9, and 8
        // < 9 ends the credits. The texts are not refreshed then, as there is no ninth.
        if (HasAllCreditsBeenShown()) {
            ReturnToMainMenu();
        } else {
            UpdateSlideImage();
            UpdateLocaInTextViews();
        }
    }
    _lastChangeTime += engine::Time::DeltaTime();
}

bool CreditsWindowBehaviour::TakesBackKey() const { return true; }

void CreditsWindowBehaviour::OnBackKey() { ReturnToMainMenu(); }

void CreditsWindowBehaviour::OnDestroy() {
    engine::Tweens::KillAll();
}

bool CreditsWindowBehaviour::IsAnyPressHeld() {
    if (engine::Input::TouchCount() > 0) return true;
    for (int button = 0; button < engine::Input::MOUSE_BUTTONS; ++button) {
        if (engine::Input::GetMouseButton(button)) return true;
    }
    // Walks the values strictly between Unknown and Count, so real keys must stay between those
    // two in the enum.
    for (int key = static_cast<int>(engine::Key::Unknown) + 1; key < static_cast<int>(engine::Key::Count);
         ++key) {
        if (engine::Input::GetKey(static_cast<engine::Key>(key))) return true;
    }
    return false;
}

void CreditsWindowBehaviour::UpdateLocaInTextViews() {
    ApplyLocaTo(_textTitle.get(), _titleLocaIdSuffix());
    ApplyLocaTo(_textView.get(), _textLocaIdSuffix());
}

// For sequence 3 the title's id is "loc_credits_3_title" and the body's "loc_credits_3_text".
void CreditsWindowBehaviour::ApplyLocaTo(LocaBehaviour* textView, const std::string& locaIdSuffix) {
    if (textView) textView->SetLocaId("loc_credits_" + locaIdSuffix);
}

void CreditsWindowBehaviour::UpdateSlideImage() {
    engine::SceneObject* background = _spriteBackground.get();
    engine::Image* image = background ? background->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // Without its pack (still on its way, or failed) a sequence shows its texts alone.
    engine::AssetRef<engine::Sprite> sprite =
        _awaitingPictures ||
                engine::Packs::StateOf(engine::Packs::OfScene("Credits")) == engine::Packs::State::FAILED
            ? engine::AssetRef<engine::Sprite>()
            : FindSlideSpriteByIndex();
    // Read before the sprite is moved away on the next line. An image without a sprite is
    // disabled, so the last sequence's picture does not linger.
    const bool found = static_cast<bool>(sprite);
    image->SetSprite(std::move(sprite));
    image->SetEnabled(found);
}

engine::AssetRef<engine::Sprite> CreditsWindowBehaviour::FindSlideSpriteByIndex() const {
    const std::string name = "loc_credits_" + std::to_string(_sequencePlayedIndex) + "_sprite_" +
                             Extensions::ToLanguageString(_language);
    // Names are compared on the links, so only the matching sprite is loaded here.
    for (const auto& sprite : _screenSpriteList) {
        if (sprite && sprite.name() == name) return sprite.Load();
    }
    return {};
}

void CreditsWindowBehaviour::ReturnToMainMenu() {
    // A press still held while the menu loads keeps raising the index and calling this; only the
    // first call counts.
    if (_isReturning) return;
    _isReturning = true;
    const AppContext* context = FrontendHelpers::FindContext(world());
    if (SceneLoadManager* loader = context ? context->SceneLoadManager.get() : nullptr) {
        loader->LoadMainMenu();
    } else {
        // Without an app context or its scene loader, the menu is loaded directly by build index.
        FrontendHelpers::LoadScene(world(), ToInt(SceneBuildIndex::MainMenu));
    }
}

}  // namespace yandrel
