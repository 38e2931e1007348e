// Tells which files under a folder were written since the last look, for the authors' --watch
// runs. On Linux it asks the kernel (inotify) for every folder of the tree, folders made later
// included; elsewhere (the browser) there is nothing to watch and Start() says so.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Whether this build can watch folders at all.
    static bool IsAvailable();

    // Starts watching `root` and every folder below it; false, with `error` set, when it cannot.
    bool Start(const std::string& root, std::string& error);
    // The files (paths relative to the root, "/" between folders) whose writing was finished,
    // or that were moved into the tree, since the last call; each once, in the order first
    // seen. Never waits.
    std::vector<std::string> TakeChanges();
    bool IsWatching() const { return fd_ >= 0; }

private:
    void AddTree(const std::string& relativeFolder);

    int fd_ = -1;
    std::string root_;
    std::map<int, std::string> folders_;  // watch descriptor -> folder relative to the root
};

}  // namespace engine
