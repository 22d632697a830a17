/*
 * Turns OF symbols into quotes that join an estimate for the day with the last published value.
 * fetchFundEstimates gathers the symbols into jobs and sends requests in rounds, because each
 * round depends on the answers before it: platform valuations first, then histories and holdings
 * in parallel, then stock quotes and exchange rates. A parallel task writes one field of one job,
 * so the job list must not grow once tasks hold references into it. The store, when given, carries
 * holdings, failed attempts and calibration from one call to the next. fundQuotesJson later picks
 * the figure to show for a trading day.
 */
#include "host/market/fund_estimates.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "host/commands/clock_text.h"
#include "host/market/fund_sources.h"
#include "host/market/fx_rates.h"
#include "host/market/json_lookup.h"
#include "host/market/number_text.h"
#include "host/market/quotes.h"
#include "host/market/text.h"
#include "host/commands/symbol.h"

namespace drovix::market {
namespace {

// Compares against ASCII directly, so the locale plays no part and a negative char from a
// non-ASCII byte is simply refused; std::isdigit has no defined result for such a value.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Shanghai keeps UTC+8 all year.
struct ShanghaiClock {
    std::string date;  // "2026-12-15"
    int minutes = 0;   // since midnight
    int weekday = 0;   // 0 = Sunday
    // Counted with the eight-hour shift included, so 480 more than the UTC minute count. The store
    // receives this same scale for attempts, failures and saves; do not mix it with plain UTC
    // minutes.
    long long epochMinutes = 0;
};
ShanghaiClock shanghaiClock(std::chrono::system_clock::time_point now) {
    // Shifting the seconds first lets gmtime_r, which knows only UTC, yield Shanghai's wall clock
    // without a time zone database. For example, 02:30 UTC becomes 10:30, or minute 630, and 17:00
    // UTC becomes 01:00 of the next date.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() + 8 * 3600;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The _r form fills the caller's own struct, so calls on different threads share no static
    // buffer.
    gmtime_r(&t, &tm);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
    return {date, tm.tm_hour * 60 + tm.tm_min, tm.tm_wday, static_cast<long long>(seconds / 60)};
}

}  // namespace

// Knows weekdays but no holidays. On Monday at 09:00, minute 540 is before the open at 570, so the
// walk back passes Sunday and Saturday and gives Friday; from 09:30 on it gives Monday itself.
std::string defaultFundTradingDay(std::chrono::system_clock::time_point now) {
    auto clock = shanghaiClock(now);
    const bool weekday = clock.weekday >= 1 && clock.weekday <= 5;
    if (weekday && clock.minutes >= kFallbackFundOpenMinutes) return clock.date;
    // Steps of 24 hours are whole calendar days here because the clock has no summer time. A
    // weekday is met after at most three steps (Monday back to Friday), so the return below the
    // loop only satisfies the compiler.
    for (int back = 1; back <= 7; ++back) {
        const auto day = shanghaiClock(now - std::chrono::hours(24 * back));
        if (day.weekday >= 1 && day.weekday <= 5) return day.date;
    }
    return clock.date;
}

// The code stays text, which keeps leading zeros such as in "000001". The request builders put it
// into addresses without escaping, which works because only digits get through here.
std::optional<std::string> fundCodeOf(std::string_view symbol) {
    // The length is tested first, so substr(2) below has exactly six characters left.
    if (symbol.size() != 8 || text::asciiUpper(symbol.substr(0, 2)) != "OF") return std::nullopt;
    const std::string_view code = symbol.substr(2);
    if (!std::all_of(code.begin(), code.end(), isDigit)) return std::nullopt;
    return std::string(code);
}

namespace {

// One LSJZList record; recent days whose value is not out yet come with an
// empty DWJZ and read as nothing.
std::optional<FundNetValue> netValueRow(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto value = fundFigureAt(record, "DWJZ");
    std::string date = fundTextAt(record, "FSRQ");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // date's shape matters because dates are later compared as strings, which matches calendar
    // order only when the year comes first and the widths are fixed.
    if (!value || !(*value > 0 && *value < 1e6) || !isDateKey(date)) return std::nullopt;
    FundNetValue row{*value, std::move(date), std::nullopt};
    const auto change = fundFigureAt(record, "JZZZL");
    // A change out of range costs only the change, not the row: the value can still serve as the
    // base of an estimate, while a missing change keeps the day from being judged.
    if (change && *change > -100 && *change < 1000) row.changePercent = change;
    return row;
}

// Points into `root`, which must outlive the answer.
const nlohmann::json* netValueList(const std::optional<nlohmann::json>& root) {
    // A body that did not parse, a missing path and a value that is not an array all end as a null
    // pointer, so callers need one test. An empty array is still a list.
    if (!root) return nullptr;
    const nlohmann::json* list = valueAt(*root, "/Data/LSJZList");
    return list && list->is_array() ? list : nullptr;
}

}  // namespace

std::optional<FundNetValue> parseFundNetValues(std::string_view body) {
    // `root` stays a local of this function because the list and the records in the loop point
    // into it.
    const auto root = parseJson(net::utf8Lossy(body));
    const nlohmann::json* list = netValueList(root);
    if (!list) return std::nullopt;
    std::optional<FundNetValue> newest;
    for (const auto& record : *list) {
        auto row = netValueRow(record);
        // The newest is found by date, so the order of the rows does not matter. With the strict
        // comparison the first of two rows for the same day stays.
        if (row && (!newest || row->date > newest->date)) newest = std::move(row);
    }
    return newest;
}

// Keeps apart what parseFundNetValues merges: nothing means the page has another shape, an empty
// vector means a proper page without a usable row. Rows keep the order of the page and are not
// sorted here.
std::optional<std::vector<FundNetValue>> parseFundNetValueHistory(std::string_view body) {
    const auto root = parseJson(net::utf8Lossy(body));
    const nlohmann::json* list = netValueList(root);
    if (!list) return std::nullopt;
    std::vector<FundNetValue> values;
    for (const auto& record : *list)
        if (auto value = netValueRow(record)) values.push_back(std::move(*value));
    return values;
}

namespace {

// Every fund service answers only requests that come, by their Referer, from
// its own pages; none needs more than a browser's User-Agent.
net::HttpRequest fundRequest(const char* endpoint, std::string path, const char* referer,
                             std::size_t maxBodyBytes = kFundMaxBodyBytes) {
    net::HttpRequest request;
    // A name the client resolves to a host, not an address, so tests can point a single service
    // elsewhere.
    request.endpoint = endpoint;
    request.path = std::move(path);
    request.headers = {{"Referer", referer}, {"User-Agent", "Mozilla/5.0"}};
    request.timeout = std::chrono::seconds(8);
    // Callers raise this only for the profile script; the other requests keep the 512 KiB default.
    request.maxBodyBytes = maxBodyBytes;
    return request;
}

constexpr const char* kFundSite = "https://fund.eastmoney.com/";
constexpr const char* kArchiveSite = "https://fundf10.eastmoney.com/";

net::HttpRequest valuationRequest(const char* endpoint, const std::vector<std::string>& codes) {
    std::string list;
    // The separator goes before every code but the first, so two codes give "161725,005827"
    // without a trailing comma.
    for (const auto& code : codes) list += (list.empty() ? "" : ",") + code;
    return fundRequest(endpoint, "/mm/newCore/FundValuationLast?FCODES=" + list + "&FIELDS=FCODE,SHORTNAME,GSZZL,GZTIME,GSZ,NAV,PDATE",
                       kFundSite);
}

// A few days, so a newest row still without its value leaves an older one.
net::HttpRequest netValueRequest(const std::string& code) {
    return fundRequest("fund-netvalue", "/f10/lsjz?fundCode=" + code + "&pageIndex=1&pageSize=5&startDate=&endDate=",
                       kArchiveSite);
}

// The archive and the profile sit behind caches that may serve last
// quarter's figures unless the address changes.
net::HttpRequest archiveRequest(const std::string& code, long long epochMinutes) {
    // The minute count in `rt` changes the address once a minute, so two calls within the same
    // minute may still share a cached answer.
    return fundRequest("fund-archive",
                       "/FundArchivesDatas.aspx?type=jjcc&code=" + code + "&topline=10&year=&month=&rt=" +
                           std::to_string(epochMinutes),
                       kArchiveSite);
}

net::HttpRequest profileRequest(const std::string& code, long long epochMinutes) {
    return fundRequest("fund-profile", "/pingzhongdata/" + code + ".js?v=" + std::to_string(epochMinutes), kFundSite,
                       kFundProfileMaxBodyBytes);
}

// A request that throws (out of memory in the client) is that request failing.
Result<std::string> fetchGuarded(const net::HttpClient& client, const net::HttpRequest& request,
                                 std::string_view statusPrefix) {
    // Tasks run on std::thread, where an exception that leaves the thread function ends the whole
    // program. Turning it into a failed Result keeps the damage to one request.
    try {
        return net::fetchBody(client, request, statusPrefix);
    } catch (const std::exception& e) {
        return fail(std::string("基金请求失败：") + e.what());
    }
}

// Runs the tasks on up to kFundRequestsAtOnce threads; each task writes only its own result.
void runAll(const std::vector<std::function<void()>>& tasks) {
    // Declared before the workers and joined before the function returns, since the lambda refers
    // to this counter and to `tasks` on the caller's stack.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands out each index once, so no task runs twice. Threads that find
        // no work push the counter past the end, by at most one each, which does no harm.
        for (std::size_t i = next++; i < tasks.size(); i = next++) tasks[i]();
    };
    std::vector<std::thread> workers;
    // The calling thread is one of the count, hence the loop from 1: three tasks start two
    // helpers, twenty start seven. With no tasks the count is 0, no thread starts and work()
    // returns at once.
    const std::size_t count = std::min(tasks.size(), kFundRequestsAtOnce);
    for (std::size_t i = 1; i < count; ++i) {
        // If the exception left this function, the helpers already started would be destroyed
        // while joinable, which terminates the program.
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers: this thread takes on the rest
        }
    }
    work();
    // Joining also makes the fields the tasks wrote visible to this thread, so the caller reads
    // them without locks.
    for (auto& worker : workers) worker.join();
}

