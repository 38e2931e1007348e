/*
 * Queues raw mouse, touch and key events, then runs frames at chosen times and checks what the
 * game can read in each. BeginFrame applies queued events in order, but holds back one that would
 * hide or blur an earlier one, along with what is queued behind it, until a later frame. Events
 * may carry their own time; without one they take the time of the frame that applies them. The
 * last test sends clicks through a canvas to a button, to show that the same rule gives one click
 * per frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/PresentationFixture.h"

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    // Input is static and outlives each test, so it is reset on both sides: a button or touch left
    // over would change the next test.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Runs one frame of input at time t.
    void Frame(double t) { Input::BeginFrame(t); }
};

TEST_F(InputTest, PressAndReleaseInOneFrameStillReportThePress) {
    Input::QueueMouseButton(0, true, {10, 20});
    Input::QueueMouseButton(0, false, {10, 20});
    Frame(0.0);
    // Both edges are reported in the same frame, so a click shorter than a frame is not lost. They
    // last one frame only, and the button reads as up in the next.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    Frame(0.016);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TwoClicksInOneFrameArePressedInTwoFramesWithTheirOwnTimes) {
    Input::QueueMouseButton(0, true, {10, 20}, 4.00);
    Input::QueueMouseButton(0, false, {10, 20}, 4.05);
    Input::QueueMouseButton(0, true, {30, 40}, 4.10);
    Input::QueueMouseButton(0, false, {30, 40}, 4.15);
    Frame(9.0);  // a frame long after both clicks, as at a very low frame rate
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetMouseButtonDownTime(0), 4.00);
    // The position belongs to the events applied so far: the second click at (30, 40) is still
    // waiting and must not move the pointer early.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    Frame(9.5);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the second click waited for this frame";
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetMouseButtonDownTime(0), 4.10);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(30, 40));
    Frame(10.0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, APressAfterAReleaseInOneFrameWaitsSoTheFrameDoesNotReadAsAClick) {
    Input::QueueMouseButton(0, true, {10, 20});
    Frame(0.0);
    Input::QueueMouseButton(0, false, {10, 20});
    // Applied in the same frame, this would set both the down and the up edge, which is just how a
    // quick click looks.
    Input::QueueMouseButton(0, true, {10, 20});
    Input::QueueKey(Key::Space, true);  // behind the press, so it waits with it
    Frame(0.5);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Frame(1.0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetMouseButtonDownTime(0), 1.0) << "queued without a time: the frame that applies it";
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

// A touch has one phase per frame, so its end must wait for the frame after its begin. An ended
// touch is still listed for that one frame and is gone in the next.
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
    // The interval includes its limit: 0.3 s after the last end still counts as a second tap, 0.31
    // s starts again at 1. The last case is quick enough but lies one unit beyond the allowed
    // distance.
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
        // The frame time is repeated so that the touch, queued without a time, begins exactly gap
        // seconds after the end at 1.05.
        Frame(1.05 + c.gap);
        ASSERT_EQ(Input::TouchCount(), 1) << c.what;
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected) << c.what;
    }
}

TEST_F(InputTest, TwoTapsInOneSlowFrameArriveOneAfterTheOtherCountedByTheirOwnTimes) {
    // The gap between the taps is 2.15 - 2.05 = 0.10 s by their own times, so they count as a
    // double tap. By frame times the second would begin a full second after the first ended and
    // count as 1.
    Input::QueueTouchBegin(0, {50, 50}, 2.00);
    Input::QueueTouchEnd(0, {50, 50}, false, 2.05);
    Input::QueueTouchBegin(0, {52, 50}, 2.15);
    Input::QueueTouchEnd(0, {52, 50}, false, 2.20);
    std::vector<std::pair<TouchPhase, int>> seen;
    // Four events need four frames, at 3, 4, 5 and 6 s: each begin and each end gets its own.
    for (double t = 3.0; t < 7.0; t += 1.0) {  // frames a second apart
        Frame(t);
        ASSERT_EQ(Input::TouchCount(), 1) << "frame at " << t;
        seen.emplace_back(Input::GetTouch(0).phase, Input::GetTouch(0).tapCount);
    }
    const std::vector<std::pair<TouchPhase, int>> expected = {
        {TouchPhase::Began, 1}, {TouchPhase::Ended, 1}, {TouchPhase::Began, 2}, {TouchPhase::Ended, 2}};
    EXPECT_EQ(seen, expected);
    Frame(7.0);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ATapThatWentToTheInterfaceIsNoPartOfATapSequence) {
    // The left half of the screen is interface.
    Input::SetInterfaceTest([](glm::vec2 p) { return p.x < 100.0f; });
    struct Tap {
        glm::vec2 at;
        int expectedCount;
    };
    // An interface tap also ends the running sequence. The third tap ends at 0.25 s and the fifth
    // begins at 0.4 s, 0.15 s later at the same place; if the fourth were merely skipped, the
    // fifth would count 3, not 1.
    const Tap taps[] = {{{90, 50}, 1}, {{110, 50}, 1}, {{110, 50}, 2}, {{90, 50}, 1}, {{110, 50}, 1}};
    double t = 0.0;
    for (const Tap& tap : taps) {
        Input::QueueTouchBegin(0, tap.at, t);
        Input::QueueTouchEnd(0, tap.at, false, t + 0.05);
        // The tap that ended in the frame before leaves as this one begins, so index 0 is already
        // the new touch.
        Frame(t);
        EXPECT_EQ(Input::GetTouch(0).tapCount, tap.expectedCount)
            << "tap at x " << tap.at.x << ", " << t << " s";
        EXPECT_EQ(Input::GetTouch(0).onInterface, tap.at.x < 100.0f);
        Frame(t + 0.05);
        t += 0.1;
    }
    // The interface touches above do not count here: minus infinity means no mouse press has
    // landed on the interface yet.
    EXPECT_EQ(Input::GetLastInterfacePressTime(0), -std::numeric_limits<double>::infinity());
    Input::QueueMouseButton(0, true, {20, 20}, 7.0);
    Input::QueueMouseButton(0, false, {20, 20});
    Input::QueueMouseButton(0, true, {120, 20}, 7.1);
    // Applies the first press and its release; the press at 120 waits for the next frame. The time
    // kept is the event's own 7.0, although this frame runs at about 0.5 s.
    Frame(t);
    EXPECT_EQ(Input::GetLastInterfacePressTime(0), 7.0);
    Frame(t + 0.1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetLastInterfacePressTime(0), 7.0) << "the press beside the interface is not one";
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
        // With the events untimed, the gap from one end to the next begin is this 0.15 s, inside
        // the 0.3 s interval.
        t += 0.15;
    }
}

TEST_F(InputTest, KeyDownOnlyInTheFrameItWentDown) {
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    // Names may be aliases, and need no capital: "enter" gives Return. A name that matches nothing
    // gives Unknown.
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("nonsense"), Key::Unknown);
    Input::QueueKey(Key::Escape, true);
    Frame(0);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame(0.1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // The down edge lasts one frame, but the key stays held until a release is queued, and none
    // is.
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

namespace {

class InputToButtonsTest : public test::PresentationFixture {};

}  // namespace

// Two clicks that reach the game before one frame: the button fires for each, once per frame.
TEST_F(InputToButtonsTest, TwoClicksInOneFrameFireAButtonTwiceOncePerFrame) {
    SceneObject* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    SceneObject* o = world().CreateObject("Button", canvas);
    o->SetLayer(5);
    o->AddComponent<RectTransform>();  // 100 x 100 in the middle
    o->AddComponent<Image>();
    int clicks = 0;
    o->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Step();
    for (int i = 0; i < 2; ++i) {
        // (640, 360) is the middle of the 1280 x 720 reference area, where the button lies.
        Input::QueueMouseButton(0, true, {640, 360}, 1.0 + 0.1 * i);
        Input::QueueMouseButton(0, false, {640, 360}, 1.05 + 0.1 * i);
    }
    std::vector<int> perFrame;
    for (int i = 0; i < 3; ++i) {
        Step();
        perFrame.push_back(clicks);
    }
    // The counter is never reset, so 1, 2, 2 means one click in the first frame, one in the second
    // and none in the third.
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 2}));
}
