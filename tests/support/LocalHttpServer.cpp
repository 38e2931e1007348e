/*
 * Runs a one-connection-at-a-time HTTP server on a background thread. Start opens the listening
 * socket and launches Serve, which accepts connections and passes them to Handle; Handle reads one
 * request, picks its status, records it and then answers. The test thread steers this through
 * atomics and through the request list and path rules, which share a mutex. Stop ends the loop and
 * joins the thread before it closes the socket.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <stdexcept>

namespace test {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string HeaderValue(const std::string& head, const std::string& name) {
    const std::string lower = Lower(head);
    // `name` must be given in lower case, as it is compared with a lowered copy; the value is cut
    // from the original head, where the offsets are the same. The 3 covers the line break before
    // the name and the colon after it.
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    size_t start = at + 3 + name.size();
    while (start < head.size() && head[start] == ' ') ++start;
    const size_t end = head.find("\r\n", start);
    return head.substr(start, end - start);
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() { Start(); }

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start() {
    if (running_) return;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("LocalHttpServer: no socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 on the first start lets the system choose a free port. The number read back below
    // stays in port_, so a later Start binds the same one. SO_REUSEADDR keeps old connections in
    // their closing wait from blocking that.
    address.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listener_ = fd;
    // Set before the thread starts, or Serve could see false and return at once.
    running_ = true;
    thread_ = std::thread([this, fd] { Serve(fd); });
}

void LocalHttpServer::Stop() {
    if (!running_) return;
    running_ = false;
    // Joining first keeps the thread from polling a closed descriptor. A request in progress is
    // finished before this returns, including its delay.
    thread_.join();
    ::close(listener_);
    listener_ = -1;
}

std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpServer::AnswerPathWith(const std::string& prefix, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    pathStatus_.emplace_back(prefix, status);
}

void LocalHttpServer::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The path rules and the set status stay in force.
    requests_.clear();
}

void LocalHttpServer::Serve(int listener) {
    while (running_) {
        pollfd p{listener, POLLIN, 0};
        // The 20 ms limit lets the loop notice running_ turning false when no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        Handle(connection);
        ::close(connection);
    }
}

void LocalHttpServer::Handle(int connection) {
    std::string data;
    char buffer[8192];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    for (;;) {
        pollfd p{connection, POLLIN, 0};
        // A client silent for two seconds is dropped with neither a record nor an answer.
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        data.append(buffer, static_cast<size_t>(n));
        if (headEnd == std::string::npos) {
            // The search covers all data so far, so a blank line split between two reads is still
            // found.
            headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            const std::string length = HeaderValue(data.substr(0, headEnd + 2), "content-length");
            // Total bytes to read: with headEnd at 100 and a content length of 20, that is 124.
            wanted = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
        }
        if (data.size() >= wanted) break;
    }
    ReceivedRequest request;
    const std::string head = data.substr(0, headEnd + 2);
    // For "POST /track HTTP/1.1" the spaces are at 4 and 11, so the path is the 6 characters from
    // 5.
    const size_t space1 = head.find(' ');
    const size_t space2 = head.find(' ', space1 + 1);
    request.method = head.substr(0, space1);
    request.path = head.substr(space1 + 1, space2 - space1 - 1);
    request.contentType = HeaderValue(head, "content-type");
    request.body = data.substr(headEnd + 4, wanted - headEnd - 4);
    request.answered = status_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // There is no break, so the last matching rule added wins.
        for (const auto& [prefix, status] : pathStatus_) {
            if (request.path.rfind(prefix, 0) == 0) request.answered = status;
        }
        requests_.push_back(request);
    }
    // The lock is released by now, so a test can read the recorded request during the delay. The
    // status is already fixed.
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
    // MSG_NOSIGNAL below stops a client that has hung up from killing the process with SIGPIPE.
    const std::string answer = "HTTP/1.1 " + std::to_string(request.answered) + " " + Reason(request.answered) +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

}  // namespace test
