// Keeps the console quiet during tests: the faults that tests provoke on purpose are still
// recorded in the log (tests read them there), but only a crash or a failure is printed.
#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace {

class QuietLog : public ::testing::Environment {
public:
    void SetUp() override { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
};

const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
