#include "engine/reporting/HttpTransport.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The host of an http or https address: between "//" and the first "/", "?", "#" or the
// port, brackets of an IPv6 address removed; empty when there is none or it carries user
// information (which we never use and a host check must not be fooled by).
std::string HostOf(const std::string& rest) {
    const size_t end = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) return "";
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return "";
        return Lowercase(authority.substr(1, close - 1));
    }
    return Lowercase(authority.substr(0, authority.find(':')));
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.x.y.z with four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t start = 0;
    while (start <= host.size()) {
        size_t dot = host.find('.', start);
        if (dot == std::string::npos) dot = host.size();
        const std::string part = host.substr(start, dot - start);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) || std::stoi(part) > 255)
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

}  // namespace

bool HttpTransport::IsAllowedAddress(const std::string& url, std::string& why) {
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f || c == '\\') {
            why = "the address has a space, a control character or a backslash";
            return false;
        }
    }
    const std::string lower = Lowercase(url);
    if (lower.rfind("https://", 0) == 0) {
        if (HostOf(url.substr(8)).empty()) {
            why = "the address has no host";
            return false;
        }
        return true;
    }
    if (lower.rfind("http://", 0) == 0) {
        const std::string host = HostOf(url.substr(7));
        if (IsLoopbackHost(host)) return true;
        why = host.empty() ? "the address has no host" : "plain http is only for this machine; use https";
        return false;
    }
    why = "the address is neither https nor http";
    return false;
}

}  // namespace engine
