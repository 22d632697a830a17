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
    registry.bind("fetch_quotes", [client, credentials](const CommandArgs& args) -> CommandResult {
        const QuoteRequest request{args.textList("symbols"), args.textList("overnightSymbols"),
                                   args.textList("activeUsSymbols")};
        auto quotes = fetchQuotes(*client, credentials, request);
        if (!quotes) return fail(quotes.error());
        return quoteMapJson(*quotes);
    });

    registry.bind("fetch_minute_trend", [client, credentials](const CommandArgs& args) -> CommandResult {
        const MinuteTrendRequest request{args.text("symbol"), args.optionalText("overnightStart"),
                                         args.optionalText("overnightEnd")};
        auto prices = fetchMinuteTrend(*client, credentials, request);
        if (!prices) return fail(prices.error());
        return nlohmann::ordered_json(*prices);
    });

    registry.bind("fetch_fx_rates", [client](const CommandArgs&) -> CommandResult {
        auto rates = fetchFxRates(*client);
        if (!rates) return fail(rates.error());
        return fxRatesJson(*rates);
    });

    registry.bind("fetch_fund_estimates", [client, fundRecord](const CommandArgs& args) -> CommandResult {
        FundEstimateRequest request;
        request.symbols = args.textList("symbols");
        request.netValueSymbols = args.textList("netValueSymbols");
        request.tradingDay = args.optionalText("tradingDay").value_or("");
        if (request.tradingDay.empty()) request.tradingDay = defaultFundTradingDay(request.now);
        if (!isCalendarDay(request.tradingDay))
            return fail("invalid args `tradingDay` for command `fetch_fund_estimates`: not a date like 2026-12-15");
        if (const auto close = args.optionalText("tradingDayClose")) {
            const auto minutes = clockMinutes(*close);
            if (!minutes)
                return fail("invalid args `tradingDayClose` for command `fetch_fund_estimates`: not a time like 15:00");
            request.tradingDayClose = *minutes;
        }
        auto quotes = fetchFundEstimates(*client, request, fundRecord.get());
        if (!quotes) return fail(quotes.error());
        return fundQuotesJson(*quotes, request.tradingDay);
    });

    registry.bind("fetch_kline", [client](const CommandArgs& args) -> CommandResult {
        const auto period = klinePeriodOf(args.text("period"));
        if (!period) return fail("K线周期应为 day、week 或 month：" + args.text("period"));
        const KlineRequest request{args.text("symbol"), *period, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                                     args.count("count"), kKlineMaxBars)),
                                   args.optionalText("end")};
        auto bars = fetchKline(*client, request);
        if (!bars) return fail(bars.error());
        return klineJson(*bars);
    });

    registry.bind("fetch_intraday", [client](const CommandArgs& args) -> CommandResult {
        auto day = fetchIntraday(*client, args.text("symbol"));
        if (!day) return fail(day.error());
        return intradayJson(*day);
    });

    registry.bind("search_stocks", [client](const CommandArgs& args) -> CommandResult {
        auto results = searchStocks(*client, args.text("query"));
        if (!results) return fail(results.error());
        return searchResultsJson(*results);
    });
}

}  // namespace drovix::market
