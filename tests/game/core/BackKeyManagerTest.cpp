// The one rule that decides who gets a press of the back key, in the real game headless:
// the highest canvas sort order, then the later in hierarchy order, and only targets that
// take the key now; one press reaches one target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/BackKeyManager.h"
#include "game/core/IBackKeyTarget.h"
#include "tests/support/HeadlessGame.h"

using namespace yandrel;

namespace {

std::vector<std::string>& Pressed() {
    static std::vector<std::string> pressed;
    return pressed;
}

class ProbeTarget : public engine::Component, public IBackKeyTarget {
public:
    bool takes = true;
    bool TakesBackKey() const override { return takes; }
    void OnBackKey() override { Pressed().push_back(object().name()); }
};

class BackKeyManagerTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(Frames(1));
        Pressed().clear();
    }
    // A canvas of that sort order with a target on a child object.
    ProbeTarget* AddTarget(const std::string& name, int sortOrder) {
        engine::SceneObject* canvas = app->world().CreateObject(name + "Canvas");
        canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return app->world().CreateObject(name, canvas)->AddComponent<ProbeTarget>();
    }
    ::testing::AssertionResult PressBack() {
        engine::Input::QueueKey(engine::Key::Escape, true);
        if (auto r = Frames(1); !r) return r;
        engine::Input::QueueKey(engine::Key::Escape, false);
        return Frames(1);
    }
};

TEST_F(BackKeyManagerTest, OnePressReachesTheFrontMostTargetThatTakesIt) {
    // The language screen's own targets: none, so only these probes answer.
    ProbeTarget* low = AddTarget("Low", 5);
    ProbeTarget* high = AddTarget("High", 30);
    ProbeTarget* sameLater = AddTarget("SameLater", 30);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(Pressed(), std::vector<std::string>{"SameLater"}) << "equal sort orders: the one drawn on top";

    sameLater->takes = false;
    ASSERT_TRUE(PressBack());
    sameLater->object().parent()->SetActive(false);
    sameLater->takes = true;
    ASSERT_TRUE(PressBack());
    high->SetEnabled(false);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(Pressed(), (std::vector<std::string>{"SameLater", "High", "High", "Low"}))
        << "one that does not take the key, is inactive or disabled is passed over";
    low->takes = false;
    EXPECT_EQ(BackKeyManager::FrontMostTarget(app->world()), nullptr);
}

}  // namespace
