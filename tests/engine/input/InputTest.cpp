#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Runs one frame of input at time t.
    void Frame(double t) { Input::BeginFrame(t); }
};

TEST_F(InputTest, PressAndReleaseInOneFrameStillReportThePress) {
    Input::QueueMouseButton(0, true, {10, 20});
    Input::QueueMouseButton(0, false, {10, 20});
    Frame(0.0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    Frame(0.016);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchBegunAndEndedInOneFrameEndsInTheNext) {
    Input::QueueTouchBegin(0, {5, 5});
    Input::QueueTouchEnd(0, {5, 5});
    Frame(0.0);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame(0.016);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame(0.032);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapCountGrowsOnlyForQuickNearbyTaps) {
    struct Case {
        const char* what;
        double gap;  // seconds from the previous end to the next begin
        glm::vec2 offset;
        int expected;
    };
    const Case cases[] = {
        {"quick and in place", 0.1, {0, 0}, 2},
        {"at the interval", 0.3, {0, 0}, 2},
        {"too late", 0.31, {0, 0}, 1},
        {"too far", 0.1, {Input::TAP_SLOP + 1, 0}, 1},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::QueueTouchBegin(0, {100, 100});
        Frame(1.0);
        Input::QueueTouchEnd(0, {100, 100});
        Frame(1.05);
        Frame(1.05 + c.gap);  // nothing yet: the old touch leaves
        Input::QueueTouchBegin(0, glm::vec2(100, 100) + c.offset);
        Frame(1.05 + c.gap);
        ASSERT_EQ(Input::TouchCount(), 1) << c.what;
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected) << c.what;
    }
}

TEST_F(InputTest, ThirdQuickTapCountsThree) {
    double t = 0;
    for (int tap = 1; tap <= 3; ++tap) {
        Input::QueueTouchBegin(0, {50, 50});
        Frame(t);
        EXPECT_EQ(Input::GetTouch(0).tapCount, tap);
        Input::QueueTouchEnd(0, {50, 50});
        t += 0.05;
        Frame(t);
        t += 0.15;
    }
}

TEST_F(InputTest, KeyDownOnlyInTheFrameItWentDown) {
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("nonsense"), Key::Unknown);
    Input::QueueKey(Key::Escape, true);
    Frame(0);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame(0.1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}
