/*
 * Checks how queued presses turn into clicks, taps and their doubles, and which of them the filter
 * lets through to the game. The first fixture steps a bare world whose input phase takes in the
 * queued events, so a test queues, steps, and then asks a listener about that frame. Listeners
 * remember earlier presses between frames, which is why the tests build a new one for each
 * sequence and choose the gaps with care. The second fixture puts a scripted pointer behind the
 * filter and lets real colliders and a camera decide what a tap hits. Input, clock and events are
 * static state shared by all tests, so fixtures and recorders undo what they set.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/EventAggregator.h"
#include "game/player/InputFilter.h"
#include "game/player/InputFilterBehaviour.h"
#include "game/player/IngameInputManager.h"
#include "game/player/MobileDeviceInputListener.h"
#include "game/player/MouseInputListener.h"
#include "game/player/UnknownDeviceException.h"

using namespace yandrel;

namespace {

// A world whose frames take the queued input, stepped by chosen lengths of time.
class InputFrames : public ::testing::Test {
protected:
    // Input is static, so presses left by an earlier test must go first. The hook hands queued
    // events over at the input phase of a step: nothing queued is visible to a listener before the
    // next Step.
    void SetUp() override {
        engine::Input::Reset();
        world.AddPhaseHook(engine::FramePhase::Input, [] { engine::Input::BeginFrame(engine::Time::UnscaledTime()); });
    }
    void TearDown() override { engine::Input::Reset(); }
    // One frame lasting `seconds` with a left click pressed in it (released in the next).
    void ClickFrame(double seconds, glm::vec2 at = {10, 10}) {
        // The press is taken in by this step, but the release is queued after it and waits for the
        // next one. Callers therefore run Step(0.0) between two clicks, which delivers the release
        // without moving the clock.
        engine::Input::QueueMouseButton(0, true, at);
        world.Step(seconds);
        engine::Input::QueueMouseButton(0, false, at);
    }
    // The touch counterpart: the finger goes down in this step and its end waits for the next, so
    // a test must step once more before the next touch of finger 0.
    void TouchFrame(double seconds, glm::vec2 at = {50, 50}) {
        engine::Input::QueueTouchBegin(0, at);
        world.Step(seconds);
        engine::Input::QueueTouchEnd(0, at);
    }
    engine::World world;
};

}  // namespace

TEST_F(InputFrames, MouseDoubleClickIsTimedOnTheUnscaledClockWithAnInclusiveLimit) {
    struct Case {
        double gap;
        float timeScale;  // 0 while a window locks the controls
        bool doubleClick;
    };
    // The limit as the listener compares it: 0.3f widened to double, a little above 0.3. The
    // clock reads 0.5 and 0.5 + limit exactly, so the measured gap is the limit itself.
    const double limit = MouseInputListener{}.MAX_TIME_BETWEEN_CLICKS;
    // Against a limit just above 0.3, a gap of 0.31 fails. At scale 0 the game clock would measure
    // both remaining gaps as 0 and call both double clicks; the unscaled clock measures 0.2 and
    // 1.0 and accepts only the first.
    for (const Case c : {Case{limit, 1.0f, true}, Case{0.31, 1.0f, false}, Case{0.2, 0.0f, true},
                         // the game clock stands still, the player's fingers do not
                         Case{1.0, 0.0f, false}}) {
        // Each case starts again from time 0 with a new listener, so that the clock reads exactly
        // 0.5 at the first click and no click of the last case is remembered.
        engine::Time::Reset();
        MouseInputListener mouse;
        world.Step(0.5);  // long after time 0
        engine::Time::SetTimeScale(c.timeScale);
        ClickFrame(0.0);
        EXPECT_TRUE(mouse.HasJustReceivedInput());
        EXPECT_FALSE(mouse.HasJustReceivedInputTwice()) << "the first click of the run";
        world.Step(0.0);  // release
        ClickFrame(c.gap);
        EXPECT_TRUE(mouse.HasJustReceivedInput());
        EXPECT_EQ(mouse.HasJustReceivedInputTwice(), c.doubleClick)
            << "gap " << c.gap << ", scale " << c.timeScale;
        // Asking must not use up the answer: several callers may put the question in one frame and
        // have to hear the same.
        EXPECT_EQ(mouse.HasJustReceivedInputTwice(), c.doubleClick) << "asked again in the same frame";
        world.Step(0.0);
    }
    // The last case leaves the time scale at 0, which would otherwise stay in the static clock for
    // whatever test runs next.
    engine::Time::Reset();
}

// Presses stamped with their own times: at a low frame rate two clicks may share a frame, or
// the frames between them may last longer than a double click.
TEST_F(InputFrames, DoubleClicksAndDoubleTapsCountTheirPressesNotTheFramesAtAnyFrameRate) {
    struct Case {
        const char* what;
        double frame;   // length of every frame
        bool oneFrame;  // both clicks arrive before the same frame
    };
    for (const Case c : {Case{"both in one frame", 0.5, true}, Case{"in frames 0.4 s apart", 0.4, false}}) {
        MouseInputListener mouse;
        MobileDeviceInputListener touch;
        world.Step(1.0);
        std::vector<std::string> seen;
        auto ask = [&] {
            std::string answers;
            answers += mouse.HasJustReceivedInput() ? "click " : "- ";
            answers += mouse.HasJustReceivedInputTwice() ? "double " : "- ";
            answers += touch.HasJustReceivedInput() ? "tap " : "- ";
            answers += touch.HasJustReceivedInputTwice() ? "double" : "-";
            seen.push_back(answers);
        };
        // Both presses are stamped from this one base, at t and t + 0.1, whatever the clock reads
        // by the time they are queued. With 0.4 s frames the second is queued when the clock
        // already stands at t + 0.4, yet it still counts as 0.1 s after the first.
        const double t = engine::Time::UnscaledTime();
        for (int i = 0; i < 2; ++i) {
            const double at = t + 0.1 * i;  // each click and tap lasts 0.05 s, 0.1 s after the last
            engine::Input::QueueMouseButton(0, true, {10, 10}, at);
            engine::Input::QueueMouseButton(0, false, {10, 10}, at + 0.05);
            engine::Input::QueueTouchBegin(0, {50, 50}, at);
            engine::Input::QueueTouchEnd(0, {50, 50}, false, at + 0.05);
            // With oneFrame the first pass only queues, and a single step then finds all the
            // events of both clicks and both taps waiting.
            if (!c.oneFrame || i == 1) {
                world.Step(c.frame);
                ask();
            }
        }
        // Filled up to five frames in both cases, so that an answer that comes late or is repeated
        // would show. The second click has a frame of its own even when both arrived together: one
        // frame reports at most one press.
        while (seen.size() < 5) {
            world.Step(c.frame);
            ask();
        }
        // The touch's end takes a frame of its own, so its second tap comes one frame later.
        const std::vector<std::string> expected = {"click - tap -", "click double - -", "- - tap double",
                                                   "- - - -", "- - - -"};
        EXPECT_EQ(seen, expected) << c.what;
        engine::Input::Reset();
    }
}

// The presses fall at 0.5, 0.7 and 0.9. The third pairs with the second although the second
// already closed a double click: with the mouse a click can end one pair and begin the next. Touch
// behaves differently, see the tap test below.
TEST_F(InputFrames, ThreeClicksFifthOfASecondApartMakeTwoDoubleClicks) {
    MouseInputListener mouse;
    world.Step(0.5);
    std::vector<bool> answers;
    for (int i = 0; i < 3; ++i) {
        ClickFrame(i == 0 ? 0.0 : 0.2);
        answers.push_back(mouse.HasJustReceivedInputTwice());
        world.Step(0.0);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
    // The last Step(0.0) delivered only a release, so the remembered double click must not be
    // reported again.
    EXPECT_FALSE(mouse.HasJustReceivedInputTwice()) << "no click in this frame";
}

// The listener compares a click with the last one it was asked about. The presses fall at 0.5,
// 0.75 and 0.85: the third is only 0.1 s after the second, but the second was never asked about,
// so the gap counts from 0.5 and is over the limit.
TEST_F(InputFrames, AClickNobodyTimedDoesNotPairWithTheNextOne) {
    MouseInputListener mouse;
    world.Step(0.5);
    ClickFrame(0.0);
    EXPECT_FALSE(mouse.HasJustReceivedInputTwice());
    world.Step(0.0);
    ClickFrame(0.25);  // nobody asks about this one
    world.Step(0.0);
    ClickFrame(0.1);
    EXPECT_FALSE(mouse.HasJustReceivedInputTwice()) << "0.35 s after the last timed click";
}

TEST_F(InputFrames, AClickOnTheInterfaceInBetweenBreaksADoubleClickEvenIfNobodyAskedAboutIt) {
    // Everything left of x = 100 counts as interface, so the clicks at x = 200 are on the ground
    // and the one at x = 50 is on a window.
    engine::Input::SetInterfaceTest([](glm::vec2 p) { return p.x < 100.0f; });
    MouseInputListener mouse;
    world.Step(0.5);
    ClickFrame(0.0, {200, 10});
    EXPECT_FALSE(mouse.HasJustReceivedInputTwice());
    world.Step(0.0);
    ClickFrame(0.1, {50, 10});  // on a window's button; the game does not ask
    world.Step(0.0);
    // The ground clicks fall at 0.5 and 0.7, well within the limit, so only the interface click at
    // 0.6 can be what parts them. The next one at 0.8 pairs with this one again.
    ClickFrame(0.1, {200, 10});
    EXPECT_FALSE(mouse.HasJustReceivedInputTwice())
        << "0.2 s after the last timed click, but a window came between";
    world.Step(0.0);
    ClickFrame(0.1, {200, 10});
    EXPECT_TRUE(mouse.HasJustReceivedInputTwice()) << "two clicks on the ground again";
}

// The presses are 0.15 s apart, the 0.05 s of the lifting frame plus the next 0.1 s. The second
// tap closes a pair and the third starts afresh, so three quick taps give one double tap where
// three mouse clicks give two double clicks.
TEST_F(InputFrames, TouchReportsTapsAndExactlyTwoQuickTapsAsADoubleTap) {
    MobileDeviceInputListener touch;
    EXPECT_FALSE(touch.HasJustReceivedInput());
    EXPECT_EQ(touch.GetInputPosition(), glm::vec3(0.0f)) << "no finger down";
    std::vector<std::pair<bool, bool>> answers;
    for (int i = 0; i < 3; ++i) {
        TouchFrame(0.1, {50, 60});
        answers.emplace_back(touch.HasJustReceivedInput(), touch.HasJustReceivedInputTwice());
        EXPECT_EQ(touch.GetInputPosition(), glm::vec3(50, 60, 0));
        world.Step(0.05);
        EXPECT_FALSE(touch.HasJustReceivedInput()) << "the finger lifts in the next frame";
    }
    EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {true, false}}));
}

TEST(IngameInputManager, ChoosesTheSourceByDeviceAndRefusesOthers) {
    EXPECT_NE(IngameInputManager(engine::DeviceKind::Desktop).InputListener(), nullptr);
    EXPECT_NE(IngameInputManager(engine::DeviceKind::Handheld).InputListener(), nullptr);
    try {
        // The refusal has to come from the constructor. FAIL stands inside the try so that a
        // manager that gets built fails the test instead of slipping past the catch.
        IngameInputManager manager(static_cast<engine::DeviceKind>(7));
        FAIL() << "a console or unknown device has no input source";
    } catch (const UnknownDeviceException& e) {
        EXPECT_STREQ(e.what(), "GetInputHandlerByCurrentDeviceType(): Unknown device connected");
    }
}

namespace {

// The pointer the filter wraps: a tap at a chosen screen point.
class ScriptedPointer : public IInputListener {
public:
    bool tap = false;
    bool doubleTap = false;
    // Counts both kinds of question, so a test can tell how often the filter went to its source.
    int asked = 0;
    glm::vec3 position{0.0f};
    bool HasJustReceivedInput() override {
        ++asked;
        return tap;
    }
    bool HasJustReceivedInputTwice() override {
        ++asked;
        return doubleTap;
    }
    glm::vec3 GetInputPosition() override { return position; }
};

// Notes the names of the objects the filter reports as hit. The event is static and outlives the
// recorder, so the destructor must take back the subscription, or a later raise would call a
// destroyed object.
class HitRecorder : public engine::Object {
public:
    HitRecorder() { EventAggregator::OnFilteredObjectHit.Subscribe<&HitRecorder::OnHit>(this); }
    ~HitRecorder() { EventAggregator::OnFilteredObjectHit.Unsubscribe<&HitRecorder::OnHit>(this); }
    std::vector<std::string> hits;

private:
    void OnHit(engine::SceneObject& o) { hits.push_back(o.name()); }
};

// A camera looking along +z at a marked crate (with a child collider), an unmarked post
// standing in front of part of it, and empty space to the side.
class InputFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallPhysics(world);
        engine::SceneObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->SetScreenSizeOverride({800, 600});
        // Switched off and on once isMain and the screen size are set, so that the camera goes
        // through its enabling with both in place.
        camera->SetEnabled(false);
        camera->SetEnabled(true);
        // The crate has no collider of its own; it can only be hit through Lid and Base. Post
        // stands at z = -3, nearer to the camera at z = -10 than Base at z = 0, and so covers it.
        crate = world.CreateObject("Crate");
        engine::SceneObject* lid = world.CreateObject("Lid", crate);
        lid->transform().SetPosition({0, 1, 0});
        lid->AddComponent<engine::BoxCollider>();
        engine::SceneObject* post = world.CreateObject("Post");
        post->transform().SetPosition({0, -1, -3});
        post->AddComponent<engine::BoxCollider>();
        engine::SceneObject* base = world.CreateObject("Base", crate);
        base->transform().SetPosition({0, -1, 0});
        base->AddComponent<engine::BoxCollider>();
        auto source = std::make_unique<ScriptedPointer>();
        // The filter takes ownership of the source. This raw pointer stays valid only as long as
        // the filter lives.
        pointer = source.get();
        filter = std::make_unique<InputFilter>(std::move(source));
    }
    void PointAt(glm::vec3 worldPoint) { pointer->position = glm::vec3(glm::vec2(camera->WorldToScreenPoint(worldPoint)), 0); }

    engine::World world;
    engine::Camera* camera = nullptr;
    engine::SceneObject* crate = nullptr;
    ScriptedPointer* pointer = nullptr;
    std::unique_ptr<InputFilter> filter;
};

}  // namespace

// With nothing marked the filter is transparent: it hands on the source's yes or no, even for a
// tap on empty space.
TEST_F(InputFilterTest, WithoutMarksEveryTapPassesAndNoRayIsCast) {
    HitRecorder recorder;
    pointer->tap = true;
    PointAt({5, 5, 0});
    EXPECT_TRUE(filter->HasJustReceivedInput());
    EXPECT_TRUE(recorder.hits.empty());
    pointer->tap = false;
    EXPECT_FALSE(filter->HasJustReceivedInput());
}

TEST_F(InputFilterTest, MarkedObjectsLetOnlyTapsOnThemselvesOrTheirChildrenThrough) {
    HitRecorder recorder;
    auto* mark = crate->AddComponent<InputFilterBehaviour>();
    ASSERT_EQ(filter->MarkedObjects(), std::vector<engine::SceneObject*>{crate});
    struct Case {
        const char* what;
        glm::vec3 at;
        bool passes;
    };
    pointer->tap = true;
    pointer->doubleTap = true;
    // The ray towards (0, -1, 0) meets Post before Base, and the nearest hit decides: a marked
    // object behind an unmarked one does not get the tap.
    for (const Case c : {Case{"a child collider of the marked object", {0, 1, 0}, true},
                         Case{"an unmarked collider in front of it", {0, -1, 0}, false},
                         Case{"empty space", {6, 6, 0}, false}}) {
        PointAt(c.at);
        recorder.hits.clear();
        EXPECT_EQ(filter->HasJustReceivedInput(), c.passes) << c.what;
        EXPECT_EQ(filter->HasJustReceivedInputTwice(), c.passes) << c.what << " (double tap)";
        // Two entries because each of the two questions raises the event once. It carries the
        // object whose collider was hit, Lid, and not the marked crate above it.
        const std::vector<std::string> expected =
            c.passes ? std::vector<std::string>{"Lid", "Lid"} : std::vector<std::string>{};
        EXPECT_EQ(recorder.hits, expected) << c.what;
    }
    crate->SetActive(false);  // deactivation clears the mark
    EXPECT_TRUE(filter->MarkedObjects().empty());
    (void)mark;
}

TEST_F(InputFilterTest, TheWrappedSourceIsAskedFirstAndUnknownClearsAreReported) {
    pointer->tap = false;
    EXPECT_FALSE(filter->HasJustReceivedInputTwice());
    // Once, not twice: the filter put the question to its source a single time and a no ended the
    // matter.
    EXPECT_EQ(pointer->asked, 1);
    engine::Log::ClearRecord();
    // Nothing is marked yet, so this clear has no mark to take away. It is logged as an error and
    // changes nothing else.
    EventAggregator::OnFilteredObjectCleared.Raise(*crate);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                      "InputFilter.ClearInteractable(): Attempt to remove not-contained GameObject."));
    // Marks add up: two sets and one clear leave one, so an object marked from two sides stays
    // marked until both have cleared it.
    EventAggregator::OnFilteredObjectSet.Raise(*crate);
    EventAggregator::OnFilteredObjectSet.Raise(*crate);
    EventAggregator::OnFilteredObjectCleared.Raise(*crate);
    EXPECT_EQ(filter->MarkedObjects().size(), 1u) << "marked twice, cleared once";
}
