// Pure rules of the news poll: how a story is recognised again (its
// notification keys), which holdings the news service is asked about, how a
// fetched list is cleaned, filtered and ordered, and the steps that store a
// fetch in the AppState. No clock, no host: every rule runs on plain values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/app_state.h"
#include "state/market_calendar.h"

namespace drovix::pet {

inline constexpr std::size_t kNewsKept = 100;
inline constexpr std::size_t kNotifiedKeysKept = 600;
inline constexpr std::size_t kTitleKeyLength = 180;  // UTF-16 units, as stored keys were always cut
inline constexpr std::size_t kHoldingQueriesPerFetch = 6;

// "title-" + the title folded (NFKC, lower case) with every run of characters
// that are neither letters nor digits removed, cut to 180 units; a title with
// nothing left keeps its lower-cased self. Two providers' copies of one story
// that differ only in punctuation or full-width forms share this key.
std::string titleKey(std::string_view title);

// The item's id (when not empty) and its title key. An empty title has no
// title key: otherwise every untitled story would count as the same one.
std::vector<std::string> notificationKeys(const core::NewsItem& item);

bool alreadyNotified(const core::NewsItem& item, const std::unordered_set<std::string>& notifiedKeys);

// Unicode lower case (not just ASCII), as news titles and holding names need.
std::string lowerCase(std::string_view text);

// Provider ids joined by ",", then "|", then newsHoldingsOnly as true/false.
std::string sourceSignature(const core::Preferences& preferences);
// The provider part changed (and not only the holdings-only switch).
bool providersDiffer(const std::string& signatureA, const std::string& signatureB);

struct HoldingNewsQuery {
    std::string stock;
    std::string query;
    bool operator==(const HoldingNewsQuery&) const = default;
};

// One query per holding with a name, in order, duplicates dropped: the
// trimmed name, and the symbol's digits when it has at least four of them
// (a code finds a company's news better than its short name), else the name.
std::vector<HoldingNewsQuery> holdingNewsQueries(const std::vector<core::Position>& positions);

// Walks the holdings six at a time so that successive fetches cover them all
// without asking the search service about every holding each minute.
class HoldingQueryRotation {
public:
    std::vector<HoldingNewsQuery> next(const std::vector<HoldingNewsQuery>& all);

private:
    std::size_t counter_ = 0;
};

// Lower-cased trimmed name and symbol, and the symbol without its market
// prefix; keys shorter than two characters would match nearly anything.
std::vector<std::string> holdingMatchKeys(const std::vector<core::Position>& positions);

// The instant of a provider's publication text as "2026-01-01T00:00:00.000Z":
// 10-13 digits are Unix time (13 in milliseconds, else seconds); a date, a
// space and a time is Beijing time; other texts are read as ISO-8601 or
// RFC 2822 dates; what cannot be read is 1970-01-01T00:00:00.000Z.
std::string normalizedPublishedAt(std::string_view text);
// The instant of a normalised text (0 when unreadable).
core::EpochMs publishedInstant(std::string_view isoText);

// The items of a news answer, each with `publishedAt` normalised.
std::vector<core::NewsItem> readFetchedNews(std::vector<core::NewsItem> items);

// With `holdingsOnly`, only items whose stock and title mention a holding.
// Then newest first, the first 100.
std::vector<core::NewsItem> arrangeFetchedNews(std::vector<core::NewsItem> items, bool holdingsOnly,
                                               const std::vector<core::Position>& positions);

// Update steps.
// Adds keys to `notifiedNewsIDs`: duplicates removed (first kept), last 600 kept.
core::AppState markNotified(core::AppState state, const std::vector<std::string>& keys);

}  // namespace drovix::pet
