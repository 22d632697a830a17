#include "host/market/intraday.h"

#include "host/market/json_lookup.h"
#include "host/market/minute_trend.h"
#include "host/market/number_text.h"
#include "host/market/text.h"

namespace drovix::market {

net::HttpRequest tencentMinuteRequest(const std::string& code) {
    net::HttpRequest request;
    request.endpoint = "tencent-minute";
    request.path = "/appstock/app/minute/query?code=" + net::percentEncode(code);
    request.headers = {{"User-Agent", kDrovixUserAgent}};
    request.timeout = std::chrono::seconds(8);
    return request;
}

IntradayDay parseTencentMinutes(const nlohmann::json& answer, const std::string& code) {
    IntradayDay day;
    const nlohmann::json* node = &answer;
    for (const std::string& member : {std::string("data"), code, std::string("data")}) {
        if (!node->is_object()) return day;
        const auto next = node->find(member);
        if (next == node->end()) return day;
        node = &*next;
    }
    if (!node->is_object()) return day;
    if (const auto date = node->find("date"); date != node->end() && date->is_string()) day.date = date->get<std::string>();
    const auto list = node->find("data");
    if (list == node->end() || !list->is_array()) return day;
    for (const auto& minute : *list) {
        if (!minute.is_string()) continue;
        const auto pieces = text::splitWhitespace(minute.get_ref<const std::string&>());
        if (pieces.size() < 2) continue;
        const auto price = parseDecimal(pieces[1]);
        if (!price) continue;
        auto figure = [&](std::size_t i) {
            const auto value = i < pieces.size() ? parseDecimal(pieces[i]) : std::nullopt;
            return value && *value >= 0 ? *value : 0.0;
        };
        day.minutes.push_back({std::string(pieces[0]), *price, figure(2), figure(3)});
    }
    return day;
}

Result<IntradayDay> fetchIntraday(const net::HttpClient& client, const std::string& symbol) {
    const std::string code = text::asciiLower(text::trim(symbol));
    if (code.empty()) return IntradayDay{};
    auto body = net::fetchBody(client, tencentMinuteRequest(code), kMinuteStatusPrefix);
    if (!body) return fail(body.error());
    const auto answer = parseJson(*body);
    if (!answer) return fail("分时数据解析失败：不是 JSON");
    return parseTencentMinutes(*answer, code);
}

nlohmann::ordered_json intradayJson(const IntradayDay& day) {
    nlohmann::ordered_json minutes = nlohmann::ordered_json::array();
    for (const auto& minute : day.minutes)
        minutes.push_back({{"time", minute.time}, {"price", minute.price}, {"volume", minute.volume},
                           {"amount", minute.amount}});
    return {{"date", day.date}, {"minutes", std::move(minutes)}};
}

}  // namespace drovix::market
