// Two checks for broken invariants, one family for engine and game code:
//   YANDREL_ASSERT(cond, message)  a programmer's error: the program cannot sensibly go on.
//       Debug and test builds stop at once with file, line, condition and message; a release
//       build (the shipped web page) logs the same line as an error and goes on.
//   YANDREL_CHECK_OR_RETURN(cond, message[, value])  a fault a release build survives: logs
//       the message as an error with file and line and returns `value` (nothing in a void
//       function) from the calling function.
// Messages begin with the class and operation, like every log line ("World.Attach(): ...").
// The condition is evaluated once; the message only when the check fails.
#pragma once

#include <string_view>

namespace engine {

// Whether a failed YANDREL_ASSERT stops the program (set by the build, see CMakeLists.txt).
constexpr bool kAssertsAreFatal =
#ifdef YANDREL_FATAL_ASSERTS
    true;
#else
    false;
#endif

// Prints "file:line: assertion failed: condition: message" on stderr and aborts.
[[noreturn]] void AssertFailedFatal(const char* file, int line, const char* condition,
                                    std::string_view message);
// Logs "message (condition failed at file:line)" as an error.
void LogFailedCheck(const char* file, int line, const char* condition, std::string_view message);

}  // namespace engine

#define YANDREL_ASSERT(cond, message)                                              \
    do {                                                                           \
        if (!(cond)) [[unlikely]] {                                                \
            if constexpr (::engine::kAssertsAreFatal) {                            \
                ::engine::AssertFailedFatal(__FILE__, __LINE__, #cond, (message)); \
            } else {                                                               \
                ::engine::LogFailedCheck(__FILE__, __LINE__, #cond, (message));    \
            }                                                                      \
        }                                                                          \
    } while (false)

#define YANDREL_CHECK_OR_RETURN(cond, message, ...)                         \
    do {                                                                    \
        if (!(cond)) [[unlikely]] {                                         \
            ::engine::LogFailedCheck(__FILE__, __LINE__, #cond, (message)); \
            return __VA_ARGS__;                                             \
        }                                                                   \
    } while (false)
