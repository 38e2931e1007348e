#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"

using namespace engine;

namespace {

class Plain : public Component {};

// Reaches its target through the arrow every frame, as game code does with a handle it trusts.
class Follower : public Component {
public:
    Handle<SceneObject> target;
    int stepsPastTheAccess = 0;

protected:
    void OnUpdate() override {
        (void)target->name();
        ++stepsPastTheAccess;
    }
};

class Counter : public Component {
public:
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }
};

// An odd value is logged and gives -1: Halve(8) is 4, Halve(7) is -1.
int Halve(int value) {
    YANDREL_CHECK_OR_RETURN(value % 2 == 0, "Halve(): " + std::to_string(value) + " is odd", -1);
    return value / 2;
}

}  // namespace

// Programmer's errors that used to hand out null or dereference it stop a test build at the
// broken invariant, naming file, line and what broke.
TEST(InvariantsTest, BrokenInvariantsStopWithFileLineAndMessage) {
    if (!kAssertsAreFatal) GTEST_SKIP() << "this build logs broken invariants instead of stopping";
    // This style runs the test program afresh for each death test instead of going on from a
    // forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        // `says` is a regular expression, so parentheses in the expected text are escaped.
        const char* what;
        std::function<void()> breakIt;
        const char* says;
    } cases[] = {
        {"access through a handle whose target is gone",
         [] {
             World world;
             Handle<SceneObject> gone = world.CreateObject("Gone");
             // Destroy only marks the object; the flush below removes it and empties the handle.
             world.Destroy(gone.get());
             world.FlushEndOfFrame();
             (void)gone->name();
         },
         "Handle.h:[0-9]+: assertion failed: target: Handle.operator->\\(\\): the target is empty or "
         "destroyed"},
        {"the star on an empty handle",
         [] {
             Handle<SceneObject> none;
             (void)(*none).name();
         },
         "the target is empty or destroyed"},
        {"the world of a component on a tree that is not in one",
         [] {
             SceneObject detached("Detached");
             (void)detached.AddComponent<Plain>()->world();
         },
         "Component.world\\(\\): Detached \\(Plain\\) is not in a world"},
        {"attaching a tree twice",
         [] {
             World world;
             auto tree = std::make_unique<SceneObject>("Tree");
             SceneObject* raw = tree.get();
             world.Attach(std::move(tree));
             // Makes a second owner for a tree the world already owns, so the check has to stop
             // before either one frees it.
             world.Attach(std::unique_ptr<SceneObject>(raw));
         },
         "World.Attach\\(\\): Tree is already part of a scene"},
        {"attaching under a parent of another world",
         [] {
             World first;
             SceneObject* parent = first.CreateObject("Parent");
             World second;
             second.Attach(std::make_unique<SceneObject>("Child"), parent);
         },
         "World.Attach\\(\\): the parent Parent is not in this world"},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.breakIt(), c.says) << c.what;
}

// The release build (the web page) must not run on past a broken invariant into a null
// dereference or a double free: each guarded site returns, skips the round or cuts the step
// short, and says so in the log. The sanitizer build runs this too, so memory errors show.
TEST(InvariantsTest, AReleaseBuildStopsOnlyTheStepThatBrokeAnInvariant) {
    ReleaseAssertsForTest release;
    Log::ClearRecord();

    World world;
    SceneObject* leader = world.CreateObject("Leader");
    Follower* follower = world.CreateObject("Follower")->AddComponent<Follower>();
    Counter* bystander = world.CreateObject("Bystander")->AddComponent<Counter>();
    follower->target = leader;
    world.Step(1.0 / 60);
    ASSERT_EQ(follower->stepsPastTheAccess, 1);
    world.Destroy(leader);
    world.FlushEndOfFrame();
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(follower->stepsPastTheAccess, 1) << "the step goes no further than the stale handle";
    EXPECT_EQ(bystander->updates, 3) << "the other components' steps still run";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Follower (Follower) OnUpdate: Handle.operator->(): the target is "
                                               "empty or destroyed (target failed at "));

    // Outside a step, the accessors that hand out references throw for the caller's guard.
    Handle<SceneObject> none;
    EXPECT_THROW((void)(*none).name(), BrokenInvariant);
    SceneObject detached("Detached");
    Plain* onDetached = detached.AddComponent<Plain>();
    EXPECT_THROW((void)onDetached->world(), BrokenInvariant);
    Plain neverAdded;
    EXPECT_THROW((void)neverAdded.object(), BrokenInvariant);

    // Attaching a tree that is already placed leaves it where it is, owned once.
    auto tree = std::make_unique<SceneObject>("Tree");
    SceneObject* raw = tree.get();
    ASSERT_EQ(world.Attach(std::move(tree)), raw);
    EXPECT_EQ(world.Attach(std::unique_ptr<SceneObject>(raw)), nullptr);
    EXPECT_EQ(world.FindByPath("Tree", true).size(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "World.Attach(): Tree is already part of a scene"));

    // A parent of another world gets no child.
    World other;
    SceneObject* parent = world.CreateObject("Parent");
    EXPECT_EQ(other.Attach(std::make_unique<SceneObject>("Child"), parent), nullptr);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "World.Attach(): the parent Parent is not in this world"));
}

TEST(InvariantsTest, ACheckThatFailsLogsWhereAndReturnsTheFallback) {
    // Earlier tests may have logged errors, and the count below must start from 0.
    Log::ClearRecord();
    EXPECT_EQ(Halve(8), 4);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(Halve(7), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Halve(): 7 is odd (value % 2 == 0 failed at "));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "InvariantsTest.cpp:"));
}
