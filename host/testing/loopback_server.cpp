#include "host/testing/loopback_server.h"

#include <stdexcept>

namespace drovix::testing {

namespace {
// httplib keeps headers in a multimap sorted by name, so the order here is not
// the order on the wire; tests of header order use RawHttpServer.
std::vector<std::pair<std::string, std::string>> headersOf(const httplib::Request& req) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : req.headers) out.emplace_back(name, value);
    return out;
}
}  // namespace

LoopbackServer::LoopbackServer() {
    // Recorded before routing, so a request is on the list by the time its
    // answer reaches the client.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::string target = req.target.empty() ? req.path : req.target;
        std::lock_guard lock(mutex_);
        requests_.push_back({req.method, target, headersOf(req), req.body});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server could not bind 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

}  // namespace drovix::testing
