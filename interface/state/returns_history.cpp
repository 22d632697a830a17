/*
 * Decides which trading day can be recorded at a given instant, builds that day's entry from
 * positions and quotes, and turns collected entries into JSON, CSV and period figures.
 * recordingWindow finds the date and its markets, figuresCloseTheDay tests the quotes against that
 * window, and returnsDayOf computes the entry, which correctEstimatedFund can amend later. Dates
 * travel as zero-padded year-month-day keys, so text order in the ReturnsDays map is calendar
 * order, and span lookups rely on this. The clock, the state and the rates arrive as arguments.
 */
#include "state/returns_history.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "state/benchmark.h"
#include "state/calendar_days.h"
#include "state/figure_age.h"
#include "state/number_format.h"
#include "state/returns_history_groups.h"
#include "host/commands/symbol.h"

namespace drovix::core {
namespace {

// Calendar days, not sessions: the searches step over weekends and holidays one date at a time and
// give up beyond this reach.
constexpr int kDaysLookedBack = 14;
constexpr int kDaysLookedAhead = 14;

std::optional<std::chrono::sys_days> parseDateKey(std::string_view key) {
    if (key.size() != 10 || key[4] != '-' || key[7] != '-') return std::nullopt;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
    if (std::sscanf(std::string(key).c_str(), "%4d-%2u-%2u", &year, &month, &day) != 3) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // Three numbers in the right places are not yet a date: 2026-02-30 gets this far and is turned
    // away here.
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd};
}

std::string dateKeyOf(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    char text[16];
    // The zero padding keeps keys sortable as text: "2026-02-01" comes before "2026-12-01", as
    // eachDayIn needs.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

bool isAsian(const std::string& market) { return market == "cn" || market == "hk"; }

std::optional<EpochMs> localInstant(const std::string& market, const std::string& date, int minutes) {
    return instantOfLocal(date, minutes, marketZone(market));
}

// When the day's closing figures are all in: the last mainland or Hong Kong
// close, else (US-only holdings) the US close. Nothing when none trades.
struct DayClose {
    EpochMs at = 0;
    bool byAsia = false;
};
std::optional<DayClose> dayClose(const std::string& date, const std::set<std::string>& markets) {
    std::optional<DayClose> close;
    for (const auto& market : markets) {
        if (!isAsian(market)) continue;
        const auto at = closeOfDay(market, date);
        // Keeps the latest close, so with mainland and Hong Kong holdings the day waits for
        // whichever market shuts last.
        if (at && (!close || *at > close->at)) close = DayClose{*at, true};
    }
    // Reached without a close when no Asian market is held or none trades on the date. A mixed
    // portfolio therefore falls back to the US close on a day when its Asian markets are shut.
    if (close || !markets.contains("us")) return close;
    const auto at = closeOfDay("us", date);
    if (!at) return std::nullopt;
    return DayClose{*at, false};
}

// marketHours answers nothing for a date without a session, and that absence is the whole test.
bool tradesOn(const std::string& market, const std::string& date) { return marketHours(market, date).has_value(); }

// The first opening of `market` after `after`, looking from `date` on.
std::optional<EpochMs> nextOpen(const std::string& market, const std::string& date, EpochMs after) {
    for (int ahead = 0; ahead <= kDaysLookedAhead; ++ahead) {
        const std::string day = shiftDateKey(date, ahead);
        const auto hours = marketHours(market, day);
        if (!hours) continue;
        const auto at = localInstant(market, day, hours->open);
        // The search starts on the date itself, so an opening that came before `after` has to be
        // passed over; otherwise the session that has just closed would count as the next one.
        if (at && *at > after) return at;
    }
    return std::nullopt;
}

double finiteOr0(double value) { return std::isfinite(value) ? value : 0; }

// A missing key, a value of another type and a number that is not finite all come back as nothing,
// so callers need only one check.
std::optional<double> numberAt(const nlohmann::json& node, const char* key) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads one stored entry. The return, profit and value are required and their absence discards the
// day; the other fields are optional and fall back to their defaults.
std::optional<ReturnsDay> dayFromJson(const std::string& date, const nlohmann::json& node) {
    if (!parseDateKey(date) || !node.is_object()) return std::nullopt;
    const auto ret = numberAt(node, "returnPercent");
    const auto profit = numberAt(node, "profit");
    const auto value = numberAt(node, "value");
    if (!ret || !profit || !value) return std::nullopt;
    ReturnsDay day;
    day.date = date;
    day.returnPercent = *ret;
    day.profit = *profit;
    day.value = *value;
    // An entry without the flag keeps the default of true and counts as a yuan day.
    if (const auto it = node.find("inCny"); it != node.end() && it->is_boolean()) day.inCny = it->get<bool>();
    day.benchmarkPercent = numberAt(node, "benchmarkPercent");
    if (const auto it = node.find("holdings"); it != node.end() && it->is_array()) {
        for (const auto& row : *it) {
            // A malformed row is skipped alone; the day and its other holdings stay. Elements past
            // the fifth are ignored.
            if (!row.is_array() || row.size() < 4 || !row[0].is_string() || !row[1].is_string() ||
                !row[2].is_number() || !row[3].is_number())
                continue;
            std::string estimate;
            if (row.size() > 4 && row[4].is_string() &&
                (row[4].get<std::string>() == kFundEstimatePlatform || row[4].get<std::string>() == kFundEstimateHoldings))
                estimate = row[4].get<std::string>();
            day.holdings.push_back({row[0].get<std::string>(), row[1].get<std::string>(),
                                    finiteOr0(row[2].get<double>()), finiteOr0(row[3].get<double>()), std::move(estimate)});
        }
    }
    if (const auto it = node.find("groups"); it != node.end()) day.groups = groupDaysFromJson(*it);
    return day;
}

// Rounded so that the stored text stays short and a re-read compares equal.
double rounded(double value, double scale) { return std::round(finiteOr0(value) * scale) / scale; }

// Visits the entries in date order, both ends included. A span whose `last` lies before `first`
// visits nothing, because the first key found is already past the end.
template <class Visit>
void eachDayIn(const ReturnsDays& days, std::string_view first, std::string_view last, Visit visit) {
    for (auto it = days.lower_bound(std::string(first)); it != days.end() && std::string_view(it->first) <= last; ++it) visit(it->second);
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes:
// a"b becomes "a""b". Without this such a name would split its row.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

// The set folds many positions into one entry per market. An empty result means nothing counts in
// the return, and recordingWindow then answers nothing.
std::set<std::string> returnMarkets(const AppState& state) {
    std::set<std::string> markets;
    for (const auto& position : state.positions) {
        const std::string market = marketOfSymbol(position.symbol);
        if (market == "us" && !state.preferences.includeUSInReturn) continue;
        markets.insert(market);
    }
    return markets;
}

// Walks back from today's Shanghai date to the latest day whose close has passed, then ends its
// window at the earliest following opening. With mainland and Hong Kong holdings, a Friday's
// window opens at the later of the two closes and normally runs over the weekend to Monday's first
// opening.
std::optional<RecordingWindow> recordingWindow(EpochMs now, const std::set<std::string>& markets) {
    if (markets.empty()) return std::nullopt;
    const std::string today = zoneClock(now, kShanghaiZone).dateKey;
    for (int back = 0; back <= kDaysLookedBack; ++back) {
        const std::string date = shiftDateKey(today, -back);
        const auto close = dayClose(date, markets);
        // Before today's close the loop moves on to an earlier day, whose window may still be
        // open, as it is in the early morning before the markets start.
        if (!close || close->at > now) continue;
        // The most recent closed day is the only candidate: an older one's
        // window ended when this one's markets opened.
        std::optional<EpochMs> until;
        for (const auto& market : markets) {
            // After an Asian close the US session of the same date is still to come and belongs to
            // this day, so its opening must not end the window.
            if (close->byAsia && market == "us") continue;
            const auto open = nextOpen(market, date, close->at);
            if (open && (!until || *open < *until)) until = open;
        }
        // During a session the previous day's window is over and today's has not begun, so nothing
        // may be written. The same answer is given when no next opening was found, as the window
        // would have no end.
        if (!until || now >= *until) return std::nullopt;
        std::set<std::string> closing;
        for (const auto& market : markets) {
            // Takes only markets on the side that set the close. US holdings beside Asian ones are
            // left out, since their session on this date may not have happened yet.
            if (isAsian(market) == close->byAsia && tradesOn(market, date)) closing.insert(market);
        }
        return RecordingWindow{date, std::move(closing), close->at, *until};
    }
    return std::nullopt;
}

namespace {

// The holdings of `market` whose snapshots tell how old the day's figures
// are: those that count in the return and are no off-exchange fund (its own
// figure says whether it is an estimate or a published value). A holding the
// quote poll has not reached yet is visited without a snapshot.
template <class Visit>
void eachQuotedHolding(const AppState& state, const std::string& market, Visit visit) {
    // Works per position, so a symbol held in two positions is visited twice, each time with the
    // snapshot stored under that position's id.
    for (const auto& position : state.positions) {
        const std::string own = marketOfSymbol(position.symbol);
        if (own != market || isOffExchangeFund(position.symbol)) continue;
        if (own == "us" && !state.preferences.includeUSInReturn) continue;
        const auto it = state.markets.find(position.id);
        visit(it == state.markets.end() ? nullptr : &it->second);
    }
}

}  // namespace

// Starts from true and lets a single late holding refuse. A market without a close on the date, or
// without quoted holdings, passes because there is nothing to wait for.
bool quotedSinceClose(const AppState& state, const std::string& market, const std::string& date) {
    const auto close = closeOfDay(market, date);
    if (!close) return true;
    bool since = true;
    eachQuotedHolding(state, market, [&](const MarketSnapshot* snapshot) {
        if (!snapshot) {
            since = false;  // the first quote cycle is still to come
            return;
        }
        // With a known time, only a time before the close refuses; one exactly at the close
        // passes. Without a time, a snapshot refuses only if it carries a price, so one with
        // neither does not hold the day back.
        const auto takenAt = figuresTakenAt(*snapshot);
        // A price of unknown age may be any earlier day's.
        if (takenAt ? *takenAt < *close : snapshot->currentPrice.has_value()) since = false;
    });
    return since;
}

// The reverse of quotedSinceClose: starts from false, and one holding with a late quote is enough.
bool quotedInAfterHours(const AppState& state, const std::string& market, const std::string& date) {
    const auto close = closeOfDay(market, date);
    if (!close) return false;
    bool after = false;
    eachQuotedHolding(state, market, [&](const MarketSnapshot* snapshot) {
        const auto takenAt = snapshot ? figuresTakenAt(*snapshot) : std::nullopt;
        // With a close at 16:00:00 a quote taken at 16:00:45 still counts as the closing price;
        // one at 16:01:30 counts as after hours if marketSession agrees.
        if (takenAt && *takenAt > *close + kCloseSettleMs &&
            marketSession(market, *takenAt) == Session::AfterHours)
            after = true;
    });
    return after;
}

// Two tests in turn: the closing markets must be quoted late enough, and US holdings must not be
// quoted too late.
bool figuresCloseTheDay(const RecordingWindow& window, const AppState& state) {
    for (const auto& market : window.closingMarkets) {
        if (!quotedSinceClose(state, market, window.date)) return false;
    }
    // Checked even when the US is not among the closing markets, because US holdings beside Asian
    // ones feed the same sums and an overnight price would bring the next day's move into this
    // entry.
    const auto usClose = closeOfDay("us", window.date);
    if (!usClose) return true;
    bool overnight = false;
    eachQuotedHolding(state, "us", [&](const MarketSnapshot* snapshot) {
        const auto takenAt = snapshot ? figuresTakenAt(*snapshot) : std::nullopt;
        if (takenAt && *takenAt > *usClose && marketSession("us", *takenAt, true) == Session::Overnight)
            overnight = true;
    });
    return !overnight;
}

// Builds the entry from a copy of the snapshots, so the changes zeroed for the record never reach
// the state that the caller holds.
ReturnsDay returnsDayOf(const std::string& date, const AppState& state, const FxRates& rates) {
    // A market shut on the date still shows its last session's move; that
    // move belongs to the day it was made.
    auto markets = state.markets;
    for (const auto& position : state.positions) {
        if (tradesOn(marketOfSymbol(position.symbol), date)) continue;
        // The index operator adds an empty snapshot for a position that had none, so such a
        // position also gets an explicit zero change.
        MarketSnapshot& snapshot = markets[position.id];
        snapshot.changePercent = 0;
        snapshot.changeAmount = 0;
    }
    const auto totals = portfolioTotals(state.positions, markets, state.preferences.includeUSInReturn, rates);
    ReturnsDay day;
    day.date = date;
    // Percentages keep four decimals and amounts two: 1.23456 is stored as 1.2346. Fixed rounding
    // lets an unchanged day compare equal to the stored one.
    day.returnPercent = rounded(totals.dailyReturnPercent, 1e4);
    day.profit = rounded(totals.dayProfit, 100);
    day.value = rounded(totals.value, 100);
    day.inCny = totals.inCny;
    if (const auto benchmark = benchmarkDayChange(state)) day.benchmarkPercent = rounded(*benchmark, 1e4);
    for (const auto& position : state.positions) {
        const auto it = markets.find(position.id);
        const MarketSnapshot* snapshot = it == markets.end() ? nullptr : &it->second;
        // Uses the same unit as the totals: converted to yuan when every sum is, and otherwise 1,
        // so that the holdings stay in their own currencies like the raw sums.
        const double factor = totals.inCny ? cnyRateOf(position.symbol, rates).value_or(1) : 1;
        // A pending fund figure counts as an estimate too, which leaves the holding open to a
        // later correction.
        const bool estimated = snapshot && (snapshot->fundFigure == kFundFigureEstimate ||
                                            snapshot->fundFigure == kFundFigurePending);
        // A negative market value is stored as 0. An estimate that names no source is put down to
        // the platform, because an empty mark would read as a final figure.
        day.holdings.push_back({position.symbol, position.name, rounded(dayChange(position, snapshot), 1e4),
                                rounded(std::max(0.0, marketValue(position, snapshot)) * factor, 100),
                                estimated ? (snapshot->fundEstimate.source.empty() ? std::string(kFundEstimatePlatform)
                                                                                  : snapshot->fundEstimate.source)
                                          : std::string()});
    }
    if (state.groups.size() > 1) {
        // Each account's figures under the same rule as the day's own.
        AppState atClose = state;
        // Moving `markets` out has to wait until here: the holdings loop above still reads
        // snapshots from it.
        atClose.markets = std::move(markets);
        day.groups = groupDaysOf(atClose, rates);
    }
    return day;
}

// Takes the estimate's share out of the day's sums and puts the published one in, without needing
// the old quotes. On false the entry is unchanged.
bool correctEstimatedFund(ReturnsDay& day, std::string_view symbol, double changePercent, double value,
                          bool includeUSInReturn) {
    // Needs both the symbol and an estimate mark. Since the mark is cleared at the end, repeating
    // the call cannot apply the same correction to that holding twice.
    const auto it = std::find_if(day.holdings.begin(), day.holdings.end(), [&](const HoldingDay& h) {
        return h.symbol == symbol && !h.fundEstimate.empty();
    });
    // A fall of 100 percent or more leaves no earlier value from which to work out an amount, so
    // it is refused along with figures that are not finite.
    if (it == day.holdings.end() || !std::isfinite(changePercent) || !std::isfinite(value) || changePercent <= -100) return false;
    value = std::max(0.0, value);
    // The return is weighted by the values of the holdings it counts; the
    // day's value counts every holding.
    double counted = 0;
    for (const auto& h : day.holdings)
        if (includeUSInReturn || marketOfSymbol(h.symbol) != "us") counted += h.value;
    const double weights = counted - it->value + value;
    // Example: the day stands at 1% on 400 counted, and the fund at 1% on 100. Published as 3% on
    // 102, the sum is 400 - 100 + 306 = 606, the weights are 402, and the return becomes 1.5075%.
    const double weighted = day.returnPercent * counted - it->changePercent * it->value + changePercent * value;
    // The old change and value are still needed here and in the next two sums, so the holding
    // itself is overwritten only after them.
    day.profit = rounded(day.profit - changeAmountFromPercent(it->value, it->changePercent) +
                             changeAmountFromPercent(value, changePercent),
                         100);
    // With no counted value left there is nothing to weigh by, and the return is set to 0 instead
    // of dividing by zero.
    day.returnPercent = weights > 0 ? rounded(weighted / weights, 1e4) : 0;
    day.value = rounded(day.value - it->value + value, 100);
    it->changePercent = rounded(changePercent, 1e4);
    it->value = rounded(value, 100);
    // Marks the figures as final; from now on the lookup above passes this holding by.
    it->fundEstimate.clear();
    return true;
}

nlohmann::json returnsHistoryJson(const ReturnsDays& days) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [date, day] : days) {
        nlohmann::json holdings = nlohmann::json::array();
        for (const auto& h : day.holdings) {
            nlohmann::json row = {h.symbol, h.name, h.changePercent, h.value};
            // The fifth element is written only for an estimate, so most rows can stay at four and
            // dayFromJson checks the size before reading it.
            if (!h.fundEstimate.empty()) row.push_back(h.fundEstimate);
            holdings.push_back(std::move(row));
        }
        entries[date] = {{"returnPercent", day.returnPercent},
                         {"profit", day.profit},
                         {"value", day.value},
                         {"inCny", day.inCny},
                         {"holdings", std::move(holdings)}};
        // Optional parts are left out instead of stored as null; on reading, a missing key gives
        // the same empty state.
        if (day.benchmarkPercent) entries[date]["benchmarkPercent"] = *day.benchmarkPercent;
        if (!day.groups.empty()) entries[date]["groups"] = groupDaysJson(day.groups);
    }
    return {{"version", kReturnsHistoryVersion}, {"days", std::move(entries)}};
}

// Checks the frame strictly and the entries loosely: a wrong version or shape refuses the whole
// document, while one unreadable day is dropped and the rest are kept.
std::optional<ReturnsDays> returnsHistoryFromJson(const nlohmann::json& document) {
    if (!document.is_object()) return std::nullopt;
    const auto version = document.find("version");
    const auto entries = document.find("days");
    if (version == document.end() || !version->is_number_integer() || entries == document.end() ||
        !entries->is_object())
        return std::nullopt;
    // Refusing a higher version keeps a newer record from being read with this layout and later
    // saved back without what it added.
    if (version->get<long long>() < 1 || version->get<long long>() > kReturnsHistoryVersion) return std::nullopt;
    ReturnsDays days;
    for (const auto& [date, node] : entries->items()) {
        if (auto day = dayFromJson(date, node)) days.emplace(date, std::move(*day));
    }
    return days;
}

std::string shiftDateKey(std::string_view dateKey, int days) {
    const auto parsed = parseDateKey(dateKey);
    if (!parsed) return std::string(dateKey);
    // Calculates on real calendar days, so month and year ends carry over: "2026-12-31" plus 1
    // gives "2027-01-01".
    return dateKeyOf(*parsed + std::chrono::days{days});
}

int weekdayOfDateKey(std::string_view dateKey) {
    const auto parsed = parseDateKey(dateKey);
    if (!parsed) return -1;
    // The ISO encoding runs from 1 for Monday to 7 for Sunday; taking one off gives a zero-based
    // index.
    return static_cast<int>(std::chrono::weekday{*parsed}.iso_encoding()) - 1;
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    // Lets the calendar find the last day, leap years included: February 2028 gives 29. A month
    // outside 1 to 12 has already returned 0.
    const std::chrono::year_month_day_last last{std::chrono::year{year},
                                                std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Gathers the figures in one pass. A span without entries gives zeros and no best or worst day.
PeriodSummary summarizePeriod(const ReturnsDays& days, std::string_view first, std::string_view last) {
    PeriodSummary summary;
    double growth = 1;
    eachDayIn(days, first, last, [&](const ReturnsDay& day) {
        ++summary.recordedDays;
        // A day at exactly 0 counts as neither up nor down, so the two counts can add up to less
        // than recordedDays.
        if (day.returnPercent > 0) ++summary.daysUp;
        if (day.returnPercent < 0) ++summary.daysDown;
        // Multiplies growth factors: +10% and then -10% gives 1.1 × 0.9 = 0.99, so the result is
        // -1%, not 0.
        growth *= 1 + day.returnPercent / 100;
        if (day.inCny) {
            summary.profit += day.profit;
        } else {
            ++summary.rawDays;
            summary.rawProfit += day.profit;
        }
        // The strict comparison keeps the earliest day on a tie. With a single recorded day, best
        // and worst are both that day.
        if (!summary.best || day.returnPercent > summary.best->returnPercent) summary.best = day;
        if (!summary.worst || day.returnPercent < summary.worst->returnPercent) summary.worst = day;
    });
    summary.compoundPercent = (growth - 1) * 100;
    return summary;
}

// One point per recorded day, with no gaps filled for other dates. Returns of 10 and -10 give the
// points 10 and -1, and the last point equals summarizePeriod's compoundPercent for the same span.
std::vector<double> cumulativeCurve(const ReturnsDays& days, std::string_view first, std::string_view last) {
    std::vector<double> curve;
    double growth = 1;
    eachDayIn(days, first, last, [&](const ReturnsDay& day) {
        growth *= 1 + day.returnPercent / 100;
        curve.push_back((growth - 1) * 100);
    });
    return curve;
}

std::string returnsCsv(const ReturnsDays& days, std::string_view first, std::string_view last,
                       std::string_view account) {
    std::string csv = "\xEF\xBB\xBF日期,收益率(%),收益(元),总市值(元),备注";
    csv += account.empty() ? "\r\n" : ",账户\r\n";
    // Carries its own leading comma, so that rows gain the extra column exactly when the header
    // does. It is the same for the whole export and is escaped once.
    const std::string accountField = account.empty() ? std::string() : "," + csvField(account);
    eachDayIn(days, first, last, [&](const ReturnsDay& day) {
        csv += csvField(day.date) + "," + formatDecimal(day.returnPercent, 2, 2, false) + "," +
               formatDecimal(day.profit, 2, 2, false) + "," + formatDecimal(day.value, 2, 2, false) + "," +
               (day.inCny ? "" : kNoFxRateText) + accountField + "\r\n";
    });
    return csv;
}

std::size_t dropDaysWithoutTrading(ReturnsDays& days) {
    // Both conditions matter: a closure from another source, or a date the calendar has no answer
    // for, is not proof enough to delete a recorded day.
    const auto publishedClosed = [](const std::string& market, const std::string& date) {
        const auto day = calendarDayBeforeLearning(market, date);
        return day && day->kind == DayKind::Closed && day->source == DaySource::Published;
    };
    return std::erase_if(days, [&](const auto& entry) {
        const ReturnsDay& day = entry.second;
        // all_of is true for an empty list, so without this check each day with no holdings would
        // be erased.
        if (day.holdings.empty()) return false;
        // One holding whose market is not known to be closed keeps the day: with the mainland shut
        // but Hong Kong trading, the entry stays.
        return std::all_of(day.holdings.begin(), day.holdings.end(), [&](const HoldingDay& holding) {
            return publishedClosed(marketOfSymbol(holding.symbol), day.date);
        });
    });
}

}  // namespace drovix::core
