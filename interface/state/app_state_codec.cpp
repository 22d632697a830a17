/*
 * Turns the state records into JSON and back, one writer and one reader per record type, with the
 * AppState writer assembling the whole store from the smaller writers. Readers go through the
 * accessors in json_read, which answer "absent" for a missing key or a value of the wrong type,
 * and then apply a default. Position, AccountGroup, Trade and Preferences readers also collect
 * unknown keys in `extra`, which the matching writers append after their own fields; the other
 * record readers let unknown keys go. A new field in a record with `extra` therefore has to be
 * known to its writer and its reader together. Apart from a few bounds noted below, values are
 * taken as stored and not judged here.
 */
#include "state/app_state_codec.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace drovix::core {

namespace json_read {

// Integers count as numbers and come back as double; a quoted "12", a boolean or null counts as
// missing. The type is tested before get, which would throw on a mismatch.
std::optional<double> number(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    // Infinity and NaN stop here, so the range checks and casts in the readers can rely on
    // ordinary comparisons.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// An empty string is a present value: a caller's value_or default applies to a missing or mistyped
// key, not to "". A stored session of "" stays "" and does not become "closed".
std::optional<std::string> text(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// No conversion from numbers or text: 1 and "true" are treated as missing, so the caller's default
// stands.
std::optional<bool> boolean(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// A missing key and an empty array both give an empty list, so a caller that must tell them apart
// has to look at the key itself, as preferencesFromJson does for newsProviders.
std::vector<std::string> texts(const Json& object, const char* key) {
    std::vector<std::string> out;
    if (!object.is_object()) return out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        // One bad entry costs only itself: ["a", 3, "b"] reads as "a", "b", in stored order and
        // with duplicates kept.
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace json_read

namespace {

using namespace json_read;

// Absence becomes an explicit null, for a key that must be written either way. number() treats
// null as missing, so the value reads back as absent.
Json optionalNumber(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Bad entries are skipped without leaving a gap: [10, null, 11] gives 10, 11, so positions in the
// result need not match positions in the stored array.
std::vector<double> numbers(const Json& object, const char* key) {
    std::vector<double> out;
    if (!object.is_object()) return out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        if (item.is_number() && std::isfinite(item.get<double>())) out.push_back(item.get<double>());
    }
    return out;
}

}  // namespace

// Serves both the holdings and the watchlist, so a record moved between the two lists keeps the
// same stored form.
Json toJson(const Position& value) {
    // Json is an ordered type, so keys appear in the order they are inserted here. Reordering
    // these statements changes the layout of stored files.
    Json out = {{"id", value.id}, {"name", value.name}, {"symbol", value.symbol}, {"value", value.value}};
    if (value.manualChangePercent) out["manualChangePercent"] = *value.manualChangePercent;
    if (value.quantity) out["quantity"] = *value.quantity;
    if (value.costPrice) out["costPrice"] = *value.costPrice;
    // An empty group is left out, and the reader turns the missing key back into an empty string.
    if (!value.groupID.empty()) out["groupID"] = value.groupID;
    for (const auto& [key, item] : value.extra.items()) {
        // The record's own fields are already in place, so an entry in `extra` can never overwrite
        // one of them; it can only add a key that is not there yet.
        if (!out.contains(key)) out[key] = item;
    }
    return out;
}

Json toJson(const AccountGroup& value) {
    Json out = {{"id", value.id}, {"name", value.name}};
    for (const auto& [key, item] : value.extra.items()) {
        if (!out.contains(key)) out[key] = item;
    }
    return out;
}

Json toJson(const MarketSnapshot& value) {
    // The price key is present even when the price is unknown, while the two change figures below
    // are simply omitted.
    Json out = {{"currentPrice", optionalNumber(value.currentPrice)}};
    if (value.changeAmount) out["changeAmount"] = *value.changeAmount;
    if (value.changePercent) out["changePercent"] = *value.changePercent;
    out["trend"] = value.trend;
    out["isLive"] = value.isLive;
    out["session"] = value.session;
    out["updatedAt"] = value.updatedAt;
    if (!value.quotedAt.empty()) out["quotedAt"] = value.quotedAt;
    // The figure's time and the estimate note are stored only under a figure. A note on a snapshot
    // with an empty fundFigure is not written, which matches the reader: it looks at neither
    // without a recognised figure.
    if (!value.fundFigure.empty()) {
        out["fundFigure"] = value.fundFigure;
        out["fundFigureTime"] = value.fundFigureTime;
        const FundEstimateNote& note = value.fundEstimate;
        if (!note.source.empty()) {
            Json estimate = {{"source", note.source}};
            if (!note.reportDate.empty()) estimate["reportDate"] = note.reportDate;
            if (note.errorPercent) estimate["errorPercent"] = *note.errorPercent;
            // A zero day count and a false largeError are omitted because the reader gives the
            // same values for missing keys.
            if (note.errorDays) estimate["errorDays"] = note.errorDays;
            if (note.largeError) estimate["largeError"] = true;
            out["fundEstimate"] = std::move(estimate);
        }
    }
    return out;
}

Json toJson(const WatchIndex& value) {
    return {{"id", value.id},
            {"name", value.name},
            {"symbol", value.symbol},
            {"price", value.price},
            {"changeAmount", value.changeAmount},
            {"changePercent", value.changePercent}};
}

Json toJson(const Trade& value) {
    Json out = {{"id", value.id}, {"date", value.date}};
    // A trade without a type writes none here; if the reader put an unreadable `type` into
    // `extra`, the loop at the end writes that original value back.
    if (value.type) out["type"] = *value.type;
    out["category"] = value.category;
    out["name"] = value.name;
    out["symbol"] = value.symbol;
    out["price"] = value.price;
    if (value.buyPrice) out["buyPrice"] = *value.buyPrice;
    if (value.sellPrice) out["sellPrice"] = *value.sellPrice;
    if (value.quantity) out["quantity"] = *value.quantity;
    out["amount"] = value.amount;
    out["note"] = value.note;
    out["entryReasons"] = value.entryReasons;
    out["exitReasons"] = value.exitReasons;
    for (const auto& [key, item] : value.extra.items()) {
        if (!out.contains(key)) out[key] = item;
    }
    return out;
}

Json toJson(const PriceAlert& value) {
    Json out = {{"positionID", value.positionID}};
    if (value.lowerPrice) out["lowerPrice"] = *value.lowerPrice;
    if (value.upperPrice) out["upperPrice"] = *value.upperPrice;
    out["isEnabled"] = value.isEnabled;
    if (value.triggeredBoundary) out["triggeredBoundary"] = *value.triggeredBoundary;
    return out;
}

Json toJson(const NewsItem& value) {
    return {{"id", value.id},         {"title", value.title},           {"source", value.source},
            {"stock", value.stock},   {"link", value.link},             {"publishedAt", value.publishedAt},
            {"isImportant", value.isImportant}};
}

Json toJson(const PetDefinition& value) {
    return {{"id", value.id},
            {"name", value.name},
            {"category", value.category},
            {"tagline", value.tagline},
            {"featured", value.featured},
            {"source", value.source},
            {"actions", value.actions}};
}

Json toJson(const PetSettings& value) {
    return {{"scale", value.scale},
            {"primaryAction", value.primaryAction},
            {"hoverAction", value.hoverAction},
            {"positiveAction", value.positiveAction},
            {"negativeAction", value.negativeAction}};
}

Json toJson(const Preferences& value) {
    Json out = {
        {"priceColorStyle", value.priceColorStyle},
        {"includeUSInReturn", value.includeUSInReturn},
        {"returnDisplayMode", value.returnDisplayMode},
    };
    // Written only when set, so this key is missing from the JSON of a default Preferences.
    // preferencesFromJson relies on that JSON for its list of known keys and has to name this one
    // separately. Another conditionally written field would need the same treatment there.
    if (value.returnDisplayPositionID) out["returnDisplayPositionID"] = *value.returnDisplayPositionID;
    out["newsProviders"] = value.newsProviders;
    out["newsHoldingsOnly"] = value.newsHoldingsOnly;
    out["newsPushIntervalMinutes"] = value.newsPushIntervalMinutes;
    out["notificationsEnabled"] = value.notificationsEnabled;
    out["liveBroadcastEnabled"] = value.liveBroadcastEnabled;
    out["broadcastReturnsEnabled"] = value.broadcastReturnsEnabled;
    out["headphonesOnly"] = value.headphonesOnly;
    out["broadcastNewsScope"] = value.broadcastNewsScope;
    out["returnAnimationEnabled"] = value.returnAnimationEnabled;
    out["returnAnimationIntervalSeconds"] = value.returnAnimationIntervalSeconds;
    out["animationSpeedMultiplier"] = value.animationSpeedMultiplier;
    out["debugReturnOverrideEnabled"] = value.debugReturnOverrideEnabled;
    out["debugReturnOverrideValue"] = value.debugReturnOverrideValue;
    out["returnChangeBubbleEnabled"] = value.returnChangeBubbleEnabled;
    out["returnBubbleMarket"] = value.returnBubbleMarket;
    out["expandedWindowStaysOnTop"] = value.expandedWindowStaysOnTop;
    out["launchAtLogin"] = value.launchAtLogin;
    out["hideAmounts"] = value.hideAmounts;
    out["hidePercentages"] = value.hidePercentages;
    out["quietMode"] = value.quietMode;
    out["bossKeyShortcut"] = value.bossKeyShortcut;
    out["petGroupID"] = value.petGroupID;
    // Unknown settings go last, after the fixed keys, in the order in which they were read.
    for (const auto& [key, item] : value.extra.items()) {
        if (!out.contains(key)) out[key] = item;
    }
    return out;
}

// The nested lists and maps start as explicit array() or object() values. A default Json is null,
// so without this an empty list would be stored as null and not as [].
Json toJson(const AppState& value) {
    Json out = Json::object();
    out["version"] = value.version;
    Json positions = Json::array();
    for (const auto& item : value.positions) positions.push_back(toJson(item));
    out["positions"] = std::move(positions);
    Json watchlist = Json::array();
    for (const auto& item : value.watchlist) watchlist.push_back(toJson(item));
    out["watchlist"] = std::move(watchlist);
    Json groups = Json::array();
    for (const auto& item : value.groups) groups.push_back(toJson(item));
    out["groups"] = std::move(groups);
    Json markets = Json::object();
    // The map iterates in sorted id order, so the stored order does not depend on when a snapshot
    // was added. The same holds for the price alerts and pet settings below.
    for (const auto& [id, item] : value.markets) markets[id] = toJson(item);
    out["markets"] = std::move(markets);
    Json indices = Json::array();
    for (const auto& item : value.indices) indices.push_back(toJson(item));
    out["indices"] = std::move(indices);
    Json trades = Json::array();
    for (const auto& item : value.trades) trades.push_back(toJson(item));
    out["trades"] = std::move(trades);
    Json alerts = Json::object();
    for (const auto& [id, item] : value.priceAlerts) alerts[id] = toJson(item);
    out["priceAlerts"] = std::move(alerts);
    Json news = Json::array();
    for (const auto& item : value.news) news.push_back(toJson(item));
    out["news"] = std::move(news);
    out["hiddenNewsIDs"] = value.hiddenNewsIDs;
    out["notifiedNewsIDs"] = value.notifiedNewsIDs;
    out["newsBaselineEstablished"] = value.newsBaselineEstablished;
    Json pets = Json::array();
    for (const auto& item : value.importedPets) pets.push_back(toJson(item));
    out["importedPets"] = std::move(pets);
    out["selectedPetID"] = value.selectedPetID;
    Json settings = Json::object();
    for (const auto& [id, item] : value.petSettings) settings[id] = toJson(item);
    out["petSettings"] = std::move(settings);
    out["preferences"] = toJson(value.preferences);
    if (value.marketUpdatedAt) out["marketUpdatedAt"] = *value.marketUpdatedAt;
    // Top-level extras follow all known sections, and a section written above wins over an extra
    // of the same name.
    for (const auto& [key, item] : value.extra.items()) {
        if (!out.contains(key)) out[key] = item;
    }
    return out;
}

// Missing text becomes empty and a missing value becomes 0, while the optional figures stay
// absent, so "not given" remains distinct from a stored zero for manualChangePercent.
Position positionFromJson(const Json& json) {
    Position out;
    out.id = text(json, "id").value_or("");
    out.name = text(json, "name").value_or("");
    out.symbol = text(json, "symbol").value_or("");
    out.value = number(json, "value").value_or(0);
    out.manualChangePercent = number(json, "manualChangePercent");
    out.quantity = number(json, "quantity");
    // Quantity and cost price are judged separately, so one can survive without the other. A
    // rejected figure does not reach `extra` either, because its key is in kKnown, and the next
    // write no longer contains it.
    if (out.quantity && !validQuantity(*out.quantity)) out.quantity.reset();
    out.costPrice = number(json, "costPrice");
    if (out.costPrice && !validCostPrice(*out.costPrice)) out.costPrice.reset();
    out.groupID = text(json, "groupID").value_or("");
    // Must list every key the Position writer can emit, including the optional ones. A key left
    // out would also be copied into `extra` and be written back from there once the field itself
    // is cleared.
    static const std::set<std::string> kKnown = {"id", "name", "symbol", "value", "manualChangePercent",
                                                 "quantity", "costPrice", "groupID"};
    // items() also walks arrays, using the indexes as keys, so without this test a stored array
    // would fill `extra` with "0", "1" and so on.
    if (json.is_object()) {
        for (const auto& [key, item] : json.items()) {
            if (!kKnown.contains(key)) out.extra[key] = item;
        }
    }
    return out;
}

AccountGroup accountGroupFromJson(const Json& json) {
    AccountGroup out;
    out.id = text(json, "id").value_or("");
    out.name = text(json, "name").value_or("");
    if (json.is_object()) {
        for (const auto& [key, item] : json.items()) {
            // Same rule as for a holding: a mistyped id or name is dropped and not kept as an
            // unknown key.
            if (key != "id" && key != "name") out.extra[key] = item;
        }
    }
    return out;
}

// The snapshot has no `extra`, so keys not read here are gone after the next write.
MarketSnapshot snapshotFromJson(const Json& json) {
    MarketSnapshot out;
    out.currentPrice = number(json, "currentPrice");
    out.changeAmount = number(json, "changeAmount");
    out.changePercent = number(json, "changePercent");
    out.trend = numbers(json, "trend");
    out.isLive = boolean(json, "isLive").value_or(false);
    out.session = text(json, "session").value_or("closed");
    out.updatedAt = text(json, "updatedAt").value_or("");
    out.quotedAt = text(json, "quotedAt").value_or("");
    const std::string figure = text(json, "fundFigure").value_or("");
    // Only the four known figures are accepted. With any other text the figure, its time and the
    // estimate note all stay empty together, so a time never stands without a figure it belongs
    // to.
    if (figure == kFundFigureEstimate || figure == kFundFigurePending || figure == kFundFigurePublished ||
        figure == kFundFigurePrevious) {
        out.fundFigure = figure;
        out.fundFigureTime = text(json, "fundFigureTime").value_or("");
        // Calling find directly is fine at this point: a recognised figure was read from `json`,
        // so it must be an object.
        if (const auto note = json.find("fundEstimate"); note != json.end() && note->is_object()) {
            const std::string source = text(*note, "source").value_or("");
            // An unknown source discards the whole note, error figures included, since they mean
            // nothing without knowing whose estimate they describe.
            if (source == kFundEstimatePlatform || source == kFundEstimateHoldings) {
                out.fundEstimate.source = source;
                out.fundEstimate.reportDate = text(*note, "reportDate").value_or("");
                out.fundEstimate.errorPercent = number(*note, "errorPercent");
                const auto days = number(*note, "errorDays").value_or(0);
                // The range is tested on the double before the cast, because converting a value
                // outside int's range is undefined. 12.9 becomes 12, while -3 and 1001 both become
                // 0, which the writer then omits.
                out.fundEstimate.errorDays = days >= 0 && days <= 1000 ? static_cast<int>(days) : 0;
                out.fundEstimate.largeError = boolean(*note, "largeError").value_or(false);
            }
        }
    }
    return out;
}

// The figures here are plain doubles, so a missing price or change reads as 0 and cannot be told
// from a stored zero afterwards.
WatchIndex watchIndexFromJson(const Json& json) {
    WatchIndex out;
    out.id = text(json, "id").value_or("");
    out.name = text(json, "name").value_or("");
    out.symbol = text(json, "symbol").value_or("");
    out.price = number(json, "price").value_or(0);
    out.changeAmount = number(json, "changeAmount").value_or(0);
    out.changePercent = number(json, "changePercent").value_or(0);
    return out;
}

Trade tradeFromJson(const Json& json) {
    Trade out;
    out.id = text(json, "id").value_or("");
    out.date = text(json, "date").value_or("");
    // Any string is kept as the type, even one that is neither "buy" nor "sell"; such a trade
    // merely gets no side price below.
    out.type = text(json, "type");
    out.category = text(json, "category").value_or("spot");
    out.name = text(json, "name").value_or("");
    out.symbol = text(json, "symbol").value_or("");
    out.buyPrice = number(json, "buyPrice");
    out.sellPrice = number(json, "sellPrice");
    out.quantity = number(json, "quantity");
    // A trade written without its side's price falls back to that side's own
    // field; the amount then follows from price and quantity. A trade of no
    // known side has no side's field to fall back on.
    std::optional<double> sidePrice;
    if (out.type == "buy") sidePrice = out.buyPrice;
    if (out.type == "sell") sidePrice = out.sellPrice;
    // A stored price wins, even a stored 0. A "buy" with buyPrice 12.5, quantity 100 and neither
    // price nor amount gets price 12.5 here and amount 1250 on the next line, which is why price
    // has to be settled first.
    out.price = number(json, "price").value_or(sidePrice.value_or(0));
    out.amount = number(json, "amount").value_or(out.price * out.quantity.value_or(0));
    out.note = text(json, "note").value_or("");
    out.entryReasons = texts(json, "entryReasons");
    out.exitReasons = texts(json, "exitReasons");
    // `type` is left out of this list on purpose of the loop below, which decides about it case by
    // case.
    static const std::set<std::string> kKnown = {"id",       "date",   "category",  "name",         "symbol",
                                                 "price",    "buyPrice", "sellPrice", "quantity",   "amount",
                                                 "note",     "entryReasons", "exitReasons"};
    if (json.is_object()) {
        for (const auto& [key, item] : json.items()) {
            // A `type` that was read as text belongs to the field. One of another kind, such as
            // null or 3, left out.type absent and goes into `extra`, so the writer returns it
            // unchanged.
            const bool readAsType = key == "type" && out.type;
            if (!kKnown.contains(key) && !readAsType) out.extra[key] = item;
        }
    }
    return out;
}

// A missing limit stays absent and is not read as 0, which would be a real price boundary. An
// alert without a readable isEnabled loads switched off.
PriceAlert priceAlertFromJson(const Json& json) {
    PriceAlert out;
    out.positionID = text(json, "positionID").value_or("");
    out.lowerPrice = number(json, "lowerPrice");
    out.upperPrice = number(json, "upperPrice");
    out.isEnabled = boolean(json, "isEnabled").value_or(false);
    out.triggeredBoundary = text(json, "triggeredBoundary");
    return out;
}

NewsItem newsItemFromJson(const Json& json) {
    NewsItem out;
    out.id = text(json, "id").value_or("");
    out.title = text(json, "title").value_or("");
    out.source = text(json, "source").value_or("");
    out.stock = text(json, "stock").value_or("");
    out.link = text(json, "link").value_or("");
    out.publishedAt = text(json, "publishedAt").value_or("");
    out.isImportant = boolean(json, "isImportant").value_or(false);
    return out;
}

PetDefinition petDefinitionFromJson(const Json& json) {
    PetDefinition out;
    out.id = text(json, "id").value_or("");
    // Uses the id read on the line above, so the id must come first. Only a missing or mistyped
    // name falls back to it; a stored empty name stays empty.
    out.name = text(json, "name").value_or(out.id);
    out.category = text(json, "category").value_or("character");
    out.tagline = text(json, "tagline").value_or("");
    out.featured = boolean(json, "featured").value_or(false);
    out.source = text(json, "source").value_or("imported");
    out.actions = texts(json, "actions");
    return out;
}

// Each field falls back on its own, so a partial record mixes stored values with the caller's
// defaults. The initial values in the PetSettings struct never show through, as all five fields
// are assigned.
PetSettings petSettingsFromJson(const Json& json, const PetSettings& defaults) {
    PetSettings out;
    out.scale = number(json, "scale").value_or(defaults.scale);
    out.primaryAction = text(json, "primaryAction").value_or(defaults.primaryAction);
    out.hoverAction = text(json, "hoverAction").value_or(defaults.hoverAction);
    out.positiveAction = text(json, "positiveAction").value_or(defaults.positiveAction);
    out.negativeAction = text(json, "negativeAction").value_or(defaults.negativeAction);
    return out;
}

Preferences preferencesFromJson(const Json& json) {
    // Starts from the struct's own initial values, and each value_or below hands back the value
    // already in the field. The defaults therefore live in one place, the Preferences declaration.
    Preferences out;
    out.priceColorStyle = text(json, "priceColorStyle").value_or(out.priceColorStyle);
    out.includeUSInReturn = boolean(json, "includeUSInReturn").value_or(out.includeUSInReturn);
    out.returnDisplayMode = text(json, "returnDisplayMode").value_or(out.returnDisplayMode);
    out.returnDisplayPositionID = text(json, "returnDisplayPositionID");
    // An array replaces the default providers even when it is empty, so a user who switched all of
    // them off does not get them back. contains has to come before the lookup, since operator[] on
    // a const object requires the key to exist.
    if (json.is_object() && json.contains("newsProviders") && json["newsProviders"].is_array()) {
        out.newsProviders = texts(json, "newsProviders");
    }
    out.newsHoldingsOnly = boolean(json, "newsHoldingsOnly").value_or(out.newsHoldingsOnly);
    // A fractional count is no allowed value; leaving the default is what the
    // repair would give it anyway.
    if (auto minutes = number(json, "newsPushIntervalMinutes"); minutes && *minutes == std::trunc(*minutes) &&
                                                              std::abs(*minutes) < 1e6) {
        // The bound of one million keeps the cast within int's range. 5.0 is stored as 5, whereas
        // 2000000 leaves the default. Zero and negative whole numbers pass through here unchanged.
        out.newsPushIntervalMinutes = static_cast<int>(*minutes);
    }
    out.notificationsEnabled = boolean(json, "notificationsEnabled").value_or(out.notificationsEnabled);
    out.liveBroadcastEnabled = boolean(json, "liveBroadcastEnabled").value_or(out.liveBroadcastEnabled);
    out.broadcastReturnsEnabled = boolean(json, "broadcastReturnsEnabled").value_or(out.broadcastReturnsEnabled);
    out.headphonesOnly = boolean(json, "headphonesOnly").value_or(out.headphonesOnly);
    out.broadcastNewsScope = text(json, "broadcastNewsScope").value_or(out.broadcastNewsScope);
    out.returnAnimationEnabled = boolean(json, "returnAnimationEnabled").value_or(out.returnAnimationEnabled);
    // Same test as for the news interval: 45.0 gives 45, while 12.5 leaves the default of 30
    // seconds.
    if (auto seconds = number(json, "returnAnimationIntervalSeconds"); seconds && *seconds == std::trunc(*seconds) &&
                                                                     std::abs(*seconds) < 1e6) {
        out.returnAnimationIntervalSeconds = static_cast<int>(*seconds);
    }
    out.animationSpeedMultiplier = number(json, "animationSpeedMultiplier").value_or(out.animationSpeedMultiplier);
    out.debugReturnOverrideEnabled =
        boolean(json, "debugReturnOverrideEnabled").value_or(out.debugReturnOverrideEnabled);
    out.debugReturnOverrideValue = number(json, "debugReturnOverrideValue").value_or(out.debugReturnOverrideValue);
    out.returnChangeBubbleEnabled = boolean(json, "returnChangeBubbleEnabled").value_or(out.returnChangeBubbleEnabled);
    out.returnBubbleMarket = text(json, "returnBubbleMarket").value_or(out.returnBubbleMarket);
    out.expandedWindowStaysOnTop = boolean(json, "expandedWindowStaysOnTop").value_or(out.expandedWindowStaysOnTop);
    out.launchAtLogin = boolean(json, "launchAtLogin").value_or(out.launchAtLogin);
    out.hideAmounts = boolean(json, "hideAmounts").value_or(out.hideAmounts);
    out.hidePercentages = boolean(json, "hidePercentages").value_or(out.hidePercentages);
    out.quietMode = boolean(json, "quietMode").value_or(out.quietMode);
    out.bossKeyShortcut = text(json, "bossKeyShortcut").value_or(out.bossKeyShortcut);
    out.petGroupID = text(json, "petGroupID").value_or(out.petGroupID);
    if (json.is_object()) {
        // The known keys are taken from the writer itself, so a field it always writes is
        // recognised without a second list. A field added to the writer but not read above would
        // be lost on load: its key counts as known and is kept out of `extra`.
        const Json known = toJson(Preferences{});
        for (const auto& [key, item] : json.items()) {
            if (!known.contains(key) && key != "returnDisplayPositionID") out.extra[key] = item;
        }
    }
    return out;
}

}  // namespace drovix::core
