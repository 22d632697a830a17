// A real HTTP server on 127.0.0.1 (random free port) for tests of code that
// talks to outside services. Routes are cpp-httplib handlers; every request
// seen is recorded so tests can check paths and header order.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace drovix::testing {

struct RecordedRequest {
    std::string method;
    std::string path;    // path plus query as sent, still encoded
    std::vector<std::pair<std::string, std::string>> headers;  // sorted by name
    std::string body;
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Register routes before or after start(); cpp-httplib matches by regex.
    httplib::Server& http() { return server_; }

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<RecordedRequest> requests() const;
    void clearRequests();

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

}  // namespace drovix::testing
