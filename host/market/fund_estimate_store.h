// What our own fund estimates keep between calls and runs: each fund's
// disclosed holdings (fetched at most once a day), the day's last estimate
// from them, and the recent evenings' errors the calibration fits to. One
// small JSON file beside the store, written atomically; a damaged file is
// set aside and the record starts afresh (holdings are fetched again, the
// calibration relearns). Calls may run side by side: every member locks.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/fund_calibration.h"
#include "host/market/fund_sources.h"

namespace drovix::market {

struct StoredHoldings {
    std::string fetchedOn;  // Shanghai date of the fetch, "2027-01-02"
    DisclosedHoldings holdings;
    std::optional<StockShare> stockShare;  // from the fund's asset allocation, fetched with them
};

struct FundRecord {
    std::optional<StoredHoldings> holdings;
    // The day's last estimate from the holdings, until that day's published value judges it.
    std::optional<EstimateError> open;  // `published` unused
    std::vector<EstimateError> errors;
};

inline constexpr int kFundEstimateFileVersion = 1;
nlohmann::json fundRecordsJson(const std::map<std::string, FundRecord>& funds);
// Nothing when the document is not such a record; funds and entries that
// do not read are left out.
std::optional<std::map<std::string, FundRecord>> fundRecordsFromJson(const nlohmann::json& document);

class FundEstimateStore {
public:
    // An empty path keeps everything in memory (tests, a program without a data folder).
    explicit FundEstimateStore(std::filesystem::path file);

    std::optional<StoredHoldings> holdings(const std::string& code);
    void putHoldings(const std::string& code, StoredHoldings holdings);
    // Whether a holdings fetch may be tried now: not again within `retryMinutes` of a failed one.
    bool holdingsAttemptDue(const std::string& code, long long nowMinutes, long long retryMinutes);
    void noteHoldingsFailed(const std::string& code, long long nowMinutes);

    Calibration calibration(const std::string& code);
    // Remembers the day's latest estimate (a later one of the same day replaces it).
    void noteEstimate(const std::string& code, const std::string& date, double raw, double shown);
    // The published move of `date`: judges that day's estimate, if one is open.
    void notePublished(const std::string& code, const std::string& date, double publishedPercent);

    // Writes the file when something changed that matters after a restart.
    // An estimate alone is written at most every kEstimateSaveEveryMinutes.
    Status save(long long nowMinutes);
    static constexpr long long kEstimateSaveEveryMinutes = 5;

private:
    void loadLocked();

    std::filesystem::path file_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;           // holdings or errors changed
    bool estimatesDirty_ = false;  // only open estimates changed
    long long savedAtMinutes_ = -1;
    std::map<std::string, FundRecord> funds_;
    std::map<std::string, long long> holdingsFailedAt_;  // minutes; this run only
};

}  // namespace drovix::market
