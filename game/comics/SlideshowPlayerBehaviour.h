// Plays a comics on the comics screen: one slide (picture, sounds, text) per press of the
// play button. The comics comes from the authored _comicsData or, without one, from the
// front of the shared comics queue (Definitions.ComicsDefinitions.ComicsData), which the
// comics manager fills with every comics screen it queues. Slide k of comics C shows the
// text "loc_C_slide_k". After the last slide an ending comics (its id begins with "end")
// shows the question canvas, any other comics finishes its screen; either way the play
// button is let go, so a further press can neither ask again nor finish twice. A slide shows
// its portrait picture, where it has one, while the window is taller than wide.
// button is let go, so a further press can neither ask again nor finish twice. With the
// player's comics auto-advance on, a slide also moves on by itself after the reading time
// (AUTO_ADVANCE_SECONDS as designed); the question card's button is never pressed for them.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Registry.h"
#include "engine/content/Template.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "game/core/IBackKeyTarget.h"
#include "game/comics/SlideshowComicsData.h"

namespace engine {
class Button;
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace yandrel {

class LocaBehaviour;
class SlideshowStylizerSetupBehaviour;

class SlideshowPlayerBehaviour : public engine::Component, public IBackKeyTarget {
    YANDREL_REFLECT
public:
    // A comics takes the back key and does nothing: it is left through its play button only.
    bool TakesBackKey() const override;
    void OnBackKey() override;
    // The question canvas of an ending comics (a canvas with a QuestionCanvasBehaviour and,
    // first among its text views, the question's LocaBehaviour).
    engine::AssetRef<engine::Template> QuestionCanvas;

    const engine::AssetRef<SlideshowComicsData>& ComicsData() const { return _comicsData; }
    // The comics' data was read anew while it plays (--watch): the slide on screen shows again
    // from `data` (its picture, sounds and text), and the slides after it come from `data`
    // too. Before the first slide, and once the slides are over, only the data is taken.
    void ShowCurrentSlideAgain(const engine::AssetRef<SlideshowComicsData>& data);

    // How long a slide stays when the comics advance by themselves, as designed.
    static constexpr float AUTO_ADVANCE_SECONDS = 5.0f;

protected:
    void OnCreate() override;
    void OnStart() override;
    // A window turned between wide and tall shows the slide's other picture; with the comics
    // advancing on their own, the slide moves on after its reading time.
    void OnUpdate() override;

private:
    void FollowWindowShape();
    void AutoAdvance();
    bool AreComicsDataSetInEditor() const { return static_cast<bool>(_comicsData); }
    void LoadSlides();
    void PlayNextSlide();
    bool IsLastSlide() const { return _slides.empty(); }
    void ShowNextSlide();
    bool IsEndingComics() const;
    void ShowEndQuestion();
    std::string GetNextLocaId();
    // A slide with its picture and sounds decoded: a comics decodes its slides one ahead of
    // the one shown, and each goes once its slide has been replaced.
    // Only the picture for the window's shape is decoded: Picture is the portrait picture
    // when Portrait is true, else BgImage; Slide keeps both links for a window that turns.
    struct LoadedSlide {
        SlideshowComicsData::Slide Slide;
        engine::AssetRef<engine::Sprite> Picture;
        bool Portrait = false;
        engine::AssetRef<engine::AudioClip> SoundLoop;
        bool ContinuePreviousLoop = false;
        engine::AssetRef<engine::AudioClip> SoundOneshot;
    };
    LoadedSlide Decode(const SlideshowComicsData::Slide& slide) const;
    // The picture a slide shows in a window of this shape, loaded (empty when it has none).
    engine::AssetRef<engine::Sprite> LoadPicture(const SlideshowComicsData::Slide& slide, bool portrait) const;
    // Whether the comics camera's window is taller than wide.
    bool WindowIsTall() const;
    bool ShowsPortrait(const SlideshowComicsData::Slide& slide) const {
        return slide.PortraitImage && WindowIsTall();
    }
    void SetComicsAsBgImageOrHideImage(const LoadedSlide& slide);
    void PlaySlideSound(const LoadedSlide& slide);
    void ReleasePlayButton();
    // A comics played to its end before offers Skip: it presses through the remaining slides
    // at once, so the comics ends (or asks its question) as the presses would have made it.
    void OfferSkipWhenSeenBefore();
    void Skip();
    void ShowEndingsFound(engine::SceneObject& canvas) const;

    engine::Handle<LocaBehaviour> _locaBehaviour;
    // The slide picture, drawn by the comics screen's camera so that its stylizer shows on it.
    engine::Handle<engine::SpriteRenderer> _slideBackgroundImage;
    engine::Handle<engine::Button> _playSlideButton;
    engine::Handle<engine::Button> _skipButton;  // optional; hidden unless the comics was seen
    bool _showingAgain = false;                  // the slide shown is not a new one for the history
    engine::AssetRef<SlideshowComicsData> _comicsData;
    std::deque<SlideshowComicsData::Slide> _slides;
    std::optional<LoadedSlide> _upcoming;  // the decoded front of _slides
    // The slide on screen (its links) and which of its pictures shows.
    std::optional<SlideshowComicsData::Slide> _shown;
    bool _shownPortrait = false;
    engine::Handle<engine::Camera> _camera;
    int _slideIndex = 1;
    float _slideShownFor = 0.0f;  // game seconds, for the auto-advance
    bool _released = false;       // the play button was let go
    engine::Handle<SlideshowStylizerSetupBehaviour> _slideshowStylizerSetupBehaviour;
};

}  // namespace yandrel
