// The desktop backend: an SDL2 window with a GL ES 3.0 context (also under Xvfb, and with
// SDL_VIDEODRIVER=offscreen without any X server), mouse, touch and keyboard input, app
// focus and pause from the window, real or fixed frame time, and PNG screenshots.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

// Null with `error` set when no window or GL ES 3 context can be had. Without SDL_VIDEODRIVER
// only the displays that DISPLAY and WAYLAND_DISPLAY name are tried; with neither set nothing is.
std::unique_ptr<Platform> CreateDesktopPlatform(const WindowOptions& options, std::string& error);

}  // namespace engine
