// `--goto ID`: the autopilot that plays a real road of a new game up to the moment a place
// is on screen (a level, a decision window in one look, a dialogue, a comics slide, or any
// text id these show; docs/SCRIPTING.md lists the forms).
#pragma once

#include <optional>
#include <string>

namespace yandrel::app {

// The script that plays there, or nullopt when no road reaches the place: then the reason and
// the nearest place a road reaches are printed and `exitCode` is 2 (1 when the story itself
// cannot be read).
std::optional<std::string> GotoScript(const std::string& id, int& exitCode);

}  // namespace yandrel::app
