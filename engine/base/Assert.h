// Checks for broken invariants, one family for engine and game code. Each says what a release
// build (the shipped web page) does instead of stopping, so no guarded code runs on past a
// broken invariant:
//   YANDREL_ASSERT_OR_RETURN(cond, message[, value])  a programmer's error the calling function
//       can give up on: debug and test builds stop at once with file, line, condition and
//       message; a release build logs the same as an error and returns `value` (nothing in a
//       void function).
//   YANDREL_ASSERT_OR_CONTINUE(cond, message)  the same inside a loop: a release build skips
//       the rest of this round.
//   YANDREL_ASSERT_OR_THROW(cond, message)  for an accessor that has nothing to return (it hands
//       out a reference): a release build throws BrokenInvariant, which the guard around every
//       component step, click handler, tween callback and event listener catches and logs, so
//       the rest of that one step is skipped and the frame goes on.
//   YANDREL_CHECK_OR_RETURN(cond, message[, value])  a fault every build survives: logs the
//       message as an error with file and line and returns `value` from the calling function.
// Messages begin with the class and operation, like every log line ("World.Attach(): ...").
// The condition is evaluated once; the message only when the check fails.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Whether a failed assertion stops the program (set by the build, see CMakeLists.txt).
constexpr bool kAssertsAreFatal =
#ifdef YANDREL_FATAL_ASSERTS
    true;
#else
    false;
#endif

// kAssertsAreFatal, unless a test asked for the release behaviour (ReleaseAssertsForTest).
bool AssertsAreFatal();

// Within its lifetime a failed assertion behaves as in a release build, so that a test build
// can prove that the release half of every assertion is safe. For tests only.
class ReleaseAssertsForTest {
public:
    ReleaseAssertsForTest();
    ~ReleaseAssertsForTest();
    ReleaseAssertsForTest(const ReleaseAssertsForTest&) = delete;
    ReleaseAssertsForTest& operator=(const ReleaseAssertsForTest&) = delete;

private:
    bool previous_;
};

// What YANDREL_ASSERT_OR_THROW throws in a release build; what() is the whole log line.
class BrokenInvariant : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Prints "file:line: assertion failed: condition: message" on stderr and aborts.
[[noreturn]] void AssertFailedFatal(const char* file, int line, const char* condition,
                                    std::string_view message);
// Logs "message (condition failed at file:line)" as an error.
void LogFailedCheck(const char* file, int line, const char* condition, std::string_view message);
// Stops a debug or test build; in a release build logs the failure.
void AssertFailed(const char* file, int line, const char* condition, std::string_view message);
// Stops a debug or test build; in a release build throws BrokenInvariant.
[[noreturn]] void AssertFailedThrow(const char* file, int line, const char* condition,
                                    std::string_view message);

}  // namespace engine

#define YANDREL_ASSERT_OR_RETURN(cond, message, ...)                         \
    do {                                                                     \
        if (!(cond)) [[unlikely]] {                                          \
            ::engine::AssertFailed(__FILE__, __LINE__, #cond, (message));    \
            return __VA_ARGS__;                                              \
        }                                                                    \
    } while (false)

#define YANDREL_ASSERT_OR_CONTINUE(cond, message)                            \
    if (!(cond)) [[unlikely]] {                                              \
        ::engine::AssertFailed(__FILE__, __LINE__, #cond, (message));        \
        continue;                                                            \
    } else                                                                   \
        static_cast<void>(0)

#define YANDREL_ASSERT_OR_THROW(cond, message)                                \
    do {                                                                      \
        if (!(cond)) [[unlikely]] {                                           \
            ::engine::AssertFailedThrow(__FILE__, __LINE__, #cond, (message)); \
        }                                                                     \
    } while (false)

#define YANDREL_CHECK_OR_RETURN(cond, message, ...)                         \
    do {                                                                    \
        if (!(cond)) [[unlikely]] {                                         \
            ::engine::LogFailedCheck(__FILE__, __LINE__, #cond, (message)); \
            return __VA_ARGS__;                                             \
        }                                                                   \
    } while (false)
