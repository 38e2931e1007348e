// Services: the persistent data folder, where the game keeps what must outlive a run.
// Set by the app from --data-dir; otherwise the platform's per-user data folder.
#pragma once

#include <string>

namespace engine {

class PersistentDataFolder {
public:
    // Used instead of the platform's folder from now on (the app passes --data-dir here).
    static void SetPath(const std::string& path);
    // Back to the platform's folder.
    static void ClearPath();
    // The folder, without a trailing "/", created (with its parents) on first use. When it
    // cannot be created the path is still returned, so the file operation that follows
    // reports the actual cause with its own path.
    static std::string Path();
    // The platform's folder: $XDG_DATA_HOME/yandrel, else $HOME/.local/share/yandrel. The web
    // build sets its mounted browser storage folder through SetPath().
    static std::string DefaultPath();
};

}  // namespace engine
