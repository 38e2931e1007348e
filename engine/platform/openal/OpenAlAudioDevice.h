// The OpenAL sound device (OpenAL Soft natively, Emscripten's OpenAL in the browser).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

// With `wantOutput` the system's default device is tried first; when it cannot be opened
// (or without `wantOutput`) a loopback device is used whose mix is computed and discarded.
// `note` says what happened when the default device failed. Null when OpenAL offers neither.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice(bool wantOutput, std::string& note);

}  // namespace engine
