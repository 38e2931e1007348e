// The figures' motion in the real game on the story's first level, headless: the player's
// animator follows the movement's "Speed" from idle to walking to running and back, the limbs
// swing while she walks, and every character blinks in its idle, not in step with the others.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/SceneObject.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

class FigureMotionTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        options.level = "Lvl_001A";
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Wait(0.5));
        animator = FindOne<engine::Animator>("Player");
        ASSERT_NE(animator, nullptr);
    }
    std::string State() const { return std::string(animator->GetCurrentAnimatorStateInfo().name); }
    float LegSwing() { return FindOne("Player/Figure/LeftLeg")->transform().localEulerAngles().x; }

    engine::Animator* animator = nullptr;
};

TEST_F(FigureMotionTest, TheSpeedChoosesIdleWalkAndRun) {
    EXPECT_EQ(State(), "Idle");
    // Into the square (the player starts at (-3, 0, -2)), then on across it, running.
    pauseBeforeTap = 0.4;  // a single tap
    ASSERT_TRUE(TapWorld({1.2f, 0.0f, -0.9f}));
    ASSERT_TRUE(Wait(0.3));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 3.0f);
    EXPECT_EQ(State(), "Walk");
    float most = 0.0f;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(Frames(1));
        const float a = LegSwing();
        most = std::max(most, std::abs(a > 180.0f ? a - 360.0f : a));
    }
    EXPECT_GT(most, 20.0f) << "the legs swing while she walks";

    ASSERT_TRUE(TapWorld({-1.2f, 0.0f, 2.2f}));
    pauseBeforeTap = 0.0;  // the second of a double tap
    ASSERT_TRUE(TapWorld({-1.2f, 0.0f, 2.2f}));
    ASSERT_TRUE(Wait(0.3));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 6.0f);
    EXPECT_EQ(State(), "Run");

    ASSERT_TRUE(Wait(4.0));  // there, standing
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(State(), "Idle");
    ASSERT_TRUE(Wait(0.5));  // the cross-fade is over: legs at rest
    EXPECT_NEAR(LegSwing(), 0.0f, 0.01f);
}

// Each idle loop blinks twice in 4.8 s of its own pace; every character's eyes close within
// six seconds of standing, and two characters' first blinks are apart.
TEST_F(FigureMotionTest, EveryCharacterBlinksInItsIdleOutOfStepWithTheOthers) {
    for (const char* who : {"Player", "Zora"}) {
        SCOPED_TRACE(who);
        EXPECT_TRUE(FindOne<engine::Animator>(who)->GetCurrentAnimatorStateInfo().IsName("Idle"));
    }
    double firstShut[2] = {-1.0, -1.0};
    const char* eyes[2] = {"Player/Figure/Head/Eyes", "Zora/Figure/Head/Eyes"};
    for (int frame = 0; frame < 360; ++frame) {
        ASSERT_TRUE(Frames(1));
        for (int i = 0; i < 2; ++i) {
            const float y = FindOne(eyes[i])->transform().localScale().y;
            if (firstShut[i] < 0.0 && y < 0.5f) firstShut[i] = frame / 60.0;
        }
    }
    EXPECT_GE(firstShut[0], 0.0) << "the player never blinked";
    EXPECT_GE(firstShut[1], 0.0) << "Zora never blinked";
    EXPECT_GT(std::abs(firstShut[0] - firstShut[1]), 0.1) << "they blink together";
    EXPECT_FLOAT_EQ(FindOne(eyes[0])->transform().localScale().x, 1.0f) << "a blink squashes only on y";
}

}  // namespace
