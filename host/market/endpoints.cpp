#include "host/market/endpoints.h"

#include <algorithm>

namespace drovix::net {
namespace {

struct DefaultEndpoint {
    const char* name;
    const char* base;  // empty: no address, requests to it are never sent
};

constexpr DefaultEndpoint kDefaults[] = {
    {"tencent-quote", "https://qt.gtimg.cn"},
    {"tencent-minute", "https://web.ifzq.gtimg.cn"},
    {"tencent-kline", "https://web.ifzq.gtimg.cn"},
    {"tencent-search", "https://smartbox.gtimg.cn"},
    {"alpaca-data", "https://data.alpaca.markets"},
    {"sina-quote", "https://hq.sinajs.cn"},
    {"yahoo-chart", "https://query1.finance.yahoo.com"},
    {"nasdaq-quote", "https://api.nasdaq.com"},
    {"eastmoney-fastnews", "https://np-weblist.eastmoney.com"},
    {"cls-telegraph", "https://www.cls.cn"},
    {"jin10-flash", "https://flash-api.jin10.com"},
    {"sina-roll", "https://feed.mix.sina.com.cn"},
    {"eastmoney-search", "https://search-api-web.eastmoney.com"},
    {"fund-valuation", "https://fundcomapi.tiantianfunds.com"},
    {"fund-valuation-backup", "https://fundcomapi.eastmoney.com"},
    {"fund-archive", "https://fundf10.eastmoney.com"},
    {"fund-profile", "https://fund.eastmoney.com"},
    {"fund-netvalue", "https://api.fund.eastmoney.com"},
    {"usage", ""},
};

struct RequestValue {
    const char* name;
    const char* value;
};

// Browser identity: Nasdaq and Yahoo refuse or rate-limit agents that do not
// look like a current browser, and Eastmoney's article search answers them
// with an always-empty result.
constexpr RequestValue kRequestValues[] = {
    {"browser.user-agent",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/139.0.0.0 "
     "Safari/537.36"},
    {"browser.sec-ch-ua", "\"Not;A=Brand\";v=\"99\", \"Google Chrome\";v=\"139\", \"Chromium\";v=\"139\""},
    {"cls-telegraph.app", "CailianpressWeb"},
    {"cls-telegraph.sv", "8.4.6"},
    {"jin10-flash.app-id", "bVBF4FyRTn5NJF5n"},
    {"jin10-flash.version", "1.0.0"},
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

EndpointTable EndpointTable::defaults() {
    EndpointTable table;
    for (const auto& endpoint : kDefaults) table.bases_[endpoint.name] = endpoint.base;
    return table;
}

const std::vector<std::string>& EndpointTable::knownNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& endpoint : kDefaults) out.emplace_back(endpoint.name);
        return out;
    }();
    return names;
}

std::optional<std::string> EndpointTable::base(std::string_view name) const {
    const auto it = bases_.find(name);
    if (it == bases_.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

std::string_view requestValue(std::string_view name) {
    for (const auto& entry : kRequestValues) {
        if (name == entry.name) return entry.value;
    }
    return {};
}

Status EndpointTable::set(std::string_view name, std::string_view url) {
    const auto& names = knownNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return fail("unknown endpoint name: " + std::string(name));
    if (!startsWith(url, "http://") && !startsWith(url, "https://"))
        return fail("endpoint address must start with http:// or https://: " + std::string(url));
    std::string base(url);
    while (!base.empty() && base.back() == '/') base.pop_back();
    bases_[std::string(name)] = base;
    return success();
}

Status EndpointTable::applyOverride(std::string_view nameEqualsUrl) {
    const auto eq = nameEqualsUrl.find('=');
    if (eq == std::string_view::npos) return fail("endpoint override must be NAME=URL: " + std::string(nameEqualsUrl));
    return set(nameEqualsUrl.substr(0, eq), nameEqualsUrl.substr(eq + 1));
}

}  // namespace drovix::net
