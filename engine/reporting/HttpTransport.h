// Services: outgoing web requests for the game's reporting clients, never blocking a frame.
// A request is started and its answer delivered later, on the main thread, from Poll(),
// which the frame loop calls once per frame (natively libcurl's multi interface; in the
// browser Emscripten's fetch, whose answers arrive between frames). There are no threads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // In the browser: the request outlives the page (fetch keepalive), for a batch sent while
    // the page hides. Its body must stay under the browser's 64 KiB keepalive limit.
    bool keepalive = false;
};

struct HttpResponse {
    // The HTTP status, or 0 when no answer came (no connection, a timeout, a refused
    // certificate); `error` then says why, without the address.
    int status = 0;
    std::string error;
};

class HttpTransport {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpTransport() = default;

    // Starts the request; `done` runs once, from a later Poll() (or, in the browser, between
    // frames), never from inside Send.
    virtual void Send(const HttpRequest& request, Done done) = 0;
    // Moves the requests under way on and delivers the answers that have come.
    virtual void Poll() = 0;
    // Requests started and not yet answered.
    virtual int InFlight() const = 0;

    // The transport of this build: libcurl natively, fetch in the browser.
    static std::unique_ptr<HttpTransport> CreateForPlatform();

    // Where the reporting clients may send: https to any host, with the certificate checked;
    // plain http only to this machine (127.0.0.1 and the rest of 127/8, ::1, localhost), for
    // tests. False with the reason for anything else.
    static bool IsAllowedAddress(const std::string& url, std::string& why);
};

}  // namespace engine
