// The native transport: libcurl's multi interface, moved on by Poll() from the frame loop, so
// that no request ever waits inside a frame and no thread is needed. Certificates are
// checked (libcurl's defaults, set here so that nobody switches them off by accident), only
// http and https are spoken, redirects are not followed, and every request gives up after a
// while so that a silent server cannot hold the queue for ever. The library is opened when
// the first request leaves (CurlLibrary), so a run that reports nothing never loads it.
#ifndef __EMSCRIPTEN__

#include <map>
#include <memory>

#include "engine/reporting/CurlLibrary.h"
#include "engine/reporting/HttpTransport.h"

namespace engine {
namespace {

constexpr long CONNECT_TIMEOUT_SECONDS = 10;
constexpr long REQUEST_TIMEOUT_SECONDS = 30;

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

class CurlHttpTransport final : public HttpTransport {
public:
    CurlHttpTransport() = default;

    ~CurlHttpTransport() override {
        for (auto& [easy, transfer] : transfers_) {
            curl_->multi_remove_handle(multi_, easy);
            curl_->easy_cleanup(easy);
            curl_->slist_free_all(transfer->headers);
        }
        transfers_.clear();
        if (multi_) curl_->multi_cleanup(multi_);
    }

    void Send(const HttpRequest& request, Done done) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->body = request.body;
        transfer->done = std::move(done);
        std::string why;
        if (!Start(why)) {
            Fail(std::move(transfer), why);
            return;
        }
        CURL* easy = curl_->easy_init();
        if (!easy) {
            Fail(std::move(transfer), "the network library could not start a request");
            return;
        }
        for (const auto& [name, value] : request.headers)
            transfer->headers = curl_->slist_append(transfer->headers, (name + ": " + value).c_str());
        // No "Expect: 100-continue" round trip for larger bodies.
        transfer->headers = curl_->slist_append(transfer->headers, "Expect:");
        curl_->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.method == "POST") {
            curl_->easy_setopt(easy, CURLOPT_POST, 1L);
            curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
            curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(transfer->body.size()));
        }
        curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_SECONDS);
        curl_->easy_setopt(easy, CURLOPT_TIMEOUT, REQUEST_TIMEOUT_SECONDS);
        curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody);
        curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        if (curl_->multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_->slist_free_all(transfer->headers);
            transfer->headers = nullptr;
            curl_->easy_cleanup(easy);
            Fail(std::move(transfer), "the network library could not start a request");
            return;
        }
        transfers_.emplace(easy, std::move(transfer));
    }

    void Poll() override {
        if (multi_ && !transfers_.empty()) {
            int running = 0;
            curl_->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                const CURLcode result = message->data.result;
                auto found = transfers_.find(easy);
                if (found == transfers_.end()) continue;
                std::unique_ptr<Transfer> transfer = std::move(found->second);
                transfers_.erase(found);
                HttpResponse response;
                if (result == CURLE_OK) {
                    long status = 0;
                    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                    response.status = static_cast<int>(status);
                } else {
                    // The error buffer names the host and port at most, never the path.
                    response.error = transfer->error[0] ? transfer->error : curl_->easy_strerror(result);
                }
                curl_->multi_remove_handle(multi_, easy);
                curl_->easy_cleanup(easy);
                curl_->slist_free_all(transfer->headers);
                transfer->headers = nullptr;
                finished_.push_back({std::move(transfer->done), std::move(response)});
            }
        }
        // Answers go out after the library's bookkeeping, so a callback may start a request.
        std::vector<Finished> answers;
        answers.swap(finished_);
        for (Finished& f : answers) f.done(f.response);
    }

    int InFlight() const override { return static_cast<int>(transfers_.size() + finished_.size()); }

private:
    struct Transfer {
        std::string body;
        Done done;
        curl_slist* headers = nullptr;
        char error[CURL_ERROR_SIZE] = {};
    };
    struct Finished {
        Done done;
        HttpResponse response;
    };

    // Loads the library at the first request; false with `why` when it cannot be had.
    bool Start(std::string& why) {
        if (multi_) return true;
        if (!curl_) curl_ = CurlLibrary::Get(why);
        if (!curl_) return false;
        multi_ = curl_->multi_init();
        if (!multi_) why = "the network library could not start a request";
        return multi_ != nullptr;
    }

    void Fail(std::unique_ptr<Transfer> transfer, const std::string& why) {
        HttpResponse response;
        response.error = why;
        finished_.push_back({std::move(transfer->done), std::move(response)});
    }

    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<Finished> finished_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::CreateForPlatform() { return std::make_unique<CurlHttpTransport>(); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
