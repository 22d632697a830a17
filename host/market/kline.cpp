#include "host/market/kline.h"

#include <algorithm>
#include <cmath>

#include "host/market/fund_estimates.h"
#include "host/market/json_lookup.h"
#include "host/market/number_text.h"
#include "host/market/text.h"

namespace drovix::market {
namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isDayKey(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isAsciiDigit(text[i])) return false;
    return true;
}

std::string_view periodName(KlinePeriod period) {
    switch (period) {
        case KlinePeriod::Week: return "week";
        case KlinePeriod::Month: return "month";
        case KlinePeriod::Day: break;
    }
    return "day";
}

// The service writes figures as decimal text ("1700.000"); numbers are read too.
std::optional<double> figure(const nlohmann::json& cell) {
    if (cell.is_number()) {
        const double value = cell.get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    if (cell.is_string()) return parseDecimal(text::trim(cell.get_ref<const std::string&>()));
    return std::nullopt;
}

std::optional<KlineBar> barOf(const nlohmann::json& row) {
    if (!row.is_array() || row.size() < 5 || !row[0].is_string()) return std::nullopt;
    KlineBar bar;
    bar.date = std::string(text::trim(row[0].get_ref<const std::string&>()));
    if (!isDayKey(bar.date)) return std::nullopt;
    const auto open = figure(row[1]), close = figure(row[2]), high = figure(row[3]), low = figure(row[4]);
    if (!open || !close || !high || !low) return std::nullopt;
    bar.open = *open;
    bar.close = *close;
    bar.high = *high;
    bar.low = *low;
    if (bar.low <= 0 || bar.low > std::min(bar.open, bar.close) || bar.high < std::max(bar.open, bar.close))
        return std::nullopt;
    if (row.size() > 5) {
        const auto volume = figure(row[5]);
        if (volume && *volume >= 0) bar.volume = *volume;
    }
    return bar;
}

// Oldest first, one bar per date (the later row of a repeated date wins), the newest `count`.
std::vector<KlineBar> ordered(std::vector<KlineBar> bars, std::size_t count) {
    std::stable_sort(bars.begin(), bars.end(), [](const KlineBar& a, const KlineBar& b) { return a.date < b.date; });
    std::vector<KlineBar> out;
    for (auto& bar : bars) {
        if (!out.empty() && out.back().date == bar.date) out.back() = std::move(bar);
        else out.push_back(std::move(bar));
    }
    if (out.size() > count) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(count));
    return out;
}

Result<std::vector<KlineBar>> tencentBars(const net::HttpClient& client, const KlineSource& source,
                                          const KlineRequest& request) {
    net::HttpRequest http;
    http.endpoint = "tencent-kline";
    const std::string param = source.code + "," + std::string(periodName(request.period)) + ",," +
                              request.end.value_or("") + "," + std::to_string(request.count) +
                              (source.adjusted ? ",qfq" : "");
    // Every piece is checked to letters, digits, "." and "-": the commas stay as the service reads them.
    http.path = source.path + "?param=" + param;
    http.headers = {{"User-Agent", "Mozilla/5.0"}, {"Referer", "https://gu.qq.com/"}};
    http.timeout = std::chrono::seconds(8);
    http.maxBodyBytes = 4 * 1024 * 1024;
    auto body = net::fetchBody(client, http, kKlineStatusPrefix);
    if (!body) return fail(body.error());
    const auto answer = parseJson(*body);
    if (!answer) return fail("K线数据解析失败：不是 JSON");
    auto bars = parseTencentKline(*answer, source.code, request.period);
    if (!bars) {
        const auto* message = valueAt(*answer, "/msg");
        const std::string said = message && message->is_string() ? message->get<std::string>() : std::string();
        return fail("K线服务没有返回 " + source.code + " 的数据" + (said.empty() ? "" : "：" + net::utf8Lossy(said)));
    }
    return ordered(std::move(*bars), request.count);
}

// The published values, newest page first. The pages end with an empty or
// failing one, or one that is not older than the last (a service that
// answers its last page again for any later index).
Result<std::vector<KlineBar>> fundBars(const net::HttpClient& client, const std::string& code,
                                       const KlineRequest& request) {
    const std::size_t wanted = std::min(request.count, kFundHistoryMaxValues);
    std::vector<KlineBar> bars;
    std::string oldest;
    for (std::size_t page = 1; bars.size() < wanted && page <= kFundHistoryMaxValues / kFundNetValuePageSize; ++page) {
        auto body = net::fetchBody(client, fundNetValuePageRequest(code, page, request.end), kFundNetValueStatusPrefix);
        if (!body) {
            if (page == 1) return fail(body.error());
            break;  // what came before still draws
        }
        const auto values = parseFundNetValueHistory(*body);
        if (!values) {
            if (page == 1) return fail("基金净值历史解析失败");
            break;
        }
        if (values->empty() || (!oldest.empty() && values->front().date >= oldest)) break;
        for (const auto& value : *values) {
            bars.push_back({value.date, value.value, value.value, value.value, value.value, 0});
            if (oldest.empty() || value.date < oldest) oldest = value.date;
        }
    }
    return ordered(std::move(bars), wanted);
}

}  // namespace

