// Engine log: errors, warnings, info and debug lines.
// Every line goes to the console (filtered by level) and into an in-memory record that
// scripts (expect-log) and tests read back. Single-threaded like the rest of the engine.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines at or below this level reach the console; every line is recorded.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    static bool ParseLevel(std::string_view name, LogLevel& out);
    static const char* LevelName(LogLevel level);

    static const std::vector<LogLine>& Lines();
    static bool Contains(std::string_view fragment);
    static bool Contains(LogLevel level, std::string_view fragment);
    static int Count(LogLevel level);
    static void ClearRecord();

    // Extra listeners (the script runner, tests). Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
