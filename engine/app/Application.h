// App-level facts and requests for game code: version string, platform and device kind,
// screen size, opening a web page, scripts in the hosting page, and quitting.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

class World;

class Application {
public:
    static void SetPlatform(Platform* platform) { platform_ = platform; }
    static Platform* platform() { return platform_; }

    static std::string Version();
    static PlatformKind Kind();
    static DeviceKind Device();
    static glm::ivec2 ScreenSize();
    // Opens an http or https address in the system's browser (the page's, on the web);
    // anything else is refused with one logged error.
    static void OpenUrl(const std::string& url);
    // While anybody holds it, the page keeps a history entry whose back is the back key
    // (Platform::KeepBackEntry). Holds are counted: one holder going as another comes keeps it.
    static void HoldBackEntry();
    static void ReleaseBackEntry();
    // Ends the world's frame loop after the current frame.
    static void Quit(World& world);

private:
    static inline Platform* platform_ = nullptr;
    static inline int backEntryHolds_ = 0;
};

}  // namespace engine
