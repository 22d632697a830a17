// The one request routine of the news sources and the wording of their
// transport and parse failures.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/commands/result.h"

namespace drovix::news {

// Milliseconds since 1970-01-01 UTC; the time some requests carry.
using EpochMillisClock = std::function<std::int64_t()>;
std::int64_t systemEpochMillis();

// A fresh random UUID (version 4, lower-case, with hyphens) for the request
// trace some services want with every call.
std::string requestTraceId();

struct NewsRequest {
    std::string label;       // the source as named in failure texts ("金十数据")
    std::string endpoint;    // endpoint table name
    std::string path;        // path and query, already encoded
    std::vector<net::HttpHeader> headers;  // sent in this order
    std::chrono::milliseconds timeout{12000};
    std::string statusPrefix;  // "资讯服务返回 HTTP "
};

// The body of a 2xx answer; a transport failure or any other status is the
// source's one error text.
Result<std::string> fetchNewsBody(const net::HttpClient& client, const NewsRequest& request);

// Parses JSON text; a failure names the source and the parser's reason.
Result<nlohmann::json> parseNewsJson(std::string_view label, std::string_view text);

}  // namespace drovix::news
