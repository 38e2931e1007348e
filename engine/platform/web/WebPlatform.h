// The web backend (Emscripten, WebGL2): the game in a browser page. The browser drives the
// frame loop; the canvas fills the page at the device pixel ratio; mouse, touch and keys feed
// Input; the page's visibility and focus are the app's pause and focus events; the persistent
// data folder lives in IndexedDB. This header is free of Emscripten so that app/ can call it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

// Where the browser's storage is mounted; the persistent data folder points here.
inline constexpr const char* kBrowserStorageFolder = "/persistent";

// Mounts IndexedDB at kBrowserStorageFolder and copies what it holds into memory, then calls
// `ready` with true. On failure the page says so and `ready` gets false: the game must not
// start on an empty folder, or its first save would replace the player's profile. From then
// on every persistent write is copied back to IndexedDB.
void PrepareBrowserStorage(std::function<void(bool ok)> ready);

// The canvas "#canvas" with a WebGL2 context; null with `error` set when the browser has none.
std::unique_ptr<Platform> CreateWebPlatform(const WindowOptions& options, std::string& error);

// Hands the frame loop to the browser: `frame` runs once per animation frame until it returns
// false; then `finished` runs once and returns the exit code, which the page shows.
void RunBrowserLoop(std::function<bool()> frame, std::function<int()> finished);

// Ends a run that never reached the frame loop (a bad page parameter, no WebGL2): the page
// shows `message` and the exit code.
void EndBrowserRun(int exitCode, const std::string& message);

}  // namespace engine
