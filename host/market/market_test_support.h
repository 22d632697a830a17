// Test-only: one loopback server standing in for every outside market-data
// service, answering by path prefix, and a real client pointed at it.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "host/market/endpoints.h"
#include "host/market/http.h"
#include "host/testing/loopback_server.h"
#include "host/testing/test_paths.h"

namespace drovix::market::testing {

inline std::string readTestdata(const std::string& name) {
    std::ifstream in(drovix::test_paths::sourceDir() + "/" MARKET_TESTDATA "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct CannedAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
};

class FakeServices {
public:
    FakeServices() {
        // Recorded here rather than through the server's logger, which runs
        // only after the answer went out and so can lag behind the client.
        server_.http().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string target = req.target.empty() ? req.path : req.target;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back({req.method, target, {req.headers.begin(), req.headers.end()}, req.body});
            }
            const auto answer = answerFor(target);
            res.status = answer.status;
            res.set_content(answer.body, answer.contentType);
        });
    }

    // Answers every request whose path and query start with `prefix`; the
    // longest matching prefix wins, anything unmatched is a 404.
    void answer(const std::string& prefix, CannedAnswer canned) {
        std::lock_guard lock(mutex_);
        answers_[prefix] = std::move(canned);
    }
    void answer(const std::string& prefix, int status, std::string body) {
        answer(prefix, CannedAnswer{status, std::move(body)});
    }

    // A client with every endpoint on this server, except those overridden.
    std::shared_ptr<const net::HttpClient> client(const std::map<std::string, std::string>& elsewhere = {}) const {
        auto table = net::EndpointTable::defaults();
        for (const auto& name : net::EndpointTable::knownNames()) {
            const auto moved = elsewhere.find(name);
            EXPECT_TRUE(table.set(name, moved != elsewhere.end() ? moved->second : server_.baseUrl()).ok());
        }
        return std::make_shared<net::CurlHttpClient>(std::move(table));
    }

    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& request : requests()) out.push_back(request.path);
        return out;
    }
    std::vector<drovix::testing::RecordedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string baseUrl() const { return server_.baseUrl(); }

private:
    CannedAnswer answerFor(const std::string& target) {
        std::lock_guard lock(mutex_);
        const CannedAnswer* best = nullptr;
        std::size_t bestLength = 0;
        for (const auto& [prefix, canned] : answers_) {
            if (target.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= bestLength) {
                best = &canned;
                bestLength = prefix.size();
            }
        }
        return best ? *best : CannedAnswer{404, "not here"};
    }

    drovix::testing::LoopbackServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, CannedAnswer> answers_;
    std::vector<drovix::testing::RecordedRequest> requests_;
};

// Header names and values of one raw request head, in wire order.
inline std::vector<std::pair<std::string, std::string>> wireHeaders(const std::string& head) {
    std::vector<std::pair<std::string, std::string>> headers;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);  // request line
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        headers.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
    }
    return headers;
}

inline std::string requestLine(const std::string& head) { return head.substr(0, head.find("\r\n")); }

}  // namespace drovix::market::testing
