#include "host/news/news_request.h"

#include "host/bounded_json.h"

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
