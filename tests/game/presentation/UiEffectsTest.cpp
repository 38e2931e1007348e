/*
 * Checks the window's visual effects by stepping a headless scene through simulated time and
 * reading back colours, scales, texts and animator states. Fades and scales run as tweens, and the
 * tests start a second one midway or destroy the component or its object to see which tween
 * survives. The underline and the randomizer act once, on an object's first frame, so their tests
 * instantiate a new copy for each case. The last test follows an animation event from the clip
 * through a component to the static event hub.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventAggregator.h"
#include "game/presentation/AnimationRandomizerBehaviour.h"
#include "game/presentation/FxAnimationHandlingProvider.h"
#include "game/presentation/FxColorAlphaAnimation.h"
#include "game/presentation/FxTransformScaleAnimation.h"
#include "game/presentation/TextUnderlineBehaviour.h"
#include "tests/game/presentation/PresentationTestFixture.h"

using namespace engine;

class UiEffectsTest : public test::PresentationSceneFixture {
protected:
    Image* WindowImage() { return Get<Image>("Canvas/Window"); }
};

TEST_F(UiEffectsTest, AFadeOutStartedDuringAFadeInReplacesItWithoutCompletingIt) {
    auto* fx = Get<yandrel::FxColorAlphaAnimation>("Canvas/Window");
    Image* image = WindowImage();
    // The alpha starts at 0 and the three colour channels differ from one another, so a fade that
    // wrote to the wrong channel would show in the checks at the end.
    image->SetColor({0.2f, 0.4f, 0.6f, 0.0f});
    bool fadeInCompleted = false, fadeOutCompleted = false;
    fx->FadeIn().OnComplete([&] { fadeInCompleted = true; });
    Run(0.2);
    const float reached = image->color().a;
    // Out-quad gives 1 - (1 - t)^2. The fade lasts 1 s, so after 0.2 s the alpha is 1 - 0.8 * 0.8
    // = 0.36.
    EXPECT_NEAR(reached, 1.0f - 0.8f * 0.8f, 0.01f) << "out-quad after a fifth of the duration";
    fx->FadeOut().OnComplete([&] { fadeOutCompleted = true; });
    Step();
    EXPECT_LT(image->color().a, reached) << "goes down from the alpha reached";
    Run(0.5);
    EXPECT_GT(image->color().a, 0.0f) << "over the full duration, not the rest of the first one";
    Run(0.5);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    EXPECT_TRUE(fadeOutCompleted);
    // A further second goes well past the moment the fade-in would have ended, so a replaced tween
    // that was still alive would have called its callback by now.
    Run(1.0);
    EXPECT_FALSE(fadeInCompleted);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f) << "colour channels stay as they were";
    EXPECT_FLOAT_EQ(image->color().b, 0.6f);
}

TEST_F(UiEffectsTest, DestroyingAFadeKillsItsTween) {
    auto* fx = Get<yandrel::FxColorAlphaAnimation>("Canvas/Window");
    bool completed = false;
    fx->FadeIn().OnComplete([&] { completed = true; });
    Step(5);
    world().Destroy(fx);
    // Longer than the whole 1 s fade: a tween that had survived would have brought the alpha to 1
    // and completed.
    Run(1.5);
    EXPECT_FALSE(completed);
    EXPECT_LT(WindowImage()->color().a, 0.5f);
}

TEST_F(UiEffectsTest, ScaleDownDuringScaleUpKeepsAnimatingUntilItEndsAtZero) {
    auto* fx = Get<yandrel::FxTransformScaleAnimation>("Canvas/Window");
    SceneObject* window = Find("Canvas/Window");
    window->transform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(fx->IsAnimating());
    fx->ScaleUp();
    EXPECT_TRUE(fx->IsAnimating());
    Run(0.5);
    fx->ScaleDown();
    // Each scale lasts 1 s. ScaleUp began at 0 s and would have ended at 1.0 s; ScaleDown began at
    // 0.5 s and ends at 1.5 s. The checks at 1.4 s and 1.6 s therefore lie after the first end and
    // on either side of the second.
    Run(0.9);
    EXPECT_TRUE(fx->IsAnimating()) << "the first scale's completion does not end the second";
    Run(0.2);
    EXPECT_FALSE(fx->IsAnimating());
    EXPECT_EQ(window->transform().localScale(), glm::vec3(0.0f));

    fx->ScaleUp();
    Run(1.1);
    EXPECT_EQ(window->transform().localScale(), glm::vec3(1.0f));
}

// Unlike the fade, which dies with its component, a scale tween is tied to the scene object: it
// finishes without the component and goes when the window is destroyed.
TEST_F(UiEffectsTest, AScaleOutlivesItsComponentButNotItsObject) {
    auto* fx = Get<yandrel::FxTransformScaleAnimation>("Canvas/Window");
    SceneObject* window = Find("Canvas/Window");
    fx->ScaleDown();
    world().Destroy(fx);
    Run(1.1);
    EXPECT_EQ(window->transform().localScale(), glm::vec3(0.0f))
        << "the tween ran on after the component went";

    fx = window->AddComponent<yandrel::FxTransformScaleAnimation>();
    fx->ScaleUp();
    world().Destroy(window);
    Run(1.1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(UiEffectsTest, TheUnderlineIsOneCharacterShorterThanTheText) {
    Step();  // before its first frame
    EXPECT_EQ(Get<Text>("Canvas/Window/Underline")->text(), "___") << "\"Menu\" has 4 characters";

    // The length is counted in characters, not UTF-8 bytes: "kůň" has 3 characters in 5 bytes and
    // gets 2 underscores. Empty text has to stop at zero rather than go to minus one, so it gives
    // the same result as a single character.
    struct Case {
        const char* text;
        const char* underline;
    } cases[] = {{"", ""}, {"A", ""}, {"kůň", "__"}, {"Späť", "___"}};
    const auto heading = Assets::Load<Template>("templates/UnderlinedHeading");
    ASSERT_TRUE(heading);
    for (const auto& c : cases) {
        SceneObject* copy = Instantiate(world(), heading);
        copy->GetComponent<Text>()->SetText(c.text);  // the text it has before its first frame
        Step();
        Text* line = copy->FindChild("Underline")->GetComponent<Text>();
        EXPECT_EQ(line->text(), c.underline) << c.text;
        copy->GetComponent<Text>()->SetText("a much longer text");
        Step();
        EXPECT_EQ(line->text(), c.underline) << "not updated later";
        world().Destroy(copy);
    }
}

TEST_F(UiEffectsTest, TheRandomizerStartsTheEntryStateAtARandomNormalizedTimeUpToItsLength) {
    const auto flicker = Assets::Load<Template>("templates/Flicker");
    ASSERT_TRUE(flicker);
    for (uint64_t seed : {1u, 2u, 3u}) {
        // Seeding twice with the same value replays the sequence: the first draw predicts the
        // number and the second is left for the randomizer. This holds only while nothing else
        // draws a random number before it does.
        Random::Seed(seed);
        const float expected = Random::Range(0.0f, 2.5f);  // the state is 2.5 s long
        Random::Seed(seed);
        SceneObject* copy = Instantiate(world(), flicker);
        Step();
        const AnimatorStateInfo info = copy->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("Entry"));
        // Normalized time counts lengths of the state, not seconds, so a draw of 2 would mean two
        // full passes. The one frame stepped since then adds its seconds divided by 2.5.
        EXPECT_NEAR(info.normalizedTime, expected + static_cast<float>(kFrame) / 2.5f, 1e-4f)
            << "seed " << seed;
        world().Destroy(copy);
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(UiEffectsTest, ARandomizerNamingAnotherStateLogsAndLeavesTheAnimationAlone) {
    SceneObject* copy = Instantiate(world(), Assets::Load<Template>("templates/FlickerMisnamed"));
    Step();
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              "FlickerMisnamed(Clone) has invalid entry state name 'Off' because it is not "
                              "Entry State in the Animator!"));
    const AnimatorStateInfo info = copy->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Entry"));
    EXPECT_NEAR(info.normalizedTime, static_cast<float>(kFrame) / 2.5f, 1e-5f)
        << "plays from its normal start";
}

namespace {

struct FadeInListener : engine::Object {
    int heard = 0;
    void OnFadeInFinished() { ++heard; }
};

// Counts the raises of the fade-in event, heard or not, while it is alive.
struct FadeInRaises {
    // The count is shared by all instances, so it is reset before the sink can add to it.
    FadeInRaises() {
        count() = 0;
        yandrel::EventTrace::SetSink([](const std::string& line) {
            if (line.find("FxAnimationEvents.OnFadeInFinished") != std::string::npos) ++count();
        });
    }
    ~FadeInRaises() { yandrel::EventTrace::SetSink(nullptr); }
    // A static count lets the sink work without capturing this object, so the sink holds no
    // pointer into it.
    static int& count() {
        static int raises = 0;
        return raises;
    }
};

}  // namespace

TEST_F(UiEffectsTest, AnAnimationEventAnnouncesTheEndOfAFadeInOnTheEventHub) {
    auto& event = yandrel::EventAggregator::FxAnimationEvents.OnFadeInFinished;
    SceneObject* o = world().CreateObject("Title");
    o->AddComponent<Image>();
    o->AddComponent<yandrel::FxAnimationHandlingProvider>();
    o->AddComponent<Animator>()->SetController(Assets::Load<AnimatorController>("animation/Flicker"));
    FadeInListener listener;
    FadeInRaises raises;
    event.Subscribe<&FadeInListener::OnFadeInFinished>(&listener);
    Run(0.9);
    EXPECT_EQ(listener.heard, 0);
    EXPECT_LT(o->GetComponent<Image>()->color().a, 1.0f);
    Run(0.2);
    EXPECT_EQ(listener.heard, 1) << "the clip's event at 1 s";
    EXPECT_EQ(FadeInRaises::count(), 1);
    event.Unsubscribe<&FadeInListener::OnFadeInFinished>(&listener);
    // The clock goes from 1.1 s to 3.6 s, just past the second event at 1 + 2.5 s. The missing "no
    // receiver" warning shows that the relay was still there to take it.
    Run(2.5);  // the looping clip passes its event again at 3.5 s, with nobody listening
    EXPECT_EQ(FadeInRaises::count(), 1) << "the relay raises nothing then";
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "has no receiver"));
}
