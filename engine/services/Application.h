// App-level facts and requests for game code: version string, platform and device kind,
// screen size, opening a web page, scripts in the hosting page, and quitting.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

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
    // Opens one of the game's own documents: `address` is "docs/" and a document name
    // (UrlOpener::IsDocumentName), such as "docs/privacy.sk.html". A web page resolves it
    // against its own address (the site holds the same docs/ folder); natively it is the
    // file of that name in the content's docs/ folder, which must be a regular file inside
    // it, opened by its file:// address. Anything else is refused with one logged error.
    static void OpenDocument(const std::string& address);
    static constexpr std::string_view DOCUMENTS_FOLDER = "docs/";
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
};

}  // namespace engine
