// Points the content at the frozen story of the rule tests (tests/data/story-fixture, written
// into the build folder), so that a test which reads content without naming a root plays it.
// Keeps the console quiet during tests: the faults that tests provoke on purpose are still
// recorded in the log (tests read them there), but only a crash or a failure is printed.
// After the last test the game's statics are released, the asset cache emptied and the sound
// device closed, in the app's shutdown order, so that nothing they hold is left to the
// destruction of statics at exit (a cached clip outliving the device would call into it).
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "game/core/GameShutdown.h"

namespace {

class QuietLog : public ::testing::Environment {
public:
    void SetUp() override {
        engine::Content::SetRoot(YANDREL_STORY_FIXTURE_DIR);
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    }
    void TearDown() override {
        yandrel::GameShutdown::ReleaseStatics();
        engine::Assets::ClearCache();
        engine::AudioSystem::SetDevice(nullptr);
    }
};

const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
