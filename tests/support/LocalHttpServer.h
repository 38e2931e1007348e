// A small HTTP/1.1 server on 127.0.0.1 for the reporting clients' tests: the outside world
// these clients talk to. It runs on a thread of its own (the game's side stays on the main
// thread), records every request it gets with the answer it gave, and answers as the test
// sets: 200, a given status, or not at all (Stop() closes the port; Start() opens the same
// port again, so the client sees a server that is down and comes back).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    int answered = 0;  // the status the server gave
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();

    // Opens the port (the same one after a Stop) and starts answering.
    void Start();
    // Closes the port: connections are refused until Start.
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The status of every following answer (200 at first).
    void AnswerWith(int status) { status_ = status; }
    // The status of the following answers to paths that begin with `prefix` (one service),
    // over AnswerWith's.
    void AnswerPathWith(const std::string& prefix, int status);
    // Every following answer comes this long after the request was read (0 at first): a slow
    // service. The request is recorded at once.
    void DelayAnswers(int milliseconds) { delayMs_ = milliseconds; }

    std::vector<ReceivedRequest> Requests() const;
    void Clear();

private:
    void Serve(int listener);
    void Handle(int connection);

    int port_ = 0;
    std::atomic<int> status_{200};
    std::atomic<int> delayMs_{0};
    std::vector<std::pair<std::string, int>> pathStatus_;  // under mutex_
    std::atomic<bool> running_{false};
    int listener_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace test
