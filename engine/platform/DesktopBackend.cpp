/*
 * Gets the windowed platform in one of two ways chosen at build time: a direct call into linked
 * code, or a shared module opened at run time and asked for its factory function. In the second
 * case the module handle and any load error are static, so later calls reuse them, while the
 * factory runs on each call.
 */
#include "engine/platform/DesktopBackend.h"

#if YANDREL_LOAD_ON_DEMAND
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#else
#include "engine/platform/desktop/DesktopPlatform.h"
#endif

namespace engine {

#if YANDREL_LOAD_ON_DEMAND

namespace {

constexpr const char* kModuleName = "yandrel-desktop.so";
constexpr const char* kEntryName = "yandrel_create_desktop_platform";
using CreateFn = Platform* (*)(const WindowOptions* options, std::string* error);

// The module sits beside the executable, wherever that was started from.
std::string ModulePath() {
    char self[PATH_MAX] = {};
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
    const size_t slash = path.rfind('/');
    // Keeps the slash: /opt/game/run gives /opt/game/ plus the module name.
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kModuleName;
}

}  // namespace

std::unique_ptr<Platform> OpenDesktopBackend(const WindowOptions& options, std::string& error) {
    // Loaded once and kept: the platform's code lives in it for the rest of the run.
    static void* module = nullptr;
    static std::string loadError;
    // A failed load is remembered too: later calls skip dlopen and return the same message.
    if (!module && loadError.empty()) {
        const std::string path = ModulePath();
        // RTLD_NOW resolves the module's functions here, so a missing one fails with a message
        // instead of in a later call.
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            loadError = "the window backend " + path + " cannot be loaded: " + (why ? why : "unknown error");
        }
    }
    if (!module) {
        error = loadError;
        return nullptr;
    }
    auto create = reinterpret_cast<CreateFn>(dlsym(module, kEntryName));
    if (!create) {
        error = std::string("the window backend has no ") + kEntryName;
        return nullptr;
    }
    return std::unique_ptr<Platform>(create(&options, &error));
}

#else

std::unique_ptr<Platform> OpenDesktopBackend(const WindowOptions& options, std::string& error) {
    return CreateDesktopPlatform(options, error);
}

#endif

}  // namespace engine
