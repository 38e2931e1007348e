// What the tests that run the whole game headless share: the options such a game starts from,
// the lookups by object path that a test makes while it plays, and one fixture that boots the
// game and plays it by frames, waits, taps and clicks. Every step that can fail returns a
// testing::AssertionResult, so a test writes ASSERT_TRUE(Frames(3)) and stops there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/CommandLine.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"

namespace yandrel::app {
class GameApp;
}

// Returns the failure of a step from a helper that is itself a step.
#define YANDREL_RETURN_IF_FAILED(step)                     \
    do {                                                   \
        if (::testing::AssertionResult r_ = (step); !r_) { \
            return r_;                                     \
        }                                                  \
    } while (false)

namespace yandrel::test {

// Headless, seed 1, only errors in the log, the frozen story of the rule tests
// (tests/data/story-fixture, written into the build folder; whatever root an earlier test
// left), the player's data in `dataDir`. A test of the shipped story sets contentDir to
// YANDREL_CONTENT_DIR.
app::CommandLine HeadlessOptions(const std::filesystem::path& dataDir);

// The one object at `path`, inactive ones too, or its component T; a failure of the test when
// there is none or more than one.
template <class T = engine::SceneObject>
T* FindOne(engine::World& world, const std::string& path) {
    auto found = world.FindByPath(path, true);
    EXPECT_EQ(found.size(), 1u) << path;
    if (found.empty()) return nullptr;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        return found[0];
    else
        return found[0]->GetComponent<T>();
}

// Runs the click of the button at `path`, as a tap on it would.
[[nodiscard]] ::testing::AssertionResult ClickButton(engine::World& world, const std::string& path);

// The real game, headless, in a folder of its own for each test: `root` holds the player's
// data (`dataDir`) and, after CopyContent(), a copy of the content that the test may break.
// Set `options` before Boot(). TearDown puts back what a run changes for the next test in the
// process (the content root, the input queue, the time scale) and removes the folder.
class HeadlessGameTest : public ::testing::Test {
protected:
    HeadlessGameTest();
    ~HeadlessGameTest() override;
    void TearDown() override;

    // The frozen story's content copied to root/content, `overlay` (if given) laid over it,
    // and the options pointed at the copy.
    void CopyContent(const std::filesystem::path& overlay = {});
    // The game made from `options` and booted; no frame has run yet.
    [[nodiscard]] ::testing::AssertionResult Boot();
    [[nodiscard]] ::testing::AssertionResult Frames(int n);
    // Frames until `seconds` of unscaled time have passed.
    [[nodiscard]] ::testing::AssertionResult Wait(double seconds);
    // The window pixel whose tap ray goes through a world point, as the scripts' tapworld.
    glm::vec2 ScreenPointOf(glm::vec3 world) const;
    // A press in one frame and its release in the next, with a finger on a handheld device and
    // the mouse elsewhere, after `pauseBeforeTap` of waiting. Nothing runs after the release
    // frame, so what the tap set off at the end of its frame can be looked at first.
    [[nodiscard]] ::testing::AssertionResult Tap(glm::vec2 at);
    [[nodiscard]] ::testing::AssertionResult TapWorld(glm::vec3 world);
    // A tap on the centre of the UI element at `path`, as the script command `click` finds it.
    [[nodiscard]] ::testing::AssertionResult TapUi(const std::string& path);
    // The click of the button at `path`, run without input.
    [[nodiscard]] ::testing::AssertionResult ClickButton(const std::string& path);
    template <class T = engine::SceneObject>
    T* FindOne(const std::string& path) {
        return test::FindOne<T>(world(), path);
    }
    engine::World& world();

    std::filesystem::path root;
    std::filesystem::path dataDir;
    app::CommandLine options;
    std::unique_ptr<app::GameApp> app;
    // Time waited before each tap; enough (0.4 s) keeps a tap from being the second of a
    // double tap.
    double pauseBeforeTap = 0.0;

private:
    std::string previousContentRoot_;
};

}  // namespace yandrel::test
