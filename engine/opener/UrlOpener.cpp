#include "engine/opener/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Printable ASCII minus what may not stand unencoded in an address (RFC 3986 leaves these
// out): a quote or bracket of either kind would let the text end early in whatever holds it.
bool IsAddressCharacter(char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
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
    if (host.empty() || host.front() == '@' || host.front() == ':') {
        why = "the address names no host";
        return false;
    }
    return true;
}

#ifndef __EMSCRIPTEN__

bool UrlOpener::Spawn(const std::string& program, const std::string& url, std::string& error) {
    ReapFinished();
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "could not start " + program + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::ReapFinished() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}

void UrlOpener::WaitForChildren() {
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
    ReapFinished();
}

}  // namespace engine
