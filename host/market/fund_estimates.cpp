#include "host/market/fund_estimates.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "host/market/json_lookup.h"
#include "host/market/number_text.h"
#include "host/market/text.h"

namespace drovix::market {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasShape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '9' ? !isDigit(text[i]) : text[i] != shape[i]) return false;
    return true;
}
bool isDate(std::string_view text) { return hasShape(text, "9999-99-99"); }
bool isMinute(std::string_view text) { return hasShape(text, "9999-99-99 99:99"); }

std::string textAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? std::string(text::trim(it->get<std::string>())) : std::string();
}

// The services write their figures as decimal text ("1.2340"); a bare JSON
// number is read too. Anything else ("--", "", "1,234") is no number.
std::optional<double> figureAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_number()) {
        const double value = it->get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    if (it->is_string()) return parseDecimal(text::trim(it->get<std::string>()));
    return std::nullopt;
}

// A net value is a positive amount per unit; a change cannot lose more than
// everything. Outside these a field slid or was misread.
bool plausibleValue(double value) { return value > 0 && value < 1e6; }
bool plausibleChange(double percent) { return percent > -100 && percent < 1000; }

std::optional<FundNetValue> netValueRecord(const nlohmann::json& record, const char* valueKey, const char* dateKey,
                                           const char* changeKey) {
    if (!record.is_object()) return std::nullopt;
    const auto value = figureAt(record, valueKey);
    std::string date = textAt(record, dateKey);
    if (!value || !plausibleValue(*value) || !isDate(date)) return std::nullopt;
    FundNetValue out{*value, std::move(date), std::nullopt};
    if (changeKey) {
        const auto change = figureAt(record, changeKey);
        if (change && plausibleChange(*change)) out.changePercent = change;
    }
    return out;
}

}  // namespace

std::optional<std::string> fundCodeOf(std::string_view symbol) {
    if (symbol.size() != 8 || text::asciiUpper(symbol.substr(0, 2)) != "OF") return std::nullopt;
    const std::string_view code = symbol.substr(2);
    if (!std::all_of(code.begin(), code.end(), isDigit)) return std::nullopt;
    return std::string(code);
}

ParsedEstimate parseFundEstimate(std::string_view body) {
    ParsedEstimate out;
    const std::string textBody = net::utf8Lossy(body);
    std::string_view script = text::trim(textBody);
    if (!script.empty() && script.back() == ';') script = text::trim(script.substr(0, script.size() - 1));
    constexpr std::string_view kOpen = "jsonpgz(";
    if (!text::startsWith(script, kOpen) || script.size() < kOpen.size() + 1 || script.back() != ')') return out;
    const std::string_view inner = text::trim(script.substr(kOpen.size(), script.size() - kOpen.size() - 1));
    if (inner.empty()) {
        out.kind = EstimateBody::Empty;
        return out;
    }
    const auto record = parseJson(inner);
    if (!record || !record->is_object()) return out;
    FundEstimateAnswer answer;
    answer.code = textAt(*record, "fundcode");
    if (!fundCodeOf("OF" + answer.code)) return out;
    answer.name = textAt(*record, "name");
    answer.base = netValueRecord(*record, "dwjz", "jzrq", nullptr);
    const auto value = figureAt(*record, "gsz");
    const auto change = figureAt(*record, "gszzl");
    std::string time = textAt(*record, "gztime");
    if (value && plausibleValue(*value) && change && plausibleChange(*change) && isMinute(time))
        answer.estimate = FundEstimate{*value, *change, std::move(time)};
    if (!answer.estimate && !answer.base) return out;
    out.kind = EstimateBody::Record;
    out.answer = std::move(answer);
    return out;
}

std::optional<FundNetValue> parseFundNetValues(std::string_view body) {
    const auto root = parseJson(net::utf8Lossy(body));
    if (!root) return std::nullopt;
    const nlohmann::json* list = valueAt(*root, "/Data/LSJZList");
    if (!list || !list->is_array()) return std::nullopt;
    std::optional<FundNetValue> newest;
    for (const auto& record : *list) {
        // Recent days whose value is not out yet come with an empty DWJZ.
        auto value = netValueRecord(record, "DWJZ", "FSRQ", "JZZZL");
        if (value && (!newest || value->date > newest->date)) newest = std::move(value);
    }
    return newest;
}

