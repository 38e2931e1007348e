/*
 * Plays a comics as a queue: OnStart picks the data and fills _slides, and each advance pops the
 * front slide, shows it and decodes the one behind it into _upcoming. _slideIndex counts along
 * with the queue and numbers the text ids, so the question after the last slide takes the next
 * number. Button presses and the reading timer go through PlayNextSlide, and Skip ends there too,
 * so the comics has a single ending path. That path releases the play button first, then asks the
 * question or finishes the screen.
 */
#include "game/comics/SlideshowPlayerBehaviour.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/content/Registration.h"
#include "engine/content/SceneLoader.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/object/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/comics/SlideshowStylizerSetupBehaviour.h"
#include "game/core/Announcer.h"
#include "game/core/AppContext.h"
#include "game/core/Definitions.h"
#include "game/core/Main.h"
#include "game/core/RoadHistory.h"
#include "game/loca/LocaBehaviour.h"
#include "game/persistence/Journal.h"
#include "game/persistence/PlayerSettings.h"
#include "game/presentation/SoundManager.h"
#include "game/story/IngameScreenBehaviour.h"
#include "game/story/StoryEndings.h"

YANDREL_REGISTER_COMPONENT(yandrel::SlideshowPlayerBehaviour, YFIELD(_slideBackgroundImage),
                           YFIELD(_playSlideButton), YFIELD(_comicsData), YFIELD(QuestionCanvas),
                           YFIELD(_skipButton))

namespace yandrel {

void SlideshowPlayerBehaviour::OnCreate() {
    // Looked up before any question canvas is parented under this object, so the handle means the
    // slide's text view and not the question's.
    _locaBehaviour = object().GetComponentInChildren<LocaBehaviour>();
    _slideshowStylizerSetupBehaviour = object().GetComponent<SlideshowStylizerSetupBehaviour>();
    _camera = object().GetComponentInChildren<engine::Camera>();
}

void SlideshowPlayerBehaviour::OnUpdate() {
    FollowWindowShape();
    AutoAdvance();
}

void SlideshowPlayerBehaviour::FollowWindowShape() {
    // A slide without a portrait picture looks the same in both shapes, so there is nothing to
    // swap.
    if (!_shown || !_shown->PortraitImage) return;
    const bool portrait = WindowIsTall();
    if (portrait == _shownPortrait) return;
    // Only the picture is filled in, which is all the setter reads; sounds, text and the reading
    // timer carry on undisturbed.
    LoadedSlide slide;
    slide.Picture = LoadPicture(*_shown, portrait);
    slide.Portrait = portrait;
    _shownPortrait = portrait;
    SetComicsAsBgImageOrHideImage(slide);
}

bool SlideshowPlayerBehaviour::WindowIsTall() const {
    // A square window counts as wide in both branches: an aspect of exactly 1 is not below 1, and
    // equal sides are not taller.
    if (const engine::Camera* camera = _camera.get()) return camera->aspect() < 1.0f;
    const glm::ivec2 screen = engine::Application::ScreenSize();
    return screen.y > screen.x;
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
        // Taken off the queue as well as read, so the next comics screen finds the next comics at
        // the front.
        _comicsData = queue->front();
        queue->pop_front();
    }
    // IsEndingComics tests the object's name, so the comics id has to be set here before the
    // slides can run out.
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
    OfferSkipWhenSeenBefore();
    // Has to come before the first PlayNextSlide, which takes an empty _slides for the end of the
    // comics. Data with no slides therefore goes straight to its question or finish.
    LoadSlides();
    PlayNextSlide();
}

void SlideshowPlayerBehaviour::OfferSkipWhenSeenBefore() {
    engine::Button* skip = _skipButton.get();
    if (!skip) return;
    // Asked before the first slide shows: ShowNextSlide records the comics as seen with its last
    // slide, so a comics of one slide would otherwise offer Skip on its first showing.
    const bool seen = Journal::Shared().HasSeenComics(_comicsData.name());
    skip->object().SetActive(seen);
    if (!seen) return;
    const engine::Handle<SlideshowPlayerBehaviour> self(this);
    skip->onClick.AddListener([self] {
        if (SlideshowPlayerBehaviour* player = self.get()) player->Skip();
    });
}

void SlideshowPlayerBehaviour::Skip() {
    if (engine::Button* skip = _skipButton.get()) {
        skip->onClick.RemoveAllListeners();
        skip->object().SetActive(false);
    }
    // ReleasePlayButton makes the button non-interactable, so a skip that comes after the end
    // stops here instead of ending the comics twice.
    if (!_playSlideButton || !_playSlideButton->interactable()) return;
    while (!IsLastSlide()) ShowNextSlide();
    // The queue is empty by now, so this call takes the ending path. With two slides left, both
    // are shown in turn, each entering the history, and then the comics ends.
    PlayNextSlide();
}

