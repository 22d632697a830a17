// The daily returns record: which trading day the program may write at a
// given instant, what an entry holds, how entries are stored as JSON, and the
// figures of a span of days (compound return, profit, best and worst day,
// the cumulative curve, the CSV export). Plain C++: the clock and the state
// come in as values.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/app_state.h"
#include "state/market_calendar.h"
#include "state/portfolio_returns.h"

namespace drovix::core {

struct HoldingDay {
    std::string symbol;
    std::string name;
    double changePercent = 0;
    double value = 0;  // in CNY when the day's `inCny`
    // An off-exchange fund recorded from an estimate: whose (kFundEstimate…),
    // until its published value corrects the entry; empty otherwise.
    std::string fundEstimate;
    bool operator==(const HoldingDay&) const = default;
};

// One account group's figures of a day (returns_history_groups.h).
struct GroupDay {
    std::string name;  // as the group was called that day
    double returnPercent = 0;
    double profit = 0;
    double value = 0;
    bool inCny = true;
    bool operator==(const GroupDay&) const = default;
};

struct ReturnsDay {
    std::string date;  // the trading day, "2026-12-15"
    double returnPercent = 0;
    double profit = 0;
    double value = 0;
    // False when a rate was missing and the sums are raw (as the panel shows them).
    bool inCny = true;
    std::vector<HoldingDay> holdings;
    // The CSI 300's move that day as the index bar had it; none when unquoted.
    std::optional<double> benchmarkPercent;
    // By group id, while the holdings are in more than one group; the day's
    // own figures above are those of all groups together.
    std::map<std::string, GroupDay> groups;
    bool operator==(const ReturnsDay&) const = default;
};

using ReturnsDays = std::map<std::string, ReturnsDay>;

// "cn", "hk" and "us" as far as the holdings take part in the day's return
// (US holdings only with `includeUSInReturn`).
std::set<std::string> returnMarkets(const AppState& state);

// The day the program may write (or correct) at `now`, and from when until
// when. A day is a Shanghai calendar date on which any of `markets` trades
// (the US by its own date). It opens when its last mainland or Hong Kong
// close has passed (half days included), or, for US-only holdings, at the US
// close. It stays open for corrections until the next of the markets opens;
// the US evening session of a day belongs to that day, so it corrects the
// entry rather than ending it. Days whose window passed are never written.
struct RecordingWindow {
    std::string date;
    // The markets whose closes open the window: the mainland's and Hong
    // Kong's that trade on the day, or the US for US-only holdings.
    std::set<std::string> closingMarkets;
    EpochMs opensAt = 0;
    EpochMs closesAt = 0;
    bool operator==(const RecordingWindow&) const = default;
};
std::optional<RecordingWindow> recordingWindow(EpochMs now, const std::set<std::string>& markets);

// Whether the holdings' figures are the window's day as it closed: every
// holding of a closing market was quoted at or after its market's close, and
// no US holding by an overnight quote taken after the day's US close (that
// session leads into the next day). Holdings whose market does not trade on
// the day, holdings never quoted and off-exchange funds (their own figures
// say what they are) do not hold the day back.
bool figuresCloseTheDay(const RecordingWindow& window, const AppState& state);

// Whether every holding of `market` that counts in the return was quoted at
// or after that market's close on `date` (see figuresCloseTheDay).
bool quotedSinceClose(const AppState& state, const std::string& market, const std::string& date);

// The closing price takes a moment to reach the quote services; figures of
// the after-hours session after that are trades past the close.
inline constexpr EpochMs kCloseSettleMs = 60'000;
// Whether a holding of `market` shows figures quoted during its after-hours
// session of `date`, later than kCloseSettleMs after the close.
bool quotedInAfterHours(const AppState& state, const std::string& market, const std::string& date);

// The entry of `date` from the holdings and their quotes as the panel shows
// them, except that a holding whose market has no session on `date` adds no
// change and no profit: its figures are an earlier day's, already counted.
ReturnsDay returnsDayOf(const std::string& date, const AppState& state, const FxRates& rates);

// A day recorded while `symbol` (an off-exchange fund) showed an estimate,
// corrected to its published change and value: the holding's figures, the
// day's value, profit and value-weighted return (weighted, as it was written,
// by the holdings the return counts: US ones only with `includeUSInReturn`).
// False when the entry holds no such estimated holding.
bool correctEstimatedFund(ReturnsDay& day, std::string_view symbol, double changePercent, double value,
                          bool includeUSInReturn);

// {"version": 1, "days": {"2026-12-15": {...}, …}}; holdings as short
// arrays [symbol, name, change %, value] to keep ten years small, a fifth
// element naming whose estimate a fund's figures were.
inline constexpr int kReturnsHistoryVersion = 1;
nlohmann::json returnsHistoryJson(const ReturnsDays& days);
// Nothing when the document is not such a record (or is of a newer
// version); entries that do not read are left out.
std::optional<ReturnsDays> returnsHistoryFromJson(const nlohmann::json& document);

// Removes the days recorded on a date when none of their holdings' markets
// traded by the exchanges' published closures (an older version, knowing no
// holidays past 2026, wrote New Year's Day 2027 as a trading day). A day
// without holdings, or one where any closure is only estimated or learned,
// stays. Answers how many went.
std::size_t dropDaysWithoutTrading(ReturnsDays& days);

// "2026-12-15" → the date `days` later (or earlier); the key unchanged when it is no date.
std::string shiftDateKey(std::string_view dateKey, int days);
// 0 = Monday … 6 = Sunday; -1 when the key is no date.
int weekdayOfDateKey(std::string_view dateKey);
int daysInMonth(int year, int month);

struct PeriodSummary {
    int recordedDays = 0;
    int daysUp = 0;
    int daysDown = 0;
    double compoundPercent = 0;  // the product of (1 + r), not the sum
    double profit = 0;           // in CNY: the days recorded in yuan only
    // Days recorded in raw sums of their holdings' own currencies, and
    // their profits summed as they are: no yuan amount, kept apart.
    int rawDays = 0;
    double rawProfit = 0;
    std::optional<ReturnsDay> best;
    std::optional<ReturnsDay> worst;
};
// The recorded days from `first` to `last` inclusive ("2026-12-01", "2026-12-31").
PeriodSummary summarizePeriod(const ReturnsDays& days, std::string_view first, std::string_view last);

// Compound return from the start of the span after each recorded day.
std::vector<double> cumulativeCurve(const ReturnsDays& days, std::string_view first, std::string_view last);

// UTF-8 with a byte-order mark, CRLF lines: 日期,收益率(%),收益(元),总市值(元),备注,
// and a last column 账户 naming the account when `account` is given; the note
// says "未折算汇率" on a day whose amounts are raw sums, not yuan.
std::string returnsCsv(const ReturnsDays& days, std::string_view first, std::string_view last,
                       std::string_view account = {});

}  // namespace drovix::core