std::optional<std::vector<FundNetValue>> parseFundNetValueHistory(std::string_view body) {
    const auto root = parseJson(net::utf8Lossy(body));
    if (!root) return std::nullopt;
    const nlohmann::json* list = valueAt(*root, "/Data/LSJZList");
    if (!list || !list->is_array()) return std::nullopt;
    std::vector<FundNetValue> values;
    for (const auto& record : *list)
        if (auto value = netValueRecord(record, "DWJZ", "FSRQ", "JZZZL")) values.push_back(std::move(*value));
    return values;
}

net::HttpRequest fundNetValuePageRequest(const std::string& code, std::size_t page,
                                         const std::optional<std::string>& end) {
    net::HttpRequest request;
    request.endpoint = "fund-netvalue";
    request.path = "/f10/lsjz?fundCode=" + code + "&pageIndex=" + std::to_string(page) +
                   "&pageSize=" + std::to_string(kFundNetValuePageSize) + "&startDate=&endDate=" +
                   net::percentEncode(end.value_or(""));
    request.headers = {{"Referer", "http://fundf10.eastmoney.com/"}, {"User-Agent", "Mozilla/5.0"}};
    request.timeout = std::chrono::seconds(8);
    request.maxBodyBytes = kFundMaxBodyBytes;
    return request;
}

namespace {

struct FundJob {
    std::string symbol;
    std::string code;
    bool withEstimate = false;
    bool withNetValue = false;
    // Filled by the workers; each job's fields are written by one worker only.
    std::optional<Result<std::string>> estimateBody;
    std::optional<Result<std::string>> netValueBody;
};

net::HttpRequest estimateRequest(const std::string& code) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    net::HttpRequest request;
    request.endpoint = "fund-estimate";
    // The service sits behind a cache that serves the same script for a
    // while unless the address changes; its own pages add the time as well.
    request.path = "/js/" + code + ".js?rt=" + std::to_string(ms.count());
    request.headers = {{"Referer", "https://fund.eastmoney.com/"}, {"User-Agent", "Mozilla/5.0"}};
    request.timeout = std::chrono::seconds(8);
    request.maxBodyBytes = kFundMaxBodyBytes;
    return request;
}

net::HttpRequest netValueRequest(const std::string& code) {
    net::HttpRequest request;
    request.endpoint = "fund-netvalue";
    // A few days, so a newest row still without its value leaves an older one.
    request.path = "/f10/lsjz?fundCode=" + code + "&pageIndex=1&pageSize=5&startDate=&endDate=";
    // The service answers an error page to requests without its pages' referer.
    request.headers = {{"Referer", "http://fundf10.eastmoney.com/"}, {"User-Agent", "Mozilla/5.0"}};
    request.timeout = std::chrono::seconds(8);
    request.maxBodyBytes = kFundMaxBodyBytes;
    return request;
}

void runJobs(const net::HttpClient& client, std::vector<FundJob>& jobs) {
    struct Task {
        FundJob* job;
        bool netValue;
    };
    std::vector<Task> tasks;
    for (auto& job : jobs) {
        if (job.withEstimate) tasks.push_back({&job, false});
        if (job.withNetValue) tasks.push_back({&job, true});
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            const Task& task = tasks[i];
            try {
                if (task.netValue)
                    task.job->netValueBody = net::fetchBody(client, netValueRequest(task.job->code),
                                                            kFundNetValueStatusPrefix);
                else
                    task.job->estimateBody = net::fetchBody(client, estimateRequest(task.job->code),
                                                            kFundEstimateStatusPrefix);
            } catch (const std::exception& e) {
                Result<std::string> failed = fail(std::string("基金请求失败：") + e.what());
                (task.netValue ? task.job->netValueBody : task.job->estimateBody) = std::move(failed);
            }
        }
    };
    std::vector<std::thread> workers;
    const std::size_t count = std::min(tasks.size(), kFundRequestsAtOnce);
    for (std::size_t i = 1; i < count; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers: this thread takes on the rest
        }
    }
    work();
    for (auto& worker : workers) worker.join();
}

}  // namespace