void SlideshowPlayerBehaviour::ShowCurrentSlideAgain(const engine::AssetRef<SlideshowComicsData>& data) {
    if (!data) return;
    _comicsData = data;
    if (SlideshowStylizerSetupBehaviour* stylizer = _slideshowStylizerSetupBehaviour.get())
        stylizer->TrySetupStylizerFrom(*_comicsData);
    // _slideIndex is the number of the next text, one past the slide on screen. With slide 3
    // showing it is 4, so shown is 3, the queue is refilled from element 2, and the index goes
    // back to 3 for ShowNextSlide to use and raise to 4 again. Once the question has taken its
    // number, shown exceeds the count of the same slides and the method returns.
    const size_t shown = static_cast<size_t>(std::max(0, _slideIndex - 1));
    const auto& slides = _comicsData->Slides;
    if (shown == 0 || shown > slides.size()) return;
    _slides.assign(slides.begin() + static_cast<std::ptrdiff_t>(shown - 1), slides.end());
    // Decoded from the old data; if kept, ShowNextSlide would show it in place of the new front
    // slide.
    _upcoming.reset();
    _slideIndex = static_cast<int>(shown);
    // Keeps the repeated slide out of the history and the journal.
    _showingAgain = true;
    ShowNextSlide();
    _showingAgain = false;
}

void SlideshowPlayerBehaviour::LoadSlides() {
    // A copy: the data asset is shared and stays as authored.
    _slides.assign(_comicsData->Slides.begin(), _comicsData->Slides.end());
    _upcoming.reset();
}

namespace {

// A picture or sound that cannot be loaded is reported and left out, as an empty one is.
template <typename T>
engine::AssetRef<T> LoadOrReport(const engine::AssetLink<T>& link, const std::string& who) {
    std::string error;
    auto asset = link.Load(&error);
    // An empty link is a valid choice and stays silent; only a link that is set but yields nothing
    // is logged.
    if (link && !asset) engine::Log::Error("SlideshowPlayerBehaviour.LoadSlides(): " + who + ": " + error);
    return asset;
}

}  // namespace

engine::AssetRef<engine::Sprite> SlideshowPlayerBehaviour::LoadPicture(const SlideshowComicsData::Slide& slide,
                                                                       bool portrait) const {
    return LoadOrReport(portrait && slide.PortraitImage ? slide.PortraitImage : slide.BgImage, Describe());
}

SlideshowPlayerBehaviour::LoadedSlide SlideshowPlayerBehaviour::Decode(
    const SlideshowComicsData::Slide& slide) const {
    // The shape is taken at decoding time and kept with the slide, since the window may have
    // turned by the time an upcoming slide is shown.
    const bool portrait = ShowsPortrait(slide);
    return LoadedSlide{slide,
                       LoadPicture(slide, portrait),
                       portrait,
                       LoadOrReport(slide.SoundLoop, Describe()),
                       slide.ContinuePreviousLoop,
                       LoadOrReport(slide.SoundOneshot, Describe())};
}

void SlideshowPlayerBehaviour::PlayNextSlide() {
    // The last slide stays until one more advance: with three slides, the fourth call reaches the
    // ending path below.
    if (!IsLastSlide()) {
        ShowNextSlide();
        return;
    }
    ReleasePlayButton();
    if (engine::Button* skip = _skipButton.get()) skip->object().SetActive(false);
    if (IsEndingComics()) {
        ShowEndQuestion();
    } else {
        IngameScreenBehaviour::FinishScreenOf(*this);
    }
}

void SlideshowPlayerBehaviour::AutoAdvance() {
    // The elapsed time is not reset on the ending path, so without the _released test the timer
    // would run that path again on every update.
    if (_released || !_comicsData || !PlayerSettings::Shared().ComicsAutoAdvance()) return;
    // The reading time follows the words now on screen; without a text view the count is 0.
    const engine::Text* text = _locaBehaviour ? _locaBehaviour->object().GetComponent<engine::Text>() : nullptr;
    const float seconds = PlayerSettings::Shared().ReadingSeconds(
        AUTO_ADVANCE_SECONDS, text ? PlayerSettings::WordCount(text->text()) : 0);
    if (seconds < 0.0f) return;  // until the player taps
    _slideShownFor += engine::Time::DeltaTime();
    if (_slideShownFor >= seconds) PlayNextSlide();
}

