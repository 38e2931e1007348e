#include "game/comics/SlideshowPlayerBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Renderers.h"
#include "engine/object/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/comics/SlideshowStylizerSetupBehaviour.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/loca/LocaBehaviour.h"
#include "game/persistence/PlayerSettings.h"
#include "game/presentation/SoundManager.h"
#include "game/story/IngameScreenBehaviour.h"

YANDREL_REGISTER_COMPONENT(yandrel::SlideshowPlayerBehaviour, YFIELD(_slideBackgroundImage),
                           YFIELD(_playSlideButton), YFIELD(_comicsData), YFIELD(QuestionCanvas))

namespace yandrel {

void SlideshowPlayerBehaviour::OnCreate() {
    _locaBehaviour = object().GetComponentInChildren<LocaBehaviour>();
    _slideshowStylizerSetupBehaviour = object().GetComponent<SlideshowStylizerSetupBehaviour>();
}

void SlideshowPlayerBehaviour::OnStart() {
    if (!AreComicsDataSetInEditor()) {
        Definitions* definitions = Main::Definitions();
        auto* queue = definitions ? &definitions->ComicsDefinitions.ComicsData : nullptr;
        if (!queue || queue->empty()) {
            engine::Log::Error("SlideshowPlayerBehaviour.Start(): " + Describe() +
                               " has no comics: none is set and none is queued");
            return;
        }
        _comicsData = queue->front();
        queue->pop_front();
    }
    object().SetName(_comicsData.name());
    _slideIndex = 1;
    if (SlideshowStylizerSetupBehaviour* stylizer = _slideshowStylizerSetupBehaviour.get())
        stylizer->TrySetupStylizerFrom(*_comicsData);
    if (engine::Button* button = _playSlideButton.get()) {
        const engine::Handle<SlideshowPlayerBehaviour> self(this);
        button->onClick.AddListener([self] {
            if (SlideshowPlayerBehaviour* player = self.get()) player->PlayNextSlide();
        });
    } else {
        engine::Log::Error("SlideshowPlayerBehaviour.Start(): " + Describe() + " has no play button");
    }
    LoadSlides();
    PlayNextSlide();
}

void SlideshowPlayerBehaviour::ShowCurrentSlideAgain(const engine::AssetRef<SlideshowComicsData>& data) {
    if (!data) return;
    _comicsData = data;
    if (SlideshowStylizerSetupBehaviour* stylizer = _slideshowStylizerSetupBehaviour.get())
        stylizer->TrySetupStylizerFrom(*_comicsData);
    const size_t shown = static_cast<size_t>(std::max(0, _slideIndex - 1));
    const auto& slides = _comicsData->Slides;
    if (shown == 0 || shown > slides.size()) return;
    _slides.assign(slides.begin() + static_cast<std::ptrdiff_t>(shown - 1), slides.end());
    _upcoming.reset();
    _slideIndex = static_cast<int>(shown);
    ShowNextSlide();
}

void SlideshowPlayerBehaviour::LoadSlides() {
    // A copy: the data asset is shared and stays as authored.
    _slides.assign(_comicsData->Slides.begin(), _comicsData->Slides.end());
    _upcoming.reset();
}

SlideshowPlayerBehaviour::LoadedSlide SlideshowPlayerBehaviour::Decode(
    const SlideshowComicsData::Slide& slide) const {
    // A picture or sound that cannot be loaded is reported and left out, as an empty one is.
    const auto load = [this](const auto& link) {
        std::string error;
        auto asset = link.Load(&error);
        if (link && !asset)
            engine::Log::Error("SlideshowPlayerBehaviour.LoadSlides(): " + Describe() + ": " + error);
        return asset;
    };
    return LoadedSlide{load(slide.BgImage), load(slide.SoundLoop), slide.ContinuePreviousLoop,
                       load(slide.SoundOneshot)};
}

void SlideshowPlayerBehaviour::PlayNextSlide() {
    if (!IsLastSlide()) {
        ShowNextSlide();
        return;
    }
    ReleasePlayButton();
    if (IsEndingComics()) {
        ShowEndQuestion();
    } else {
        IngameScreenBehaviour::FinishScreenOf(*this);
    }
}

void SlideshowPlayerBehaviour::OnUpdate() {
    if (_released || !_comicsData || !PlayerSettings::Shared().ComicsAutoAdvance()) return;
    const engine::Text* text = _locaBehaviour ? _locaBehaviour->object().GetComponent<engine::Text>() : nullptr;
    const float seconds = PlayerSettings::Shared().ReadingSeconds(
        AUTO_ADVANCE_SECONDS, text ? PlayerSettings::WordCount(text->text()) : 0);
    if (seconds < 0.0f) return;  // until the player taps
    _slideShownFor += engine::Time::DeltaTime();
    if (_slideShownFor >= seconds) PlayNextSlide();
}

void SlideshowPlayerBehaviour::ReleasePlayButton() {
    _released = true;
    if (engine::Button* button = _playSlideButton.get()) {
        button->onClick.RemoveAllListeners();
        button->SetInteractable(false);
    }
}

void SlideshowPlayerBehaviour::ShowNextSlide() {
    // Only the slide shown and the one after it are decoded: the next is decoded while this
    // one shows, so a press shows it at once, and the one before goes with its picture.
    _slideShownFor = 0.0f;
    LoadedSlide slide = _upcoming ? std::move(*_upcoming) : Decode(_slides.front());
    _upcoming.reset();
    _slides.pop_front();
    SetComicsAsBgImageOrHideImage(slide);
    PlaySlideSound(slide);
    slide = {};
    if (!_slides.empty()) _upcoming = Decode(_slides.front());
    if (LocaBehaviour* text = _locaBehaviour.get()) {
        text->SetLocaId(GetNextLocaId());
    } else {
        engine::Log::Error("SlideshowPlayerBehaviour.ShowNextSlide(): " + Describe() +
                           " has no slide text view");
        GetNextLocaId();
    }
}

bool SlideshowPlayerBehaviour::IsEndingComics() const {
    return object().name().rfind("end", 0) == 0;
}

void SlideshowPlayerBehaviour::ShowEndQuestion() {
    if (!QuestionCanvas) {
        engine::Log::Error("SlideshowPlayerBehaviour.ShowEndQuestion(): " + Describe() +
                           " has no question canvas; the ending comics cannot ask its question");
        return;
    }
    engine::SceneObject* canvas = engine::Instantiate(world(), QuestionCanvas, nullptr);
    if (!canvas) return;
    if (auto* question = canvas->GetComponentInChildren<LocaBehaviour>()) {
        question->SetLocaId(GetNextLocaId());
    } else {
        engine::Log::Error("SlideshowPlayerBehaviour.ShowEndQuestion(): the question canvas \"" +
                           QuestionCanvas.path() + "\" has no text view for the question");
    }
    canvas->SetParent(&object(), true);
}

std::string SlideshowPlayerBehaviour::GetNextLocaId() {
    return "loc_" + _comicsData.name() + "_slide_" + std::to_string(_slideIndex++);
}

void SlideshowPlayerBehaviour::SetComicsAsBgImageOrHideImage(const LoadedSlide& slide) {
    engine::SpriteRenderer* image = _slideBackgroundImage.get();
    if (slide.BgImage) {
        if (image) {
            image->SetSprite(slide.BgImage);
            image->SetEnabled(true);
        }
        return;
    }
    if (image) image->SetEnabled(false);
    engine::Log::Warning("SlideshowPlayerBehaviour.SetComicsAsBgImageOrHide(): Missing comics");
}

void SlideshowPlayerBehaviour::PlaySlideSound(const LoadedSlide& slide) {
    AppContext* context = Main::AppContext();
    SoundManager* sound = context ? context->SoundManager.get() : nullptr;
    if (!sound) return;  // a comics screen outside the game (tests) plays silently
    if (!slide.ContinuePreviousLoop) sound->PlaySound(slide.SoundLoop, true);
    sound->PlaySound(slide.SoundOneshot, false);
}

}  // namespace yandrel

namespace yandrel {

bool SlideshowPlayerBehaviour::TakesBackKey() const { return true; }

void SlideshowPlayerBehaviour::OnBackKey() {}

}  // namespace yandrel
