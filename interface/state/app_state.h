// The one record of everything the interface layer remembers, as typed
// records. Their stored form is in app_state_codec.h, repairs in
// state_normalize.h. Keys a record does not know ride along in its `extra`,
// so the records carry the JSON type.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/news/news_item.h"

namespace drovix::core {

using Json = nlohmann::ordered_json;

inline constexpr char kStateKey[] = "drovix-state-v1";
inline constexpr int kStateVersion = 1;

struct Position {
    std::string id;
    std::string name;
    std::string symbol;
    double value = 0;  // as typed; stands whenever no quantity and live price give one
    std::optional<double> manualChangePercent;
    // Shares or fund units held and the average cost per unit in the
    // holding's own currency; both absent for a holding known only by value.
    std::optional<double> quantity;
    std::optional<double> costPrice;
    // The account group the holding belongs to; repaired to the first group
    // when it names none that exists. Kept on a watched symbol so a move back
    // returns it to its account.
    std::string groupID;
    Json extra = Json::object();  // keys this version does not know, kept as stored
    bool operator==(const Position&) const = default;
};

// One brokerage account's holdings. Every holding belongs to exactly one, so
// the sum over the groups is the whole portfolio.
struct AccountGroup {
    std::string id;
    std::string name;
    Json extra = Json::object();  // keys this version does not know, kept as stored
    bool operator==(const AccountGroup&) const = default;
};

// Every watched symbol is polled with the holdings; past this many the quote
// requests grow without end, so further ones are refused and a longer stored
// list keeps its first entries.
inline constexpr std::size_t kMaxWatchedSymbols = 200;

// The group an old store's holdings load into, and the name an empty one gets.
inline constexpr char kDefaultGroupId[] = "default";
inline constexpr char kDefaultGroupName[] = "默认账户";
inline constexpr char kUnnamedGroupName[] = "未命名账户";
// The caption of the switch entry that shows every group together.
inline constexpr char kAllGroupsName[] = "全部账户";

// Largest quantity and cost price a holding may carry: beyond these the figure
// is a typing slip, and products of them stay far inside a double's exact range.
inline constexpr double kMaxHoldingQuantity = 1e10;
inline constexpr double kMaxCostPrice = 1e7;
// A stored quantity or cost price that is not a positive finite number below
// its cap is dropped on load, so the holding falls back to its typed value.
bool validQuantity(double quantity);
bool validCostPrice(double costPrice);

// Who made a fund's estimate: the platform (kFundEstimatePlatform), or the
// program itself from the fund's disclosed top holdings
// (kFundEstimateHoldings, with the holdings' report date and how far off
// such estimates were on recent evenings). Empty for a published value.
inline constexpr char kFundEstimatePlatform[] = "platform";
inline constexpr char kFundEstimateHoldings[] = "holdings";
struct FundEstimateNote {
    std::string source;
    std::string reportDate;               // "2026-09-30"
    std::optional<double> errorPercent;   // mean absolute error, percentage points
    int errorDays = 0;                    // how many evenings that mean covers
    bool largeError = false;
    bool operator==(const FundEstimateNote&) const = default;
};

struct MarketSnapshot {
    std::optional<double> currentPrice;  // null when unknown
    std::optional<double> changeAmount;
    std::optional<double> changePercent;
    std::vector<double> trend;
    bool isLive = false;
    std::string session = "closed";
    std::string updatedAt;
    // When the price and change were last taken from a quote (ISO-8601);
    // empty when unknown. `updatedAt` moves on every cycle, also when a closed
    // market keeps its stored figures, so it cannot tell a close from a
    // morning price.
    std::string quotedAt;
    // Off-exchange funds only, empty for everything else: which figure the
    // price is (kFundFigure…) and the estimate's time ("2026-12-15 14:35") or
    // the published value's date ("2026-12-15") it stands for.
    std::string fundFigure;
    std::string fundFigureTime;
    // With an estimate or pending figure: whose estimate it is.
    FundEstimateNote fundEstimate;
    bool operator==(const MarketSnapshot&) const = default;
};

// The day's estimate while the market trades; the estimate after the close
// until the day's value is published; the published value of the fund's
// latest trading day; an older published value standing in while nothing
// newer is known.
inline constexpr char kFundFigureEstimate[] = "estimate";
inline constexpr char kFundFigurePending[] = "pending";
inline constexpr char kFundFigurePublished[] = "published";
inline constexpr char kFundFigurePrevious[] = "previous";

struct WatchIndex {
    std::string id;
    std::string name;
    std::string symbol;
    double price = 0;
    double changeAmount = 0;
    double changePercent = 0;
    bool operator==(const WatchIndex&) const = default;
};

struct Trade {
    std::string id;
    std::string date;
    // "buy" or "sell"; a stored trade without one keeps it absent, and its
    // price then comes only from its own `price`.
    std::optional<std::string> type;
    std::string category = "spot";
    std::string name;
    std::string symbol;
    double price = 0;
    std::optional<double> buyPrice;
    std::optional<double> sellPrice;
    std::optional<double> quantity;
    double amount = 0;
    std::string note;
    std::vector<std::string> entryReasons;
    std::vector<std::string> exitReasons;
    Json extra = Json::object();  // keys this version does not know, kept as stored
    bool operator==(const Trade&) const = default;
};

struct PriceAlert {
    std::string positionID;
    std::optional<double> lowerPrice;
    std::optional<double> upperPrice;
    bool isEnabled = false;
    std::optional<std::string> triggeredBoundary;  // "upper" or "lower"
    bool operator==(const PriceAlert&) const = default;
};

// A news entry as the host's news service delivers it, kept as it came but
// for `publishedAt`, which is stored normalised.
using NewsItem = news::NewsItem;

struct PetDefinition {
    std::string id;
    std::string name;
    std::string category = "character";
    std::string tagline;
    bool featured = false;
    std::string source = "imported";
    std::vector<std::string> actions;
    bool operator==(const PetDefinition&) const = default;
    bool hasAction(const std::string& action) const;
};

struct PetSettings {
    double scale = 1;
    std::string primaryAction = "idle";
    std::string hoverAction = "waving";
    std::string positiveAction = "jump";
    std::string negativeAction = "failed";
    bool operator==(const PetSettings&) const = default;
};

struct Preferences {
    std::string priceColorStyle = "redUpGreenDown";
    bool includeUSInReturn = true;
    std::string returnDisplayMode = "totalPortfolio";
    std::optional<std::string> returnDisplayPositionID;
    std::vector<std::string> newsProviders = {"clsTelegraph", "jin10Flash"};
    bool newsHoldingsOnly = false;
    int newsPushIntervalMinutes = 5;
    bool notificationsEnabled = true;
    bool liveBroadcastEnabled = true;
    bool broadcastReturnsEnabled = false;
    bool headphonesOnly = true;
    std::string broadcastNewsScope = "importantEvents";
    bool returnAnimationEnabled = true;
    int returnAnimationIntervalSeconds = 30;
    double animationSpeedMultiplier = 1;
    bool debugReturnOverrideEnabled = false;
    double debugReturnOverrideValue = 0;
    bool returnChangeBubbleEnabled = true;
    std::string returnBubbleMarket = "cn";
    bool expandedWindowStaysOnTop = false;
    bool launchAtLogin = false;  // mirrored by the session's autostart entry
    // Discretion at work: "隐藏金额" masks every money figure, and with it
    // the percentages when the second switch is on; "低调模式" is the quiet
    // look; the "老板键" shortcut ("Ctrl+Alt+H", empty when off) hides every
    // window.
    bool hideAmounts = false;
    bool hidePercentages = false;
    bool quietMode = false;
    std::string bossKeyShortcut;
    // The group whose figures the pet and the popover show; empty for all of
    // them (also what an id of a deleted group repairs to).
    std::string petGroupID;
    // Keys this version does not know, kept as stored so a newer build's
    // settings survive a round trip through this one.
    Json extra = Json::object();
    bool operator==(const Preferences&) const = default;
};

struct AppState {
    int version = kStateVersion;
    std::vector<Position> positions;
    // Symbols watched without being held, in the user's order. They carry the
    // holding record so a move between the lists keeps everything, but no
    // return, weight or profit reads this list.
    std::vector<Position> watchlist;
    // The account groups in the user's order; never empty once normalised.
    std::vector<AccountGroup> groups;
    // Live data per holding and per watched symbol.
    std::map<std::string, MarketSnapshot> markets;
    std::vector<WatchIndex> indices;
    std::vector<Trade> trades;
    std::map<std::string, PriceAlert> priceAlerts;
    std::vector<NewsItem> news;
    std::vector<std::string> hiddenNewsIDs;
    std::vector<std::string> notifiedNewsIDs;
    bool newsBaselineEstablished = false;
    std::vector<PetDefinition> importedPets;
    std::string selectedPetID = "robot";
    std::map<std::string, PetSettings> petSettings;
    Preferences preferences;
    std::optional<std::string> marketUpdatedAt;
    Json extra = Json::object();  // unknown top-level keys, kept as stored
    bool operator==(const AppState&) const = default;

    const Position* findPosition(const std::string& id) const;
    const Position* findWatched(const std::string& id) const;
    // A holding or a watched symbol: what has live data and a price monitor.
    const Position* findTracked(const std::string& id) const;
    const AccountGroup* findGroup(const std::string& id) const;
};

}  // namespace drovix::core
