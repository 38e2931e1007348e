/*
 * Collects the names of files written below a root folder. On Linux, Start opens one non-blocking
 * inotify descriptor and AddTree puts a watch on each folder, recording which relative path a
 * watch descriptor stands for. TakeChanges drains the queue, turns descriptor and name back into a
 * path, and calls AddTree again for folders that appear later. Other builds get stubs that report
 * no support.
 */
#include "engine/platform/FolderWatch.h"

#include <algorithm>
#include <filesystem>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace engine {

namespace fs = std::filesystem;

#if defined(__linux__)

bool FolderWatch::IsAvailable() { return true; }

FolderWatch::~FolderWatch() {
    // Closing the descriptor also drops every watch added to it.
    if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::Start(const std::string& root, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "cannot watch " + root + ": not a folder";
        return false;
    }
    // Without IN_NONBLOCK the read loop in TakeChanges would wait once the queue is empty.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot watch " + root + ": " + std::strerror(errno);
        return false;
    }
    root_ = root;
    AddTree("");
    return true;
}

void FolderWatch::AddTree(const std::string& relativeFolder) {
    const fs::path folder = relativeFolder.empty() ? fs::path(root_) : fs::path(root_) / relativeFolder;
    // Editors save by writing a new file and moving it over the old one, so a move into a
    // folder counts as much as a finished write.
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
    // A folder that cannot be watched, perhaps already gone, is left out along with its
    // subfolders.
    if (wd < 0) return;
    // inotify returns the same descriptor for a folder it already watches, so one renamed inside
    // the tree gets its new path here.
    folders_[wd] = relativeFolder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Links to folders are not followed, so a link to a parent cannot cause endless recursion.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            const std::string name = it->path().filename().string();
            AddTree(relativeFolder.empty() ? name : relativeFolder + "/" + name);
        }
    }
}

std::vector<std::string> FolderWatch::TakeChanges() {
    std::vector<std::string> changed;
    if (fd_ < 0) return changed;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) break;  // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length, as len counts the name and its padding. Advancing before the
            // checks lets each continue move on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end() || event->len == 0) continue;
            const std::string name = event->name;
            // Folder "maps" and name "a.txt" give "maps/a.txt"; directly in the root it is just
            // "a.txt".
            const std::string path = folder->second.empty() ? name : folder->second + "/" + name;
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) AddTree(path);
                continue;
            }
            // A new file is reported once its writing is finished (IN_CLOSE_WRITE), not when made.
            if (!(event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))) continue;
            if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
        }
    }
    return changed;
}

#else

bool FolderWatch::IsAvailable() { return false; }
FolderWatch::~FolderWatch() = default;
bool FolderWatch::Start(const std::string& root, std::string& error) {
    error = "cannot watch " + root + ": this build has no way to watch folders";
    return false;
}
void FolderWatch::AddTree(const std::string&) {}
std::vector<std::string> FolderWatch::TakeChanges() { return {}; }

#endif

}  // namespace engine
