// The browser's transport for the reporting clients: Emscripten's fetch. The browser answers
// between frames, on the main thread; the answers are held until the next Poll() so that the
// queue sees them at the same point of the frame as natively. The page's own rules apply on
// top (certificates, mixed content, CORS: the analytics service answers the preflight).
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/reporting/HttpTransport.h"

extern "C" {
void yandrel_fetch_keepalive(int id, const char* url, const char* contentType, const char* body, int bodyLength);
}

namespace engine {
namespace {

class WebHttpTransport;
WebHttpTransport* gKeepaliveOwner = nullptr;  // the one transport (the queue's), for keepalive answers

class WebHttpTransport final : public HttpTransport {
public:
    WebHttpTransport() { gKeepaliveOwner = this; }

    ~WebHttpTransport() override {
        // Requests still under way are left to the browser; their answers find no transport.
        for (Pending* p : pending_) p->owner = nullptr;
        // A newer transport may have taken the place already; it keeps it.
        if (gKeepaliveOwner == this) gKeepaliveOwner = nullptr;
    }

    // Starts the request and returns; `done` runs from a later Poll, not from here.
    void Send(const HttpRequest& request, Done done) override {
        if (request.keepalive) {
            // Emscripten's fetch goes through XMLHttpRequest, which has no keepalive.
            const int id = nextKeepalive_++;
            std::string contentType;
            for (const auto& [name, value] : request.headers) {
                if (name == "Content-Type") contentType = value;
            }
            // Stored before the call, so that KeepaliveDone finds the id however soon the answer
            // comes.
            keepalive_.push_back({id, std::move(done)});
            yandrel_fetch_keepalive(id, request.url.c_str(), contentType.c_str(), request.body.data(),
                                    static_cast<int>(request.body.size()));
            return;
        }
        // Belongs to the running request, not to the transport: Finished deletes it, even when the
        // transport is gone by then. It holds copies of the body and headers because the fetch
        // reads them through plain pointers that must stay valid after Send returns.
        auto* p = new Pending();
        p->owner = this;
        p->done = std::move(done);
        p->body = request.body;
        for (const auto& [name, value] : request.headers) {
            p->headerText.push_back(name);
            p->headerText.push_back(value);
        }
        // Pointers are taken only once `headerText` is complete, since its growth would move the
        // strings. Two headers give four strings and, with the closing null, five pointers.
        for (const std::string& text : p->headerText) p->headers.push_back(text.c_str());
        p->headers.push_back(nullptr);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        // The init call zeroed the field, so the last byte, which strncpy leaves alone, ends the
        // text.
        std::strncpy(attr.requestMethod, request.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.requestHeaders = p->headers.data();
        attr.requestData = p->body.data();
        attr.requestDataSize = p->body.size();
        attr.timeoutMSecs = 30000;
        attr.userData = p;
        attr.onsuccess = &Finished;
        attr.onerror = &Finished;
        pending_.push_back(p);
        emscripten_fetch(&attr, request.url.c_str());
    }

    void Poll() override {
        // Swapped out before the calls: a `done` may send again, and an answer arriving meanwhile
        // goes to `answers_` for the next Poll instead of into the list being walked.
        std::vector<Answer> answers;
        answers.swap(answers_);
        for (Answer& a : answers) a.done(a.response);
    }

    // A request moves from `pending_` or `keepalive_` to `answers_`, so it counts once, and it
    // still counts while its answer waits for Poll.
    int InFlight() const override { return static_cast<int>(pending_.size() + answers_.size() + keepalive_.size()); }

    // An id that is not in the list is ignored, so a repeated answer does nothing.
    void KeepaliveDone(int id, int status) {
        for (size_t i = 0; i < keepalive_.size(); ++i) {
            if (keepalive_[i].id != id) continue;
            HttpResponse response;
            response.status = status;
            if (status == 0) response.error = "the browser could not reach the service";
            answers_.push_back({std::move(keepalive_[i].done), std::move(response)});
            keepalive_.erase(keepalive_.begin() + static_cast<long>(i));
            return;
        }
    }

private:
    struct Pending {
        WebHttpTransport* owner = nullptr;
        Done done;
        std::string body;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;
    };
    struct Answer {
        Done done;
        HttpResponse response;
    };

    // Serves success and failure alike: an HTTP error such as 404 is passed on as its status, and
    // only status 0 gets an error text.
    static void Finished(emscripten_fetch_t* fetch) {
        auto* p = static_cast<Pending*>(fetch->userData);
        HttpResponse response;
        response.status = fetch->status;
        if (response.status == 0) response.error = "the browser could not reach the service";
        // Closing frees the fetch, so the status has to be read before this.
        emscripten_fetch_close(fetch);
        if (WebHttpTransport* owner = p->owner) {
            auto& list = owner->pending_;
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i] == p) {
                    list.erase(list.begin() + static_cast<long>(i));
                    break;
                }
            }
            owner->answers_.push_back({std::move(p->done), std::move(response)});
        }
        delete p;
    }

    struct Keepalive {
        int id = 0;
        Done done;
    };

    std::vector<Pending*> pending_;
    std::vector<Answer> answers_;
    std::vector<Keepalive> keepalive_;
    int nextKeepalive_ = 1;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::CreateForPlatform() { return std::make_unique<WebHttpTransport>(); }

}  // namespace engine

// An answer that comes after the transport is gone ends here.
extern "C" EMSCRIPTEN_KEEPALIVE void yandrel_web_keepalive_done(int id, int status) {
    if (engine::gKeepaliveOwner) engine::gKeepaliveOwner->KeepaliveDone(id, status);
}