// The platform's answer for every code, from the main host or, when that
// fails in any way (a redirect to its not-found page included), the backup.
Result<std::vector<PlatformValuation>> fetchValuations(const net::HttpClient& client,
                                                       const std::vector<std::string>& codes) {
    // Holds the first failure, normally that of the main host, so the backup's error does not hide
    // it. Each pass that does not return leaves it set, which is why it can be dereferenced after
    // the loop.
    std::optional<Error> failure;
    for (const char* endpoint : {"fund-valuation", "fund-valuation-backup"}) {
        auto body = fetchGuarded(client, valuationRequest(endpoint, codes), kFundValuationStatusPrefix);
        if (!body) {
            if (!failure) failure = body.failure();
            continue;
        }
        auto parsed = parsePlatformValuations(*body);
        // A readable answer with no rows is treated as a failure as well, so the backup is asked
        // before giving up.
        if (parsed && !parsed->empty()) return parsed;
        if (!failure) failure = parsed ? Error{kFundValuationEmpty} : parsed.failure();
    }
    return *failure;
}

// Collects what one fund needs and receives. The optional Results have three states: nothing when
// the request was not made, a failure when it was made in vain, and a body otherwise. The later
// steps rely on telling the first two apart.
struct FundJob {
    std::string symbol;
    std::string code;
    bool withEstimate = false;
    bool withNetValue = false;
    std::optional<PlatformValuation> platform;
    std::optional<Result<std::string>> netValueBody;
    std::optional<FundNetValue> published;  // from the history
    // Set only when there is a store and the platform gives neither an estimate nor a value for
    // the day.
    bool holdingsWanted = false;
    std::optional<Result<std::string>> archiveBody;
    std::optional<Result<std::string>> profileBody;
    // Starts as the stored table, possibly from an earlier day, and is replaced only when a fresh
    // fetch parses.
    std::optional<StoredHoldings> holdings;
};

