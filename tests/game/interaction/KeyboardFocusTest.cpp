// The keyboard's focus in the real game headless: a window's buttons take the press key only
// once the window was in front before the key went down, and Tab goes through them in reading
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/KeyboardFocusManager.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

class KeyboardFocusTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(2));
        focus = world().FindFirst<KeyboardFocusManager>();
        ASSERT_NE(focus, nullptr);
    }
    // A window over the language screen: a full-screen plate and buttons at these reference
    // positions, each writing its name into `pressed` when clicked.
    engine::SceneObject* OpenWindow(const std::vector<std::pair<std::string, glm::vec2>>& buttons) {
        engine::SceneObject* window = world().CreateObject("ProbeWindow");
        window->AddComponent<engine::Canvas>()->sortOrder = 100;
        window->AddComponent<engine::Image>();
        for (const auto& [name, at] : buttons) {
            engine::SceneObject* b = world().CreateObject(name, window);
            auto* rt = b->AddComponent<engine::RectTransform>();
            rt->anchoredPosition = at;
            rt->sizeDelta = {200.0f, 80.0f};
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>()->onClick.AddListener([this, name = name] { pressed.push_back(name); });
        }
        return window;
    }
    // The key goes down before the next frame and up before the one after it.
    ::testing::AssertionResult Key(engine::Key key) {
        engine::Input::QueueKey(key, true);
        YANDREL_RETURN_IF_FAILED(Frames(1));
        engine::Input::QueueKey(key, false);
        return Frames(1);
    }

    KeyboardFocusManager* focus = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(KeyboardFocusTest, AKeyThatWentDownBeforeItsWindowWasInFrontPressesNothing) {
    // The window comes with the key: the press was meant for what was in front before.
    engine::SceneObject* first = OpenWindow({{"Only", {0.0f, 0.0f}}});
    ASSERT_TRUE(Key(engine::Key::Return));
    EXPECT_TRUE(pressed.empty());
    ASSERT_TRUE(Key(engine::Key::Return));
    EXPECT_EQ(pressed, std::vector<std::string>{"Only"}) << "the next press is the window's";

    // A second window replacing the first in the frame of a press: nothing again.
    world().Destroy(first);
    OpenWindow({{"Next", {0.0f, 0.0f}}});
    ASSERT_TRUE(Key(engine::Key::Space));
    EXPECT_EQ(pressed, std::vector<std::string>{"Only"});
    ASSERT_TRUE(Key(engine::Key::Space));
    EXPECT_EQ(pressed, (std::vector<std::string>{"Only", "Next"}));
}

TEST_F(KeyboardFocusTest, TabGoesThroughTheFrontWindowsButtonsInReadingOrder) {
    // Authored out of order: the row below first, the right one before the left.
    OpenWindow({{"Bottom", {0.0f, -200.0f}}, {"TopRight", {250.0f, 100.0f}}, {"TopLeft", {-250.0f, 110.0f}}});
    ASSERT_TRUE(Frames(1));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Key(engine::Key::Tab));
        ASSERT_NE(focus->FocusedButton(), nullptr);
        seen.push_back(focus->FocusedButton()->object().name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TopRight", "Bottom", "TopLeft", "TopRight"}))
        << "the first focus is TopLeft; Tab goes on from it and round";
    EXPECT_TRUE(focus->RingShown());
    engine::Input::QueueKey(engine::Key::Shift, true);
    ASSERT_TRUE(Key(engine::Key::Tab));
    engine::Input::QueueKey(engine::Key::Shift, false);
    EXPECT_EQ(focus->FocusedButton()->object().name(), "TopLeft") << "Shift+Tab goes back";
    ASSERT_TRUE(Key(engine::Key::Return));
    EXPECT_EQ(pressed, std::vector<std::string>{"TopLeft"});
    EXPECT_TRUE(pressed.size() == 1) << "the language screen's flags behind the window took nothing";
}

}  // namespace
