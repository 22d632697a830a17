// What every fuzz target shares: the input as text, and an HTTP client that
// answers every request with that text, so the parsers behind a fetch are
// fuzzed through the same calls the commands make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/market/http.h"

namespace drovix::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

class CannedHttpClient final : public net::HttpClient {
public:
    explicit CannedHttpClient(std::string_view body) : body_(body) {}
    Result<net::HttpResponse> send(const net::HttpRequest&) const override {
        return net::HttpResponse{200, std::string(body_)};
    }
    // A record is kept, so the sources' verdicts on the answer run as well.
    net::SourceHealthBook* healthBook() const override { return &health_; }

private:
    std::string_view body_;
    mutable net::SourceHealthBook health_{[] { return std::int64_t{0}; }};
};

}  // namespace drovix::fuzz
