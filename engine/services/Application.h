// App-level facts and requests for game code: version string, platform and device kind,
// screen size, opening a web page, scripts in the hosting page, and quitting.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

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
    // Ends the frame loop after the current frame.
    static void Quit();

    // The game stopped a scene that cannot run (its shipped content is broken) and has logged
    // why and shows it. A person keeps that screen; a scripted run ends with exit code 1 and
    // this message, since no check after it could mean anything.
    static void ReportFatalFault(std::string message) { fatalFault_ = std::move(message); }
    static const std::string& FatalFault() { return fatalFault_; }
    static void ClearFatalFault() { fatalFault_.clear(); }

private:
    static inline Platform* platform_ = nullptr;
    static inline std::string fatalFault_;
    static inline int backEntryHolds_ = 0;
};

}  // namespace engine
