#include "engine/opener/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Passing it on gives the spawned program the same
// environment as the game.
extern char** environ;
#endif

namespace engine {
namespace {

// Only `text` is lowered, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 0x7F can be; hence
        // the cast.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Printable ASCII minus what may not stand unencoded in an address (RFC 3986 leaves these
// out): a quote or bracket of either kind would let the text end early in whatever holds it.
bool IsAddressCharacter(char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    // strchr would also find the terminating zero, but the range check above has already refused a
    // zero character.
    return std::strchr("\"'<>\\^`{|}", c) == nullptr;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url, std::string& why) {
    if (url.empty()) {
        why = "the address is empty";
        return false;
    }
    if (url.size() > MAX_URL_LENGTH) {
        why = "the address is longer than " + std::to_string(MAX_URL_LENGTH) + " characters";
        return false;
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        why = "only http and https addresses are opened";
        return false;
    }
    const auto bad = std::find_if_not(url.begin(), url.end(), IsAddressCharacter);
    if (bad != url.end()) {
        why = "the address has a character that may not stand in it at position " +
              std::to_string(bad - url.begin());
        return false;
    }
    const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    // A port is still part of `host`, so a leading ':' means that no name stands before it.
    if (host.empty() || host.front() == '@' || host.front() == ':') {
        why = "the address names no host";
        return false;
    }
    return true;
}

bool UrlOpener::IsDocumentName(std::string_view name, std::string& why) {
    if (name.empty() || name.size() > MAX_URL_LENGTH) {
        why = "the document name is empty or too long";
        return false;
    }
    if (name.front() == '/') {
        why = "a document name is relative to the documents folder";
        return false;
    }
    size_t start = 0;
    // The `<=` gives a trailing slash its own empty segment: for "a/" the second round starts at
    // 2, equal to the size, and is refused.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            why = "a document name has no empty, \".\" or \"..\" part";
            return false;
        }
        for (char c : segment) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') {
                why = "a document name has only letters, digits, '.', '_', '-' and '/'";
                return false;
            }
        }
        start = end + 1;
    }
    // The size test comes first because size() - 5 would wrap around on a shorter name. The
    // comparison is case-sensitive.
    if (name.size() < 5 || name.substr(name.size() - 5) != ".html") {
        why = "a document is an .html file";
        return false;
    }
    return true;
}

namespace {

// Everything but the unreserved characters and the path's slashes, percent-encoded.
std::string FileAddress(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // Bytes are taken unsigned so that the shift below yields an index from 0 to 15 for non-ASCII
    // bytes too.
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("-._~/", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High half first, then low: a space (0x20) becomes "%20".
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

}  // namespace

bool UrlOpener::DocumentFile(const std::filesystem::path& folder, std::string_view name, std::string& fileUrl,
                             std::string& why) {
    namespace fs = std::filesystem;
    if (!IsDocumentName(name, why)) return false;
    std::error_code ec;
    // With an error code, canonical reports a missing path through `ec` instead of throwing.
    const fs::path realFolder = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(realFolder, ec)) {
        why = "the documents folder " + folder.string() + " does not exist";
        return false;
    }
    const fs::path file = fs::canonical(realFolder / fs::path(std::string(name)), ec);
    if (ec) {
        why = "there is no document " + std::string(name);
        return false;
    }
    // Inside means below: every part of the folder's real path starts the file's real path.
    const auto [folderEnd, fileAt] = std::mismatch(realFolder.begin(), realFolder.end(), file.begin(), file.end());
    // The walk compares whole path parts, not characters, so "/docs2/a.html" does not pass as
    // lying in "/docs". A file path used up together with the folder's is the folder itself.
    if (folderEnd != realFolder.end() || fileAt == file.end()) {
        why = "the document " + std::string(name) + " lies outside the documents folder";
        return false;
    }
    if (!fs::is_regular_file(file, ec)) {
        why = "the document " + std::string(name) + " is not a regular file";
        return false;
    }
    fileUrl = FileAddress(file.string());
    return true;
}

#ifndef __EMSCRIPTEN__

bool UrlOpener::Spawn(const std::string& program, const std::string& url, std::string& error) {
    ReapFinished();
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. Zero means that a process
    // was created, not that a page was shown.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "could not start " + program + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child runs. Its id (ended) or -1 (nothing left to
    // wait for) both drop the entry.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}

void UrlOpener::WaitForChildren() {
    // Blocks until each child ends; the list is then emptied so that no id is waited for twice.
    for (int pid : children_) waitpid(pid, nullptr, 0);
    children_.clear();
}

#else

bool UrlOpener::Spawn(const std::string& program, const std::string&, std::string& error) {
    error = "a web page cannot start " + program;
    return false;
}
void UrlOpener::ReapFinished() {}
void UrlOpener::WaitForChildren() {}

#endif

// The opener (xdg-open) hands the page to the browser and ends soon after; a run that ends
// first must not leave it behind as a zombie of nobody.
UrlOpener::~UrlOpener() {
    // Polls without blocking, so a child that is still running does not delay destruction.
    ReapFinished();
}

}  // namespace engine
