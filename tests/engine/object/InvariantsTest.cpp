/*
 * Checks what happens when code breaks a rule of the object model. In builds where assertions are
 * fatal, each table entry breaks one rule in a child process, and its dying output must match a
 * pattern. The second test covers the softer check, which logs an error and returns a fallback
 * value.
 */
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

TEST(InvariantsTest, ACheckThatFailsLogsWhereAndReturnsTheFallback) {
    // Earlier tests may have logged errors, and the count below must start from 0.
    Log::ClearRecord();
    EXPECT_EQ(Halve(8), 4);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(Halve(7), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Halve(): 7 is odd (value % 2 == 0 failed at "));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "InvariantsTest.cpp:"));
}