Result<FundQuoteMap> fetchFundEstimates(const net::HttpClient& client, const std::vector<std::string>& symbols,
                                        const std::vector<std::string>& netValueSymbols) {
    std::vector<FundJob> jobs;
    auto add = [&](const std::string& symbol, bool netValue) {
        const auto code = fundCodeOf(symbol);
        if (!code) return;
        const std::string upper = text::asciiUpper(symbol);
        auto it = std::find_if(jobs.begin(), jobs.end(), [&](const FundJob& job) { return job.symbol == upper; });
        if (it == jobs.end()) it = jobs.insert(jobs.end(), FundJob{upper, *code, false, false, std::nullopt, std::nullopt});
        (netValue ? it->withNetValue : it->withEstimate) = true;
    };
    for (const auto& symbol : symbols) add(symbol, false);
    for (const auto& symbol : netValueSymbols) add(symbol, true);
    if (jobs.empty()) return FundQuoteMap{};
    runJobs(client, jobs);

    FundQuoteMap out;
    std::optional<Error> firstFailure;
    bool anyAnswer = false;
    for (auto& job : jobs) {
        FundQuote quote;
        std::optional<FundNetValue> estimateBase;
        bool usable = false;
        if (job.estimateBody) {
            if (!*job.estimateBody) {
                if (!firstFailure) firstFailure = job.estimateBody->failure();
            } else {
                anyAnswer = true;
                auto parsed = parseFundEstimate(job.estimateBody->value());
                if (parsed.kind == EstimateBody::Record && parsed.answer.code == job.code) {
                    quote.name = parsed.answer.name;
                    quote.estimate = parsed.answer.estimate;
                    quote.netValue = estimateBase = parsed.answer.base;
                    usable = true;
                }
            }
        }
        if (job.netValueBody) {
            if (!*job.netValueBody) {
                if (!firstFailure) firstFailure = job.netValueBody->failure();
            } else {
                anyAnswer = true;
                auto published = parseFundNetValues(job.netValueBody->value());
                // Of two values for the same day, the history's carries the day's change.
                if (published && (!quote.netValue || published->date >= quote.netValue->date)) {
                    quote.netValue = std::move(published);
                    usable = true;
                }
            }
        }
        if (!usable) continue;
        if (quote.estimate) {
            const FundEstimate& e = *quote.estimate;
            // The value the estimate was made from, while it is still the one before the estimate's day.
            const bool baseBefore = estimateBase && estimateBase->date < e.time.substr(0, 10);
            quote.estimateChangeAmount =
                baseBefore ? e.value - estimateBase->value : e.value - e.value / (1 + e.changePercent / 100);
        }
        out.emplace_back(job.symbol, std::move(quote));
    }
    if (!anyAnswer && firstFailure) return *firstFailure;
    return out;
}

nlohmann::ordered_json fundQuotesJson(const FundQuoteMap& quotes) {
    auto out = nlohmann::ordered_json::object();
    for (const auto& [symbol, quote] : quotes) {
        nlohmann::ordered_json record = {{"name", quote.name}, {"estimate", nullptr}, {"netValue", nullptr}};
        if (quote.estimate)
            record["estimate"] = {{"value", quote.estimate->value},
                                  {"changePercent", quote.estimate->changePercent},
                                  {"changeAmount", quote.estimateChangeAmount.value_or(0)},
                                  {"time", quote.estimate->time}};
        if (quote.netValue) {
            nlohmann::ordered_json change = nullptr;
            if (quote.netValue->changePercent) change = *quote.netValue->changePercent;
            record["netValue"] = {{"value", quote.netValue->value}, {"date", quote.netValue->date}, {"changePercent", change}};
        }
        out[symbol] = std::move(record);
    }
    return out;
}

}  // namespace drovix::market