void SlideshowPlayerBehaviour::ReleasePlayButton() {
    // Three locks for three ways in: the flag stops AutoAdvance, removing the listeners stops
    // presses, and the non-interactable state stops Skip.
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
    // _upcoming is the decoded front of _slides, so both are taken together. It is empty for the
    // first slide and after a reload of the data, and the front is then decoded here.
    LoadedSlide slide = _upcoming ? std::move(*_upcoming) : Decode(_slides.front());
    _upcoming.reset();
    _slides.pop_front();
    // Decoded ahead for a window of the other shape: the picture for this one.
    if (slide.Portrait != ShowsPortrait(slide.Slide)) {
        slide.Portrait = !slide.Portrait;
        slide.Picture = LoadPicture(slide.Slide, slide.Portrait);
    }
    _shown = slide.Slide;
    _shownPortrait = slide.Portrait;
    SetComicsAsBgImageOrHideImage(slide);
    PlaySlideSound(slide);
    // Lets go of this function's references before the next slide is decoded; _shown keeps only
    // the links.
    slide = {};
    if (!_slides.empty()) _upcoming = Decode(_slides.front());
    // Called once per slide, since each call raises the index; the text view, the announcer and
    // the history share this one id.
    const std::string textId = GetNextLocaId();
    if (LocaBehaviour* text = _locaBehaviour.get()) {
        text->SetLocaId(textId);
        Announcer::Say(text->ShownText());
    } else {
        engine::Log::Error("SlideshowPlayerBehaviour.ShowNextSlide(): " + Describe() +
                           " has no slide text view");
    }
    if (_showingAgain) return;
    RoadHistory::Add({HistoryEntry::Kind::ComicsSlide, textId, {}, {}, {}});
    // The comics counts as seen as soon as its last slide appears, before the advance that ends
    // it.
    if (_slides.empty()) Journal::Shared().SeeComics(_comicsData.name());
}

bool SlideshowPlayerBehaviour::IsEndingComics() const {
    // Searching back from position 0 can match only at the start: "end_a" passes, "legend" does
    // not.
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
    // Played to its end: a comics without slides too.
    Journal::Shared().SeeComics(_comicsData.name());
    // The question continues the slides' numbering: after three slides of comics "end_a" it is
    // "loc_end_a_slide_4".
    const std::string questionId = GetNextLocaId();
    RoadHistory::Add({HistoryEntry::Kind::Question, questionId, {}, {}, {}});
    ShowEndingsFound(*canvas);
    if (auto* question = canvas->GetComponentInChildren<LocaBehaviour>()) {
        question->SetLocaId(questionId);
        Announcer::Say(question->ShownText());
    } else {
        engine::Log::Error("SlideshowPlayerBehaviour.ShowEndQuestion(): the question canvas \"" +
                           QuestionCanvas.path() + "\" has no text view for the question");
    }
    // The question canvas finishes the screen by passing itself to FinishScreenOf, so it has to
    // hang beneath this comics screen.
    canvas->SetParent(&object(), true);
}

// "Endings found: 1 of 3" on the ending's card, counting this one: the story's endings as its
// graph has them, and those the journal holds.
void SlideshowPlayerBehaviour::ShowEndingsFound(engine::SceneObject& canvas) const {
    const Definitions* definitions = Main::Definitions();
    const std::vector<std::string> endings =
        definitions && definitions->DecisionTree ? StoryEndings::EndingsOf(*definitions->DecisionTree)
                                                 : std::vector<std::string>();
    Journal& journal = Journal::Shared();
    // Recorded before FoundOf counts, and before the text is looked up, so the ending is kept even
    // when the card has no such line. An ending comics that the story's graph does not list is not
    // recorded.
    if (std::find(endings.begin(), endings.end(), _comicsData.name()) != endings.end())
        journal.FinishEnding(_comicsData.name());
    // Only the text is set here; QuestionCanvasBehaviour switches this object on together with the
    // finish button.
    engine::SceneObject* line = canvas.FindChild("EndingsFound");
    engine::Text* text = line ? line->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    text->SetText(Journal::EndingsFoundText(journal.FoundOf(endings), endings.size()));
}

std::string SlideshowPlayerBehaviour::GetNextLocaId() {
    return "loc_" + _comicsData.name() + "_slide_" + std::to_string(_slideIndex++);
}

void SlideshowPlayerBehaviour::SetComicsAsBgImageOrHideImage(const LoadedSlide& slide) {
    engine::SpriteRenderer* image = _slideBackgroundImage.get();
    if (slide.Picture) {
        if (image) {
            image->SetSprite(slide.Picture);
            image->SetEnabled(true);
        }
        return;
    }
    // Hidden so that the slide before does not stay on screen under the new text.
    // ComicsLetterboxBehaviour then frames for its wide picture size, as it ignores the sprite of
    // a disabled renderer.
    if (image) image->SetEnabled(false);
    engine::Log::Warning("SlideshowPlayerBehaviour.SetComicsAsBgImageOrHide(): Missing comics");
}

void SlideshowPlayerBehaviour::PlaySlideSound(const LoadedSlide& slide) {
    AppContext* context = Main::AppContext();
    SoundManager* sound = context ? context->SoundManager.get() : nullptr;
    if (!sound) return;  // a comics screen outside the game (tests) plays silently
    // A continued loop gets no new call, so the slide before keeps sounding; the one-shot is sent
    // either way.
    if (!slide.ContinuePreviousLoop) sound->PlaySound(slide.SoundLoop, true);
    sound->PlaySound(slide.SoundOneshot, false);
}

}  // namespace yandrel

namespace yandrel {

bool SlideshowPlayerBehaviour::TakesBackKey() const { return true; }

void SlideshowPlayerBehaviour::OnBackKey() {}

}  // namespace yandrel
