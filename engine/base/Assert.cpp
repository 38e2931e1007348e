#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool gReleaseAssertsForTest = false;

std::string FailedCheckLine(const char* file, int line, const char* condition, std::string_view message) {
    return std::string(message) + " (" + condition + " failed at " + file + ":" + std::to_string(line) + ")";
}

}  // namespace

bool AssertsAreFatal() { return kAssertsAreFatal && !gReleaseAssertsForTest; }

ReleaseAssertsForTest::ReleaseAssertsForTest() : previous_(gReleaseAssertsForTest) { gReleaseAssertsForTest = true; }

ReleaseAssertsForTest::~ReleaseAssertsForTest() { gReleaseAssertsForTest = previous_; }

void AssertFailedFatal(const char* file, int line, const char* condition, std::string_view message) {
    // Straight to stderr rather than through the log: its sinks may be part of what broke.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

void LogFailedCheck(const char* file, int line, const char* condition, std::string_view message) {
    Log::Error(FailedCheckLine(file, line, condition, message));
}

void AssertFailed(const char* file, int line, const char* condition, std::string_view message) {
    if (AssertsAreFatal()) AssertFailedFatal(file, line, condition, message);
    LogFailedCheck(file, line, condition, message);
}

void AssertFailedThrow(const char* file, int line, const char* condition, std::string_view message) {
    if (AssertsAreFatal()) AssertFailedFatal(file, line, condition, message);
    // Not logged here: whoever catches it logs what() with the step it cut short.
    throw BrokenInvariant(FailedCheckLine(file, line, condition, message));
}

}  // namespace engine
