#include "engine/app/Application.h"

#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/opener/UrlOpener.h"

namespace engine {

std::string Application::Version() {
#ifdef YANDREL_VERSION
    return YANDREL_VERSION;
#else
    return "0.0.0";
#endif
}

PlatformKind Application::Kind() { return platform_ ? platform_->Kind() : PlatformKind::Desktop; }
DeviceKind Application::Device() { return platform_ ? platform_->Device() : DeviceKind::Desktop; }
glm::ivec2 Application::ScreenSize() { return platform_ ? platform_->ScreenSize() : glm::ivec2(1280, 720); }

void Application::OpenUrl(const std::string& url) {
    std::string why;
    if (!UrlOpener::IsWebAddress(url, why)) {
        Log::Error("Application.OpenUrl(): refused to open an address: " + why);
        return;
    }
    if (platform_) platform_->OpenUrl(url);
}

void Application::Quit(World& world) {
    world.RequestQuit();
}

}  // namespace engine