// NaN marks a stock without a quote. A 0 would count it as unmoved and pull the estimate towards
// zero, whereas yuanMove turns NaN into nothing and the stock drops out.
double changeOf(const std::map<std::string, Quote>& quotes, const std::string& symbol) {
    const auto it = quotes.find(symbol);
    return it == quotes.end() ? std::nan("") : it->second.changePercent;
}

// The stock's move in yuan: a Hong Kong or US move compounded with the day's move of its currency.
std::optional<double> yuanMove(const std::string& symbol, double localPercent, const FxRateQuotes& fx) {
    if (!std::isfinite(localPercent)) return std::nullopt;
    // A null pointer means the stock trades in yuan; a pointer to an empty rate means a foreign
    // stock whose rate is unknown. The second case counts the currency as unmoved.
    const std::optional<FxRate>* rate = nullptr;
    if (symbol.starts_with("HK")) rate = &fx.hkdCny;
    if (symbol.starts_with("US")) rate = &fx.usdCny;
    if (!rate) return localPercent;
    const double fxPercent = *rate && (*rate)->changePercent ? *(*rate)->changePercent : 0;
    // The factors are multiplied, not the percentages added. A stock at +1 % with its currency at
    // -0.078 % gives 1.01 * 0.99922 - 1, about +0.921 %.
    return ((1 + localPercent / 100) * (1 + fxPercent / 100) - 1) * 100;
}

}  // namespace

