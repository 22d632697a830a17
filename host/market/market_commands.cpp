#include "host/market/market_commands.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "host/commands/clock_text.h"
#include "host/market/fund_estimates.h"
#include "host/market/fund_sources.h"
#include "host/market/fx_rates.h"
#include "host/market/intraday.h"
#include "host/market/kline.h"
#include "host/market/minute_trend.h"
#include "host/market/quotes.h"
#include "host/market/search.h"

namespace drovix::market {
namespace {

// "2026-12-15" naming a day of the calendar, not only shaped like one.
bool isCalendarDay(const std::string& text) {
    if (!isDateKey(text)) return false;
    const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                          std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                          std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
    return day.ok();
}

}  // namespace

void registerMarketCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                            CredentialReader credentials, const std::filesystem::path& dataDir) {
    auto fundRecord = std::make_shared<FundEstimateStore>(dataDir.empty() ? std::filesystem::path()
                                                                          : dataDir / kFundEstimatesFile);
    ServiceCalls& calls = registry.calls();
    calls.quotes = [client, credentials](const QuoteRequest& request) {
        return fetchQuotes(*client, credentials, request);
    };
    calls.minuteTrend = [client, credentials](const MinuteTrendRequest& request) {
        return fetchMinuteTrend(*client, credentials, request);
    };
    calls.fxRates = [client] { return fetchFxRates(*client); };
    calls.fundEstimates = [client, fundRecord](const FundEstimateRequest& asked) -> Result<FundQuoteMap> {
        FundEstimateRequest request = asked;
        if (request.tradingDay.empty()) request.tradingDay = defaultFundTradingDay(request.now);
        if (!isCalendarDay(request.tradingDay))
            return fail("invalid args `tradingDay` for command `fetch_fund_estimates`: not a date like 2026-12-15");
        return fetchFundEstimates(*client, request, fundRecord.get());
    };
    calls.kline = [client](KlineRequest request) {
        request.count = std::min(request.count, kKlineMaxBars);
        return fetchKline(*client, request);
    };
    calls.intraday = [client](const std::string& symbol) { return fetchIntraday(*client, symbol); };
    calls.searchStocks = [client](const std::string& query) { return searchStocks(*client, query); };

    // The commands: their arguments decoded into the typed call's request,
    // its answer written as JSON.
    registry.bind("fetch_quotes", [call = calls.quotes](const CommandArgs& args) -> CommandResult {
        auto quotes = call({args.textList("symbols"), args.textList("overnightSymbols"), args.textList("activeUsSymbols")});
        if (!quotes) return fail(quotes.error());
        return quoteMapJson(*quotes);
    });

    registry.bind("fetch_minute_trend", [call = calls.minuteTrend](const CommandArgs& args) -> CommandResult {
        auto prices = call({args.text("symbol"), args.optionalText("overnightStart"), args.optionalText("overnightEnd")});
        if (!prices) return fail(prices.error());
        return nlohmann::ordered_json(*prices);
    });

    registry.bind("fetch_fx_rates", [call = calls.fxRates](const CommandArgs&) -> CommandResult {
        auto rates = call();
        if (!rates) return fail(rates.error());
        return fxRatesJson(*rates);
    });

    registry.bind("fetch_fund_estimates", [call = calls.fundEstimates](const CommandArgs& args) -> CommandResult {
        FundEstimateRequest request;
        request.symbols = args.textList("symbols");
        request.netValueSymbols = args.textList("netValueSymbols");
        request.tradingDay = args.optionalText("tradingDay").value_or("");
        // Settled here as well: the answer's figures are those of that day.
        if (request.tradingDay.empty()) request.tradingDay = defaultFundTradingDay(request.now);
        if (const auto close = args.optionalText("tradingDayClose")) {
            const auto minutes = clockMinutes(*close);
            if (!minutes)
                return fail("invalid args `tradingDayClose` for command `fetch_fund_estimates`: not a time like 15:00");
            request.tradingDayClose = *minutes;
        }
        auto quotes = call(request);
        if (!quotes) return fail(quotes.error());
        return fundQuotesJson(*quotes, request.tradingDay);
    });

    registry.bind("fetch_kline", [call = calls.kline](const CommandArgs& args) -> CommandResult {
        const auto period = klinePeriodOf(args.text("period"));
        if (!period) return fail("K线周期应为 day、week 或 month：" + args.text("period"));
        const KlineRequest request{args.text("symbol"), *period, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                                     args.count("count"), kKlineMaxBars)),
                                   args.optionalText("end")};
        auto bars = call(request);
        if (!bars) return fail(bars.error());
        return klineJson(*bars);
    });

    registry.bind("fetch_intraday", [call = calls.intraday](const CommandArgs& args) -> CommandResult {
        auto day = call(args.text("symbol"));
        if (!day) return fail(day.error());
        return intradayJson(*day);
    });

    registry.bind("search_stocks", [call = calls.searchStocks](const CommandArgs& args) -> CommandResult {
        auto results = call(args.text("query"));
        if (!results) return fail(results.error());
        return searchResultsJson(*results);
    });
}

}  // namespace drovix::market
