/*
 * Passes the game's requests on to the platform layer, after checking addresses and counting the
 * holds on the back entry. Without a platform, queries fall back to desktop values and requests to
 * open something that pass their checks do nothing.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"
#include "engine/content/Content.h"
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

void Application::HoldBackEntry() {
    // The platform hears only of the first hold and the last release: with two overlapping holders
    // the count goes 1, 2, 1, 0 and it is told twice.
    if (++backEntryHolds_ == 1 && platform_) platform_->KeepBackEntry(true);
}

void Application::ReleaseBackEntry() {
    if (backEntryHolds_ == 0) {
        Log::Error("Application.ReleaseBackEntry(): released more often than held");
        return;
    }
    if (--backEntryHolds_ == 0 && platform_) platform_->KeepBackEntry(false);
}

void Application::OpenDocument(const std::string& address) {
    std::string why;
    // For "docs/a.html" the name is "a.html". An address shorter than the prefix fails the
    // comparison, so the substr below stays in range.
    const bool inFolder = address.compare(0, DOCUMENTS_FOLDER.size(), DOCUMENTS_FOLDER) == 0;
    const std::string name = inFolder ? address.substr(DOCUMENTS_FOLDER.size()) : address;
    if (!inFolder) {
        why = "a document's address begins with " + std::string(DOCUMENTS_FOLDER);
    } else if (Kind() == PlatformKind::WebPage) {
        if (UrlOpener::IsDocumentName(name, why)) {
            // Passes the whole relative address, folder included, for the page to resolve.
            if (platform_) platform_->OpenUrl(address);
            return;
        }
    } else {
        const std::string folder = Content::Root() + "/" + std::string(DOCUMENTS_FOLDER);
        std::string fileUrl;
        if (UrlOpener::DocumentFile(folder, name, fileUrl, why)) {
            if (platform_) platform_->OpenUrl(fileUrl);
            return;
        }
    }
    // Reached by each refusal, with the reason left in why.
    Log::Error("Application.OpenDocument(): refused to open a document: " + why);
}

void Application::Quit(World& world) {
    world.RequestQuit();
}

}  // namespace engine
