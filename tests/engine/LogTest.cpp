/*
 * Checks that the console level limits only what is printed, not what is recorded, and that a sink
 * may remove itself during its own call.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, RecordsEveryLineWhateverTheConsoleLevel) {
    // The record is shared by the whole process; earlier warnings would spoil the count of 1
    // below.
    Log::ClearRecord();
    const LogLevel before = Log::ConsoleLevel();
    Log::SetConsoleLevel(LogLevel::Error);
    Log::Debug("quiet detail");
    Log::Warning("LoadManager.LoadObject(): something");
    Log::SetConsoleLevel(before);
    EXPECT_TRUE(Log::Contains("quiet detail"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "LoadObject"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "LoadObject"));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST(Log, SinkMayRemoveItselfWhileCalled) {
    int calls = 0;
    int id = 0;
    // Captured by reference, because id gets its value only after AddSink has returned.
    id = Log::AddSink([&](const engine::LogLine&) {
        ++calls;
        Log::RemoveSink(id);
    });
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(calls, 1);
}