std::optional<KlinePeriod> klinePeriodOf(std::string_view name) {
    if (name == "day") return KlinePeriod::Day;
    if (name == "week") return KlinePeriod::Week;
    if (name == "month") return KlinePeriod::Month;
    return std::nullopt;
}

std::optional<KlineSource> klineSourceOf(std::string_view symbol) {
    const std::string trimmed(text::trim(symbol));
    if (trimmed.size() < 3) return std::nullopt;
    const std::string prefix = text::asciiLower(trimmed.substr(0, 2));
    const std::string rest = trimmed.substr(2);
    const bool plain = std::all_of(rest.begin(), rest.end(), [](char c) {
        return isAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
    });
    if (!plain) return std::nullopt;
    if (prefix == "sh" || prefix == "sz" || prefix == "bj")
        return KlineSource{prefix + text::asciiLower(rest), "/appstock/app/fqkline/get"};
    if (prefix == "hk") return KlineSource{prefix + text::asciiLower(rest), "/appstock/app/hkfqkline/get"};
    // US tickers keep their case: the service knows usAAPL, not usaapl.
    if (prefix == "us") return KlineSource{prefix + text::asciiUpper(rest), "/appstock/app/usfqkline/get"};
    return std::nullopt;
}

std::optional<std::vector<KlineBar>> parseTencentKline(const nlohmann::json& answer, const std::string& code,
                                                       KlinePeriod period) {
    const auto* data = valueAt(answer, "/data");
    if (!data || !data->is_object()) return std::nullopt;
    // US indices come back under a renamed member ("us.IXIC" for usIXIC),
    // a listed ticker may come with its exchange ("usAAPL.OQ"): a lone member
    // that is the code but for its dots stands for it; any other is not ours.
    auto undotted = [](std::string name) {
        std::erase(name, '.');
        return name;
    };
    auto node = data->find(code);
    if (node == data->end() && data->size() == 1) {
        const std::string& member = data->begin().key();
        if (undotted(member) == undotted(code) || text::startsWith(member, code + ".")) node = data->begin();
    }
    if (node == data->end() || !node->is_object()) return std::nullopt;
    const std::string name(periodName(period));
    auto rows = node->find("qfq" + name);
    if (rows == node->end() || !rows->is_array()) rows = node->find(name);
    if (rows == node->end() || !rows->is_array()) return std::nullopt;
    std::vector<KlineBar> bars;
    bars.reserve(rows->size());
    for (const auto& row : *rows)
        if (auto bar = barOf(row)) bars.push_back(std::move(*bar));
    return bars;
}

Result<std::vector<KlineBar>> fetchKline(const net::HttpClient& client, const KlineRequest& asked) {
    KlineRequest request = asked;
    request.count = std::clamp<std::size_t>(request.count, 1, kKlineMaxBars);
    if (request.end && !isDayKey(*request.end)) return fail("K线的截止日期应为 YYYY-MM-DD：" + *request.end);
    if (const auto fund = fundCodeOf(text::trim(request.symbol))) {
        if (request.period != KlinePeriod::Day) return fail("场外基金只有每日净值");
        return fundBars(client, *fund, request);
    }
    const auto source = klineSourceOf(request.symbol);
    if (!source) return fail("无法识别的代码：" + net::utf8Lossy(request.symbol));
    auto bars = tencentBars(client, *source, request);
    // A US ticker without its exchange suffix may get a stale placeholder of
    // a bar or two; the listing's own code then has the history. A US index
    // has no listing and no adjusted rows: the unadjusted path has them.
    const std::size_t enough = std::min<std::size_t>(request.count, 3);
    auto shortOf = [&] { return !bars || bars->size() < enough; };
    if (text::startsWith(source->code, "us") && !text::contains(source->code, ".") && shortOf()) {
        const KlineSource retries[] = {{source->code + ".OQ", source->path},
                                       {source->code + ".N", source->path},
                                       {source->code, "/appstock/app/kline/kline", false}};
        for (const auto& retry : retries) {
            auto again = tencentBars(client, retry, request);
            if (again && (!bars || again->size() > bars->size())) bars = std::move(again);
            if (!shortOf()) break;
        }
    }
    return bars;
}

nlohmann::ordered_json klineJson(const std::vector<KlineBar>& bars) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& bar : bars)
        out.push_back({{"date", bar.date}, {"open", bar.open}, {"high", bar.high}, {"low", bar.low},
                       {"close", bar.close}, {"volume", bar.volume}});
    return out;
}

}  // namespace drovix::market
