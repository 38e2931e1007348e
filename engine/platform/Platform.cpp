/*
 * Names the platform and device kinds, and supplies the defaults for backends that neither open a
 * sound device nor show web pages.
 */
#include "engine/platform/Platform.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

namespace engine {

const char* PlatformKindName(PlatformKind kind) { return kind == PlatformKind::WebPage ? "web page" : "desktop"; }

const char* DeviceKindName(DeviceKind kind) { return kind == DeviceKind::Handheld ? "handheld" : "desktop"; }

// Leaves the note untouched, so null comes without a reason.
std::unique_ptr<AudioDevice> Platform::OpenSoundOutput(std::string&) { return nullptr; }

void Platform::OpenUrl(const std::string& url) {
    Log::Info(std::string("Platform.OpenUrl(): ") + BackendName() + " backend does not open pages; wanted " + url);
}

}  // namespace engine
