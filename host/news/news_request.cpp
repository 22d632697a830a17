#include "host/news/news_request.h"

#include "host/commands/bounded_json.h"

#include <random>

namespace drovix::news {
namespace {

// The parser quotes what it last read, which may be long or cut inside a
// UTF-8 sequence; the text goes to the interface layer, so it stays short
// and valid.
std::string readableReason(std::string_view reason) {
    constexpr std::size_t kMaxReason = 240;
    return net::utf8Lossy(reason.substr(0, kMaxReason));
}

}  // namespace

std::int64_t systemEpochMillis() { return net::SourceHealthBook::systemMillis(); }

std::string requestTraceId() {
    // Seeded once per thread from the system's entropy; the id only has to
    // differ from call to call, it guards nothing.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
        int value = nibble(engine);
        if (i == 12) value = 4;                        // version 4
        if (i == 16) value = 8 | (value & 3);          // variant 10xx
        id.push_back(kHex[value]);
    }
    return id;
}

Result<std::string> fetchNewsBody(const net::HttpClient& client, const NewsRequest& request) {
    auto response = client.send(net::HttpRequest{request.endpoint, request.path, request.headers, request.timeout});
    if (!response) return fail(request.label + "资讯请求失败：" + response.error());
    if (!response->ok()) return fail(net::statusErrorText(request.statusPrefix, response->status));
    return std::move(response).value().body;
}

Result<nlohmann::json> parseNewsJson(std::string_view label, std::string_view text) {
    try {
        return parseBoundedJson(text);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string(label) + "资讯解析失败：" + readableReason(e.what()));
    }
}

}  // namespace drovix::news
