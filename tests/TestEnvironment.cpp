// Keeps the console quiet during tests: the faults that tests provoke on purpose are still
// recorded in the log (tests read them there), but only a crash or a failure is printed.
// After the last test the game's statics are released as the app's shutdown does, so that
// nothing they hold is left to the destruction of statics at exit.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/core/GameShutdown.h"

namespace {

class QuietLog : public ::testing::Environment {
public:
    void SetUp() override { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    void TearDown() override { yandrel::GameShutdown::ReleaseStatics(); }
};

const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
