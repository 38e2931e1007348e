/*
 * Records log lines in one process-wide state, prints those the console level lets through to
 * stderr and passes each to the registered sinks. Write is the single way in, and the queries scan
 * the record it fills, so they no longer find lines that were cleared or dropped at the cap.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

// The record is capped so a run that logs in a loop cannot eat the machine; the oldest
// half is dropped when the cap is reached.
constexpr size_t kMaxRecordedLines = 200000;

struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<LogLine> lines;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};

// Built on first use, so static initialisers in other files can log before main.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Dropping 100000 lines at once spreads the cost of shifting the rest over many writes.
    if (s.lines.size() >= kMaxRecordedLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxRecordedLines / 2);
    }
    s.lines.push_back(LogLine{level, std::string(text)});
    // A lower number is more severe: at Info (2) a Warning (1) prints and a Debug (3) does not.
    if (static_cast<int>(level) <= static_cast<int>(s.consoleLevel)) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (!s.sinks.empty()) {
        const LogLine& line = s.lines.back();
        auto sinks = s.sinks;  // a sink may remove itself
        for (auto& [id, sink] : sinks) sink(line);
    }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
LogLevel Log::ConsoleLevel() { return State().consoleLevel; }

// Matches the exact lower-case name; out keeps its value when nothing matches.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> kNames[] = {
        {"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info},
        {"debug", LogLevel::Debug}};
    for (const auto& [n, level] : kNames) {
        if (name == n) {
            out = level;
            return true;
        }
    }
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        case LogLevel::Info: return "info";
        case LogLevel::Debug: return "debug";
    }
    return "?";
}

// A live reference, not a snapshot: later writes and ClearRecord change what the caller sees.
const std::vector<LogLine>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view fragment) {
    for (const LogLine& line : State().lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
    for (const LogLine& line : State().lines) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int Log::Count(LogLevel level) {
    int n = 0;
    for (const LogLine& line : State().lines) n += line.level == level ? 1 : 0;
    return n;
}

// Sinks and the console level stay as they are.
void Log::ClearRecord() { State().lines.clear(); }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up and are not handed out again, so an old id cannot remove a newer sink.
    const int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

// An unknown id is ignored.
void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

}  // namespace engine
