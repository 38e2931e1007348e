/*
 * Advances tweens one frame at a time through the fixture and checks the values they write, their
 * completion callbacks and the number still alive. The setters and callbacks capture locals of the
 * test by reference, so a test reads its results straight from them after Step. Sixty steps make
 * one second, so a default tween from Start ends on the sixtieth.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/object/SceneObject.h"
#include "tests/PresentationFixture.h"

using namespace engine;

class TweenTest : public test::PresentationFixture {
protected:
    // A 1 s tween of `value` from 0 to 10 tied to a fresh object.
    Tween Start(float& value, SceneObject* target = nullptr, float duration = 1.0f) {
        // Without a target each call creates its own object, so tweens of one test do not share a
        // target unless it is passed in.
        if (!target) target = world().CreateObject("Target");
        return Tweens::To(Handle<Object>(Handle<SceneObject>(target)), 0.0f, 10.0f, duration,
                          [&value](float v) { value = v; });
    }
};

TEST_F(TweenTest, EasesOutQuadByDefaultAndEndsExactlyOnTheTarget) {
    float value = -1;
    bool completed = false;
    Start(value).OnComplete([&] { completed = true; });
    Step(30);                         // half the duration
    EXPECT_NEAR(value, 7.5f, 0.01f);  // out-quad: 1 - (1 - 0.5)^2 of the way
    EXPECT_FALSE(completed);
    Step(30);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAskedTo) {
    float a = 0, b = 0;
    int completions = 0;
    Tween ta = Start(a).OnComplete([&] { ++completions; });
    Tween tb = Start(b).OnComplete([&] { ++completions; });
    Step(10);
    // After 10 of 60 steps the out-quad curve stands at 1 - (5/6)^2 of the way, about 3.06. The
    // value is kept before the kill to show that later steps leave it alone.
    const float reached = a;
    ta.Kill();
    tb.Kill(true);
    Step(60);
    EXPECT_FLOAT_EQ(a, reached);
    EXPECT_FLOAT_EQ(b, 10.0f);
    EXPECT_EQ(completions, 1);  // only the one killed with completion
    EXPECT_FALSE(ta.IsActive());
    ta.Kill(true);  // a dead tween ignores further kills
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllStopsEveryTweenWithoutCompletions) {
    float a = 0, b = 0;
    int completions = 0;
    Start(a).OnComplete([&] { ++completions; });
    Start(b).OnComplete([&] { ++completions; });
    Step(5);
    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Step(120);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(a, 10.0f);
}

TEST_F(TweenTest, CompletionsOfOneStepRunInStartOrderAndMayStartOrKillTweens) {
    std::vector<std::string> order;
    float a = 0, b = 0, c = 0, chained = 0;
    // Declared ahead of the first callback, which captures it by reference. It is assigned further
    // down, and the callback runs only during Step, when it already refers to the third tween.
    Tween third;
    Start(a).OnComplete([&] {
        order.push_back("first");
        third.Kill();  // an earlier completion kills a later one of the same step
    });
    Start(b).OnComplete([&] {
        order.push_back("second");
        Start(chained, nullptr, 0.5f).OnComplete([&] { order.push_back("chained"); });
    });
    third = Start(c).OnComplete([&] { order.push_back("third"); });
    Step(60);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    Step(30);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "chained"}));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsDroppedSilently) {
    float value = 0;
    bool completed = false;
    SceneObject* target = world().CreateObject("Window");
    int writes = 0;
    Tweens::To(Handle<Object>(Handle<SceneObject>(target)), 0, 1, 1.0f, [&](float v) {
        value = v;
        ++writes;
    }).OnComplete([&] { completed = true; });
    Step(10);
    world().Destroy(target);
    Step(1);  // destroyed at the end of this frame
    // Counted only after the frame that carries out the destruction, since writes up to then are
    // allowed.
    const int before = writes;
    Step(60);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, GameTimeDrivesTweensUnlessTheyRunUnscaled) {
    float scaled = 0, unscaled = 0;
    Start(scaled);
    Start(unscaled).SetUnscaled();
    Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 10.0f);
    // The stalled tween was kept, not dropped: it still needs its full 60 steps once game time
    // runs again.
    Time::SetTimeScale(1.0f);
    Step(60);
    EXPECT_FLOAT_EQ(scaled, 10.0f);
}
