// What the tests that run the whole game headless share: the options such a game starts from,
// and the lookups by object path that a test makes while it plays.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "app/CommandLine.h"
#include "engine/object/World.h"
#include "engine/ui/Button.h"

namespace yandrel::test {

// Headless, seed 1, only errors in the log, the player's data in `dataDir`.
inline app::CommandLine HeadlessOptions(const std::filesystem::path& dataDir) {
    app::CommandLine options;
    options.dataDir = dataDir.string();
    options.headless = true;
    options.seed = 1;
    options.logLevel = engine::LogLevel::Error;
    return options;
}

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
inline void ClickButton(engine::World& world, const std::string& path) {
    engine::Button* button = FindOne<engine::Button>(world, path);
    ASSERT_NE(button, nullptr) << path;
    button->onClick.Invoke(button);
}

}  // namespace yandrel::test
