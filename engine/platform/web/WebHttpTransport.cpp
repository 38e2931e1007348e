// The browser's transport for the reporting clients: Emscripten's fetch. The browser answers
// between frames, on the main thread; the answers are held until the next Poll() so that the
// queue sees them at the same point of the frame as natively. The page's own rules apply on
// top (certificates, mixed content, CORS: the analytics service answers the preflight).
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {
namespace {

class WebHttpTransport final : public HttpTransport {
public:
    ~WebHttpTransport() override {
        // Requests still under way are left to the browser; their answers find no transport.
        for (Pending* p : pending_) p->owner = nullptr;
    }

    void Send(const HttpRequest& request, Done done) override {
        auto* p = new Pending();
        p->owner = this;
        p->done = std::move(done);
        p->body = request.body;
        for (const auto& [name, value] : request.headers) {
            p->headerText.push_back(name);
            p->headerText.push_back(value);
        }
        for (const std::string& text : p->headerText) p->headers.push_back(text.c_str());
        p->headers.push_back(nullptr);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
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
        std::vector<Answer> answers;
        answers.swap(answers_);
        for (Answer& a : answers) a.done(a.response);
    }

    int InFlight() const override { return static_cast<int>(pending_.size() + answers_.size()); }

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

    static void Finished(emscripten_fetch_t* fetch) {
        auto* p = static_cast<Pending*>(fetch->userData);
        HttpResponse response;
        response.status = fetch->status;
        if (response.status == 0) response.error = "the browser could not reach the service";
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

    std::vector<Pending*> pending_;
    std::vector<Answer> answers_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::CreateForPlatform() { return std::make_unique<WebHttpTransport>(); }

}  // namespace engine
