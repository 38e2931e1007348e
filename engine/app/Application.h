// App-level facts and requests for game code: version string, platform and device kind,
// screen size, opening a web page, scripts in the hosting page, and quitting.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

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
    // Opens one of the game's own documents: `address` is "docs/" and a document name
    // (UrlOpener::IsDocumentName), such as "docs/privacy.sk.html". A web page resolves it
    // against its own address (the site holds the same docs/ folder); natively it is the
    // file of that name in the content's docs/ folder, which must be a regular file inside
    // it, opened by its file:// address. Anything else is refused with one logged error.
    static void OpenDocument(const std::string& address);
    static constexpr std::string_view DOCUMENTS_FOLDER = "docs/";
    // Ends the world's frame loop after the current frame.
    static void Quit(World& world);

private:
    static inline Platform* platform_ = nullptr;
    static inline int backEntryHolds_ = 0;
};

}  // namespace engine
