/*
 * Drives an Animator through small controllers built in code and checks what it does to a scene
 * object, its child and its components. The fixture makes the objects first and hands over the
 * controller last; the tests then set parameters, call Play or switch the object off and on, and
 * let time pass with Step or Run. Results are read back from the state info, the arm's transform,
 * the graphic and the count of rings. Clip times are in seconds of game time, while normalized
 * times count in clip lengths.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/content/Registration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "tests/PresentationFixture.h"

using namespace engine;

namespace test {

// Counts the animation events it receives.
class Bell : public Component {
public:
    void Ring() { ++rings; }
    int rings = 0;
};

}  // namespace test

// Ties the event name "Ring", which a clip carries as plain text, to the method that the Idle
// clip's event is expected to call.
YANDREL_ANIMATION_EVENT(test::Bell, Ring)

namespace {

AssetRef<AnimationClip> Clip(float length, bool loop, std::vector<AnimationTrack> tracks = {},
                             std::vector<AnimationEventKey> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    clip->events = std::move(events);
    return AssetRef<AnimationClip>(clip, "");
}

// Idle (2 s loop moving the child "Arm" along x, ringing at 0.5 s) -> Walk when speed > 0.5;
// Wave (1 s, once, fading the object's graphic out) -> Idle at its end.
AssetRef<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    c->entryState = "Idle";
    c->parameters = {{"speed", 0.0f}};
    // A key is its time, a number and a vector: position takes the vector, alpha the number. The
    // arm covers 4 units in 2 s, so x is twice the time within the clip.
    AnimationTrack move{"Arm", TrackProperty::Position, {{0, 0, {0, 0, 0}}, {2, 0, {4, 0, 0}}}, {}};
    AnimationTrack fade{"", TrackProperty::Alpha, {{0, 1, {}}, {1, 0, {}}}, {}};
    c->states = {{"Idle", Clip(2, true, {move}, {{0.5f, "Ring"}}), 0, 1, std::nullopt},
                 {"Walk", Clip(0.8f, true), 0, 1, std::nullopt},
                 {"Wave", Clip(1, false, {fade}), 0, 1, std::nullopt}};
    // Idle to Walk does not wait for the clip and goes once speed is above 0.5. Wave to Idle has
    // no condition and goes at normalized time 1, the end of the clip.
    c->transitions = {{"Idle", "Walk", {{"speed", ConditionMode::Greater, 0.5f}}, false, 1},
                      {"Wave", "Idle", {}, true, 1.0f}};
    return AssetRef<AnimatorController>(c, "");
}

}  // namespace

class AnimatorTest : public test::PresentationFixture {
protected:
    AnimatorTest() {
        object = world().CreateObject("Puppet");
        // The arm has to be a child of the animated object and keep this name, because the tracks
        // look for it as "Arm".
        arm = world().CreateObject("Arm", object);
        bell = object->AddComponent<test::Bell>();
        graphic = object->AddComponent<Image>();
        animator = object->AddComponent<Animator>();
        animator->SetController(Controller());
    }
    SceneObject* object;
    SceneObject* arm;
    test::Bell* bell;
    Image* graphic;
    Animator* animator;
};

TEST_F(AnimatorTest, IsInItsEntryStateFromEnablingAndRunsOnGameTime) {
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    Run(1.0);
    // One second into the 2 s clip is half of the 4 units. The tolerance of 0.05 is worth 0.025 s
    // of movement.
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 0.05f);
    EXPECT_EQ(bell->rings, 1) << "the event at 0.5 s";
    // With a scale of 0 the second that follows adds no game time, so the arm must stay where it
    // was.
    Time::SetTimeScale(0.0f);
    Run(1.0);
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 0.05f);
    Time::SetTimeScale(1.0f);
    // Game time goes from 1 s to 3 s: the clip wraps at 2 s and its event comes round again at 2.5
    // s.
    Run(2.0);
    EXPECT_EQ(bell->rings, 2) << "once per loop";
}

TEST_F(AnimatorTest, PlayingTheCurrentStateWithoutATimeKeepsItRunning) {
    Run(0.5);
    const float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    animator->Play("Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, before);
    animator->Play("Idle", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, PlaysFromANormalizedTimeCountingWholeCyclesOfALoop) {
    animator->Play("Idle", 0, 2.25f);  // two cycles and a quarter
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 2.25f);
    // A quarter of 2 s is 0.5 s, hence x = 1. No step runs after Play, so the pose must not wait
    // for the next frame.
    EXPECT_NEAR(arm->transform().localPosition().x, 1.0f, 1e-4f) << "the visible phase is the fraction";
}

TEST_F(AnimatorTest, TransitionsOnParametersAndAtTheEndOfAClip) {
    Step();
    animator->SetFloat("speed", 1.0f);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0f);
    animator->SetFloat("no such parameter", 1.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "parameter 'no such parameter' does not exist"));

    // Wave leads back to Idle, and a speed still at 1 would send Idle on to Walk before the last
    // check.
    animator->SetFloat("speed", 0.0f);
    animator->Play("Wave");
    Run(0.5);
    EXPECT_NEAR(graphic->color().a, 0.5f, 0.05f);
    // Together with the first half second this makes 1.05 s, just past the end of the 1 s clip.
    Run(0.55);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, ReenablingStartsOverInTheEntryState) {
    animator->Play("Walk");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, SpriteTracksStepThroughTheirFrames) {
    std::vector<AssetRef<Sprite>> frames;
    for (int i = 0; i < 3; ++i) {
        // The frames are the same black pixel, so the checks tell them apart by reference and not
        // by look.
        frames.emplace_back(MakeSprite("frame" + std::to_string(i), 1, 1, {0, 0, 0, 255}), "");
    }
    auto c = std::make_shared<AnimatorController>();
    c->entryState = "Blink";
    AnimationTrack track{
        "", TrackProperty::Sprite, {}, {{0.0f, frames[0]}, {0.2f, frames[1]}, {0.4f, frames[2]}}};
    c->states = {{"Blink", Clip(0.6f, true, {track}), 0, 1, std::nullopt}};
    animator->SetController(AssetRef<AnimatorController>(c, ""));
    // The samples fall at 0.1, 0.3, 0.5 and 0.7 s, each 0.1 s away from a change of frame, so that
    // rounding to whole steps cannot matter. The last one is 0.1 s into the second loop.
    Run(0.1);
    EXPECT_EQ(graphic->sprite(), frames[0]);
    Run(0.2);
    EXPECT_EQ(graphic->sprite(), frames[1]);
    Run(0.2);
    EXPECT_EQ(graphic->sprite(), frames[2]);
    Run(0.2);
    EXPECT_EQ(graphic->sprite(), frames[0]) << "the loop starts over";
}

// Idle holds the arm at 0 degrees, Walk at 40 about x; the switch on "speed" fades over 0.2 s.
TEST_F(AnimatorTest, RotationTracksCrossFadeOverATransitionsDuration) {
    auto c = std::make_shared<AnimatorController>();
    c->entryState = "Idle";
    c->parameters = {{"speed", 0.0f}};
    // Both keys hold the same angle, so an angle between 0 and 40 can come from the blend alone.
    const auto pose = [](float degrees) {
        return Clip(1, true, {{"Arm", TrackProperty::Rotation, {{0, 0, {degrees, 0, 0}}, {1, 0, {degrees, 0, 0}}}, {}}});
    };
    c->states = {{"Idle", pose(0), 0, 1, std::nullopt}, {"Walk", pose(40), 0, 1, std::nullopt}};
    c->transitions = {{"Idle", "Walk", {{"speed", ConditionMode::Greater, 0.5f}}, false, 1, 0.2f},
                      {"Walk", "Idle", {{"speed", ConditionMode::Less, 0.5f}}, false, 1, 0.0f}};
    animator->SetController(AssetRef<AnimatorController>(c, ""));
    Step();
    animator->SetFloat("speed", 1.0f);
    // Half of the 0.2 s fade gives about 20 degrees. The new state already counts as the current
    // one while the old pose fades out.
    Run(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Walk"));
    const float halfway = arm->transform().localEulerAngles().x;
    EXPECT_GT(halfway, 10.0f);
    EXPECT_LT(halfway, 30.0f) << "half way through the fade";
    Run(0.2);
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 40.0f, 0.01f);
    animator->SetFloat("speed", 0.0f);
    Step();
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 0.0f, 0.01f) << "no duration: at once";
}
