#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace engine {

void AssertFailedFatal(const char* file, int line, const char* condition, std::string_view message) {
    // Straight to stderr rather than through the log: its sinks may be part of what broke.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

void LogFailedCheck(const char* file, int line, const char* condition, std::string_view message) {
    Log::Error(std::string(message) + " (" + condition + " failed at " + file + ":" + std::to_string(line) +
               ")");
}

}  // namespace engine
