#include "game/frontend/FrontendExtensions.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/opener/UrlOpener.h"

namespace yandrel::Extensions {

bool NavigateToUrl(const std::string& url) {
    std::string why;
    if (!engine::UrlOpener::IsWebAddress(url, why)) {
        engine::Log::Error("Extensions.NavigateToUrl(): refused to open an address: " + why);
        return false;
    }
    engine::Log::Info("Extensions.NavigateToUrl(): opening " + url);
    engine::Application::OpenUrl(url);
    return true;
}

}  // namespace yandrel::Extensions