// Lets the caller choose page and last day, where netValueRequest asks for the first few rows
// only. Page 3 at 20 values a page covers values 41 to 60 counted back from `end`.
net::HttpRequest fundNetValuePageRequest(const std::string& code, std::size_t page,
                                         const std::optional<std::string>& end) {
    return fundRequest("fund-netvalue",
                       "/f10/lsjz?fundCode=" + code + "&pageIndex=" + std::to_string(page) +
                           "&pageSize=" + std::to_string(kFundNetValuePageSize) + "&startDate=&endDate=" +
                           net::percentEncode(end.value_or("")),
                       "http://fundf10.eastmoney.com/");
}


Result<FundQuoteMap> fetchFundEstimates(const net::HttpClient& client, const FundEstimateRequest& request,
                                        FundEstimateStore* store) {
    std::vector<FundJob> jobs;
    // Symbols differing only in case share one job, and a fund named in both lists gets both flags
    // on it, so it is requested once. The first mention fixes its place in the answer.
    auto add = [&](const std::string& symbol, bool netValue) {
        const auto code = fundCodeOf(symbol);
        if (!code) return;
        const std::string upper = text::asciiUpper(symbol);
        auto it = std::find_if(jobs.begin(), jobs.end(), [&](const FundJob& job) { return job.symbol == upper; });
        if (it == jobs.end()) {
            it = jobs.insert(jobs.end(), FundJob{});
            it->symbol = upper;
            it->code = *code;
        }
        (netValue ? it->withNetValue : it->withEstimate) = true;
    };
    for (const auto& symbol : request.symbols) add(symbol, false);
    for (const auto& symbol : request.netValueSymbols) add(symbol, true);
    // A request without a single fund is a success with no quotes, and nothing is sent.
    if (jobs.empty()) return FundQuoteMap{};

    // `day` is the day the figures belong to, `clock` is the present moment. At a weekend or
    // before the open they have different dates, and each test below must use the right one.
    const std::string day = request.tradingDay.empty() ? defaultFundTradingDay(request.now) : request.tradingDay;
    const ShanghaiClock clock = shanghaiClock(request.now);
    std::optional<Error> firstFailure;
    bool anyAnswer = false;
    auto failed = [&](const Error& error) {
        if (!firstFailure) firstFailure = error;
    };

    // 1. The platform, every fund in as few requests as it takes.
    for (std::size_t first = 0; first < jobs.size(); first += kFundValuationBatch) {
        std::vector<std::string> codes;
        for (std::size_t i = first; i < std::min(jobs.size(), first + kFundValuationBatch); ++i)
            codes.push_back(jobs[i].code);
        auto valuations = fetchValuations(client, codes);
        if (!valuations) {
            failed(valuations.failure());
            continue;
        }
        anyAnswer = true;
        for (auto& valuation : *valuations) {
            // Rows are matched by code and not by position, since the service may leave funds out.
            // The first row for a code wins, and a row for a fund not in the batch matches
            // nothing.
            for (std::size_t i = first; i < std::min(jobs.size(), first + kFundValuationBatch); ++i)
                if (jobs[i].code == valuation.code && !jobs[i].platform) jobs[i].platform = valuation;
        }
    }

    // 2. The history for the funds the caller asks and those the platform
    //    says are published for the day (it does not say the day's change);
    //    the holdings of funds it does not estimate.
    std::vector<std::function<void()>> tasks;
    // From here tasks keep references to the elements of `jobs`, so nothing may be added to it
    // until runAll has returned.
    for (auto& job : jobs) {
        // Dates compare as text. A value dated after `day` counts as published too, because no
        // estimate for `day` is needed then.
        const bool platformPublished = job.platform && job.platform->nav && job.platform->navDate >= day;
        const bool platformEstimates = job.platform && job.platform->estimate && job.platform->estimate->time.substr(0, 10) == day;
        if (job.withNetValue || platformPublished)
            tasks.push_back([&client, &job] {
                job.netValueBody = fetchGuarded(client, netValueRequest(job.code), kFundNetValueStatusPrefix);
            });
        job.holdingsWanted = store && job.withEstimate && !platformEstimates && !platformPublished;
        if (!job.holdingsWanted) continue;
        job.holdings = store->holdings(job.code);
        // Freshness is measured against today's Shanghai date, not `day`, so the table is fetched
        // at most once per calendar day once that has succeeded. A stale one stays in the job in
        // case the fetch fails.
        const bool fresh = job.holdings && job.holdings->fetchedOn == clock.date;
        if (!fresh && store->holdingsAttemptDue(job.code, clock.epochMinutes, kHoldingsRetryAfter.count())) {
            const long long minutes = clock.epochMinutes;
            tasks.push_back([&client, &job, minutes] {
                job.archiveBody = fetchGuarded(client, archiveRequest(job.code, minutes), kFundArchiveStatusPrefix);
            });
            tasks.push_back([&client, &job, minutes] {
                job.profileBody = fetchGuarded(client, profileRequest(job.code, minutes), kFundArchiveStatusPrefix);
            });
        }
    }
    // Blocks until all tasks are done. The store is used only on this thread, before and after
    // this call, so the tasks need no lock around it.
    runAll(tasks);

    std::set<std::string> stockSymbols;
    for (auto& job : jobs) {
        if (job.netValueBody) {
            // The outer optional says the history was asked, the inner Result whether a body came.
            if (!*job.netValueBody) {
                failed(job.netValueBody->failure());
            } else if ((job.published = parseFundNetValues(job.netValueBody->value()))) {
                anyAnswer = true;
            } else {
                // A page or a history without a usable row; Tencent's records may still stand in.
                failed(Error{kFundNetValueUnreadable});
            }
        }
        if (job.archiveBody) {
            auto parsed = *job.archiveBody ? parseDisclosedHoldings(job.archiveBody->value())
                                           : Result<DisclosedHoldings>(job.archiveBody->failure());
            if (parsed) {
                anyAnswer = true;
                // Without the allocation the assumed stock share serves; the table alone is worth keeping.
                std::optional<StockShare> share;
                if (job.profileBody && *job.profileBody) share = parseStockShare(job.profileBody->value());
                // The table is stamped with today's date even without its stock share, so a share
                // that failed to arrive is not asked for again until the date changes.
                job.holdings = StoredHoldings{clock.date, std::move(*parsed), std::move(share)};
                store->putHoldings(job.code, *job.holdings);
            } else {
                // Yesterday's table still serves; the fetch is tried again later.
                failed(parsed.failure());
                // Records the minute of the failure, from which holdingsAttemptDue measures the
                // retry wait.
                store->noteHoldingsFailed(job.code, clock.epochMinutes);
            }
        }
        // The set keeps a stock held by several funds down to one quote, and its sorted order
        // makes the request the same for the same holdings.
        if (job.holdingsWanted && job.holdings)
            for (const auto& stock : job.holdings->holdings.stocks) stockSymbols.insert(stock.symbol);
    }

    // Where the history failed or had nothing, Tencent's fund records stand
    // in, one request for all of them.
    std::vector<FundJob*> withoutHistory;
    // Only funds whose history was asked and gave nothing qualify; those never asked are left
    // alone.
    for (auto& job : jobs)
        if (job.netValueBody && !job.published) withoutHistory.push_back(&job);
    if (!withoutHistory.empty()) {
        std::string list;
        for (const FundJob* job : withoutHistory) list += (list.empty() ? "jj" : ",jj") + job->code;
        net::HttpRequest fallback;
        fallback.endpoint = "tencent-quote";
        fallback.path = "/q=" + list;
        fallback.headers = {{"User-Agent", "Mozilla/5.0"}};
        fallback.timeout = std::chrono::seconds(8);
        fallback.maxBodyBytes = kFundMaxBodyBytes;
        // Failure here is not recorded, since each of these funds has already reported its
        // history's failure above.
        if (auto body = fetchGuarded(client, fallback, kQuoteStatusPrefix)) {
            const auto records = parseTencentFundRecords(*body);
            for (FundJob* job : withoutHistory) {
                const auto it = records.find(job->code);
                if (it == records.end()) continue;
                anyAnswer = true;
                // Put in the history's place, so the base, the judging of estimates and the quote
                // below need not know where the value came from.
                job->published = FundNetValue{it->second.value, it->second.date, it->second.changePercent};
            }
        }
    }

    // 3. One quote batch for every stock those funds hold, and the exchange
    //    rates when some trade in Hong Kong or the US.
    std::map<std::string, Quote> stockQuotes;
    FxRateQuotes fx;
    if (!stockSymbols.empty()) {
        const QuoteRequest quoteRequest{{stockSymbols.begin(), stockSymbols.end()}, {}, {}};
        auto quotes = fetchQuotes(client, [] { return std::optional<AlpacaCredentials>(); }, quoteRequest);
        // When the batch fails, the map stays empty and each stock counts as unquoted. Nothing is
        // reported, as the published values may still answer.
        if (quotes) stockQuotes = std::move(*quotes);
        const bool abroad = std::any_of(stockSymbols.begin(), stockSymbols.end(),
                                        [](const std::string& s) { return !s.starts_with("SH") && !s.starts_with("SZ"); });
        // Moving the map out above does not change whether `quotes` holds a value, so this still
        // tells if the batch succeeded.
        if (quotes && abroad) {
            // Without the day's rate a foreign move counts in its own currency.
            if (auto rates = fetchFxRates(client)) fx = std::move(*rates);
        }
    }

    FundQuoteMap out;
    for (auto& job : jobs) {
        FundQuote quote;
        if (job.platform) {
            quote.name = job.platform->name;
            if (job.platform->nav) quote.netValue = FundNetValue{*job.platform->nav, job.platform->navDate, std::nullopt};
        }
        // Of two values for the same day, the history's carries the day's change.
        if (job.published && (!quote.netValue || job.published->date >= quote.netValue->date)) quote.netValue = job.published;
        // Runs before calibration() is read further down, so an error judged from a value that has
        // just arrived already counts in the scale used in this call.
        if (store && job.published && job.published->changePercent)
            store->notePublished(job.code, job.published->date, *job.published->changePercent);

        // The value every estimate of the day starts from: the last one published before it.
        std::optional<double> base;
        // The comparison is strict: starting from the day's own value would apply the day's move
        // twice.
        if (job.published && job.published->date < day) base = job.published->value;
        if (job.platform && job.platform->nav && job.platform->navDate < day &&
            (!job.published || job.platform->navDate >= job.published->date))
            base = job.platform->nav;

        if (job.platform && job.platform->estimate) {
            const auto& e = *job.platform->estimate;
            // When the last value is older than the estimate, the difference is the amount: 0.8201
            // against 0.8123 gives 0.0078. If the value already belongs to the estimate's day,
            // subtracting it would compare the day with itself, so the amount is derived from the
            // percentage.
            const bool baseBefore = job.platform->nav && job.platform->navDate < e.time.substr(0, 10);
            const double amount = baseBefore ? e.value - *job.platform->nav : changeAmountFromPercent(e.value, e.changePercent);
            quote.estimate =
                FundEstimate{e.value, e.changePercent, amount, e.time, kEstimateSourcePlatform, {}, 0, std::nullopt, {}};
        } else if (job.holdingsWanted && job.holdings && base) {
            std::vector<PricedHolding> priced;
            for (const auto& stock : job.holdings->holdings.stocks) {
                // Stocks without a quote are left out with their weight, so holdingsMove sees only
                // what is known and may decline when that is too little.
                if (const auto move = yuanMove(stock.symbol, changeOf(stockQuotes, stock.symbol), fx))
                    priced.push_back({stock.weight, *move});
            }
            const auto& share = job.holdings->stockShare;
            if (const auto move = holdingsMove(priced, share ? std::optional<double>(share->percent) : std::nullopt)) {
                const Calibration calibration = store->calibration(job.code);
                // With a raw move of +1.2 % and a scale of 0.8 the shown move is +0.96 %; on a
                // base of 2.1 that makes 2.12016.
                const double shown = move->changePercent * calibration.scale;
                const double value = *base * (1 + shown / 100);
                // The current minute is stamped only on `day` itself and before its close;
                // otherwise the estimate carries the close. At 10:30 with a close of 10:00 it
                // reads 10:00.
                const bool during = clock.date == day && clock.minutes < request.tradingDayClose;
                const std::string time = day + " " + clockText(during ? clock.minutes : request.tradingDayClose);
                quote.estimate = FundEstimate{value,
                                              shown,
                                              value - *base,
                                              time,
                                              kEstimateSourceHoldings,
                                              job.holdings->holdings.reportDate,
                                              move->coverage,
                                              share ? std::optional<double>(share->percent) : std::nullopt,
                                              calibration};
                // Both moves are handed over, because from the scaled one alone the effect of the
                // current scale could not be told apart later.
                store->noteEstimate(job.code, day, move->changePercent, shown);
            }
        }
        // A fund about which nothing usable is known is left out, not returned as an empty quote.
        if (!quote.estimate && !quote.netValue) continue;
        out.emplace_back(job.symbol, std::move(quote));
    }
    if (store) {
        // A record that cannot be written costs the calibration, not the answer.
        (void)store->save(clock.epochMinutes);
    }
    // One usable answer is enough for success, even if other requests failed. Otherwise the caller
    // gets the first failure, which is the platform's when that failed.
    if (!anyAnswer && firstFailure) return *firstFailure;
    return out;
}

