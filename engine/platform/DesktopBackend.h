// The game's way into the windowed desktop backend: linked in, or, in a build that loads it
// on demand, opened from the module beside the executable only when a window is wanted.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

// The desktop platform (CreateDesktopPlatform), or null with `error` set when the module
// cannot be loaded or no window can be had.
std::unique_ptr<Platform> OpenDesktopBackend(const WindowOptions& options, std::string& error);

}  // namespace engine
