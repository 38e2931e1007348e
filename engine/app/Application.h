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
    // Ends the world's frame loop after the current frame.
    static void Quit(World& world);

private:
    static inline Platform* platform_ = nullptr;
};

}  // namespace engine