nlohmann::ordered_json fundQuotesJson(const FundQuoteMap& quotes, const std::string& tradingDay) {
    // The ordered form keeps the symbols in the order of the request; the plain json type would
    // sort them.
    auto out = nlohmann::ordered_json::object();
    for (const auto& [symbol, quote] : quotes) {
        // The keys are set to null in advance, so a reader finds all four whatever is known.
        nlohmann::ordered_json record = {{"name", quote.name}, {"estimate", nullptr}, {"netValue", nullptr}, {"figure", nullptr}};
        if (quote.estimate) {
            const FundEstimate& e = *quote.estimate;
            nlohmann::ordered_json estimate = {{"value", e.value},   {"changePercent", e.changePercent},
                                               {"changeAmount", e.changeAmount}, {"time", e.time},
                                               {"source", e.source}};
            if (e.source == kEstimateSourceHoldings) {
                estimate["reportDate"] = e.reportDate;
                estimate["coverage"] = e.coverage;
                estimate["stockShare"] = e.stockShare ? nlohmann::ordered_json(*e.stockShare) : nullptr;
                estimate["scale"] = e.calibration.scale;
                estimate["errorPercent"] = e.calibration.meanAbsError ? nlohmann::ordered_json(*e.calibration.meanAbsError) : nullptr;
                estimate["errorDays"] = e.calibration.days;
                estimate["largeError"] = e.calibration.largeError;
            }
            record["estimate"] = std::move(estimate);
        }
        if (quote.netValue) {
            nlohmann::ordered_json change = nullptr;
            if (quote.netValue->changePercent) change = *quote.netValue->changePercent;
            record["netValue"] = {{"value", quote.netValue->value}, {"date", quote.netValue->date}, {"changePercent", change}};
        }
        // With `tradingDay` 2026-12-15, a value of the 15th wins over an estimate. A value of the
        // 14th gives way to an estimate of the 15th, but is shown when there is none. With only an
        // estimate from another day, `figure` stays null.
        const bool publishedForDay = quote.netValue && quote.netValue->date >= tradingDay;
        const bool estimateForDay = quote.estimate && quote.estimate->time.substr(0, 10) == tradingDay;
        if (publishedForDay || (!estimateForDay && quote.netValue)) {
            // A value from an earlier day is given with a change of 0, because its own change
            // belongs to that day and not to `tradingDay`.
            record["figure"] = {{"value", record["netValue"]["value"]},
                                {"changePercent", publishedForDay ? record["netValue"]["changePercent"] : nlohmann::ordered_json(0)},
                                {"source", kFigureSourcePublished},
                                {"date", quote.netValue->date}};
        } else if (estimateForDay) {
            // An estimate carries `time` where a published value carries `date`, so the two kinds
            // of figure differ in their keys as well as in `source`.
            record["figure"] = {{"value", quote.estimate->value},
                                {"changePercent", quote.estimate->changePercent},
                                {"source", quote.estimate->source},
                                {"time", quote.estimate->time}};
            if (quote.estimate->source == kEstimateSourceHoldings) record["figure"]["reportDate"] = quote.estimate->reportDate;
        }
        out[symbol] = std::move(record);
    }
    return out;
}

}  // namespace drovix::market
