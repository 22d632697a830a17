// A minimal HTTP/1.1 server on 127.0.0.1 that keeps each request exactly as
// it came off the wire (header order included) and answers every request
// with one canned reply, optionally after a delay.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace drovix::testing {

class RawHttpServer {
public:
    explicit RawHttpServer(std::string cannedReply, std::chrono::milliseconds delay = {});
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Request heads (request line and header lines) in arrival order.
    std::vector<std::string> requestHeads() const;

    // Builds "HTTP/1.1 <status line>" with the body and Content-Length.
    static std::string reply(const std::string& statusLine, const std::string& body);

private:
    void serve();

    std::string reply_;
    std::chrono::milliseconds delay_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
};

}  // namespace drovix::testing
