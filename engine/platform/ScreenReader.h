// Whether the desktop runs a screen reader: the accessibility bus's ScreenReaderEnabled
// property (org.a11y.Status on the object /org/a11y/bus of the service org.a11y.Bus), read on
// the session bus through libdbus, opened on demand. It asks only a session bus that is
// already running (its address in DBUS_SESSION_BUS_ADDRESS, or the user's socket in
// XDG_RUNTIME_DIR) and only when the accessibility service is already there: it never starts
// a bus or a service, and starts no process.
#pragma once

#include <string>

namespace engine {

// True when the property says so; `how` then names where it was read. False without a bus,
// without libdbus, without the service, or with the property false (`how` says which).
bool ScreenReaderRunning(std::string& how);

}  // namespace engine
