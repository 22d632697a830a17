#include "host/market/fund_estimate_store.h"

#include <cmath>
#include <system_error>

#include "host/commands/atomic_file.h"
#include "host/market/json_lookup.h"

namespace drovix::market {
namespace {

std::optional<double> finiteAt(const nlohmann::json& array, std::size_t i) {
    if (!array.is_array() || i >= array.size() || !array[i].is_number()) return std::nullopt;
    const double value = array[i].get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::string textIn(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

nlohmann::json errorJson(const EstimateError& e) { return nlohmann::json::array({e.date, e.raw, e.shown, e.published}); }

std::optional<EstimateError> errorFromJson(const nlohmann::json& entry) {
    if (!entry.is_array() || entry.size() < 4 || !entry[0].is_string()) return std::nullopt;
    const auto raw = finiteAt(entry, 1), shown = finiteAt(entry, 2), published = finiteAt(entry, 3);
    if (!raw || !shown || !published) return std::nullopt;
    return EstimateError{entry[0].get<std::string>(), *raw, *shown, *published};
}

}  // namespace

nlohmann::json fundRecordsJson(const std::map<std::string, FundRecord>& funds) {
    nlohmann::json out = {{"version", kFundEstimateFileVersion}, {"funds", nlohmann::json::object()}};
    for (const auto& [code, record] : funds) {
        nlohmann::json fund = nlohmann::json::object();
        if (record.holdings) {
            nlohmann::json stocks = nlohmann::json::array();
            for (const auto& stock : record.holdings->holdings.stocks)
                stocks.push_back({stock.symbol, stock.name, stock.weight});
            fund["holdings"] = {{"fetchedOn", record.holdings->fetchedOn},
                                {"reportDate", record.holdings->holdings.reportDate},
                                {"stocks", std::move(stocks)}};
            if (const auto& share = record.holdings->stockShare)
                fund["holdings"]["stockShare"] = {share->percent, share->date};
        }
        if (record.open) fund["open"] = errorJson(*record.open);
        nlohmann::json errors = nlohmann::json::array();
        for (const auto& e : record.errors) errors.push_back(errorJson(e));
        fund["errors"] = std::move(errors);
        out["funds"][code] = std::move(fund);
    }
    return out;
}

std::optional<std::map<std::string, FundRecord>> fundRecordsFromJson(const nlohmann::json& document) {
    if (!document.is_object()) return std::nullopt;
    const auto version = document.find("version");
    const auto funds = document.find("funds");
    if (version == document.end() || !version->is_number_integer() || version->get<int>() != kFundEstimateFileVersion ||
        funds == document.end() || !funds->is_object())
        return std::nullopt;
    std::map<std::string, FundRecord> out;
    for (const auto& [code, fund] : funds->items()) {
        if (!fund.is_object()) continue;
        FundRecord record;
        if (const auto h = fund.find("holdings"); h != fund.end() && h->is_object()) {
            StoredHoldings stored{textIn(*h, "fetchedOn"), {textIn(*h, "reportDate"), {}}, std::nullopt};
            if (const auto share = h->find("stockShare"); share != h->end()) {
                const auto percent = finiteAt(*share, 0);
                if (percent && *percent >= 0 && *percent <= 200 && share->size() > 1 && (*share)[1].is_string())
                    stored.stockShare = StockShare{*percent, (*share)[1].get<std::string>()};
            }
            if (const auto stocks = h->find("stocks"); stocks != h->end() && stocks->is_array()) {
                for (const auto& stock : *stocks) {
                    const auto weight = finiteAt(stock, 2);
                    if (!weight || !stock[0].is_string() || !stock[1].is_string()) continue;
                    stored.holdings.stocks.push_back({stock[0].get<std::string>(), stock[1].get<std::string>(), *weight});
                }
            }
            if (!stored.fetchedOn.empty()) record.holdings = std::move(stored);
        }
        if (const auto open = fund.find("open"); open != fund.end()) record.open = errorFromJson(*open);
        if (const auto errors = fund.find("errors"); errors != fund.end() && errors->is_array()) {
            for (const auto& entry : *errors)
                if (auto e = errorFromJson(entry)) record.errors = withError(std::move(record.errors), std::move(*e));
        }
        out[code] = std::move(record);
    }
    return out;
}

FundEstimateStore::FundEstimateStore(std::filesystem::path file) : file_(std::move(file)) {}

void FundEstimateStore::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    if (file_.empty()) return;
    std::error_code missing;
    if (!std::filesystem::exists(file_, missing)) return;
    const auto bytes = readWholeFile(file_);
    std::optional<std::map<std::string, FundRecord>> records;
    if (bytes) {
        if (const auto document = parseJson(*bytes)) records = fundRecordsFromJson(*document);
    }
    if (records) {
        funds_ = std::move(*records);
        return;
    }
    // Kept for a look rather than overwritten; the next save starts afresh.
    std::error_code ignored;
    std::filesystem::rename(file_, std::filesystem::path(file_).concat(".damaged"), ignored);
}

std::optional<StoredHoldings> FundEstimateStore::holdings(const std::string& code) {
    std::lock_guard lock(mutex_);
    loadLocked();
    const auto it = funds_.find(code);
    return it == funds_.end() ? std::nullopt : it->second.holdings;
}

void FundEstimateStore::putHoldings(const std::string& code, StoredHoldings holdings) {
    std::lock_guard lock(mutex_);
    loadLocked();
    funds_[code].holdings = std::move(holdings);
    dirty_ = true;
}

bool FundEstimateStore::holdingsAttemptDue(const std::string& code, long long nowMinutes, long long retryMinutes) {
    std::lock_guard lock(mutex_);
    const auto it = holdingsFailedAt_.find(code);
    return it == holdingsFailedAt_.end() || nowMinutes - it->second >= retryMinutes || nowMinutes < it->second;
}

void FundEstimateStore::noteHoldingsFailed(const std::string& code, long long nowMinutes) {
    std::lock_guard lock(mutex_);
    holdingsFailedAt_[code] = nowMinutes;
}

Calibration FundEstimateStore::calibration(const std::string& code) {
    std::lock_guard lock(mutex_);
    loadLocked();
    const auto it = funds_.find(code);
    return it == funds_.end() ? Calibration{} : calibrate(it->second.errors);
}

void FundEstimateStore::noteEstimate(const std::string& code, const std::string& date, double raw, double shown) {
    std::lock_guard lock(mutex_);
    loadLocked();
    auto& record = funds_[code];
    // Once that day's value judged an estimate, later ones of the day change nothing.
    for (const auto& e : record.errors)
        if (e.date == date) return;
    const EstimateError next{date, raw, shown, 0};
    if (record.open == next) return;
    record.open = next;
    estimatesDirty_ = true;
}

void FundEstimateStore::notePublished(const std::string& code, const std::string& date, double publishedPercent) {
    std::lock_guard lock(mutex_);
    loadLocked();
    const auto it = funds_.find(code);
    if (it == funds_.end() || !it->second.open || it->second.open->date != date || !std::isfinite(publishedPercent))
        return;
    EstimateError judged = *it->second.open;
    judged.published = publishedPercent;
    it->second.errors = withError(std::move(it->second.errors), std::move(judged));
    it->second.open.reset();
    dirty_ = true;
}

Status FundEstimateStore::save(long long nowMinutes) {
    std::lock_guard lock(mutex_);
    if (file_.empty()) {
        dirty_ = estimatesDirty_ = false;
        return success();
    }
    const bool estimateDue = estimatesDirty_ && (savedAtMinutes_ < 0 || nowMinutes - savedAtMinutes_ >= kEstimateSaveEveryMinutes ||
                                                 nowMinutes < savedAtMinutes_);
    if (!dirty_ && !estimateDue) return success();
    auto written = writeFileAtomically(file_, fundRecordsJson(funds_).dump());
    if (!written) return written;
    dirty_ = estimatesDirty_ = false;
    savedAtMinutes_ = nowMinutes;
    return success();
}

}  // namespace drovix::market
