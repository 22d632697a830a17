// The stored form of the AppState records. Reading is hand-written and
// lenient (a missing or mistyped field takes its default) so old and partial
// files load; writing keeps a fixed key order so stored files stay stable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"

namespace drovix::core {

// Writers: fixed key order, optional fields written only when present
// (currentPrice is written as null, as the snapshot record has it).
Json toJson(const Position& value);
Json toJson(const AccountGroup& value);
Json toJson(const MarketSnapshot& value);
Json toJson(const WatchIndex& value);
Json toJson(const Trade& value);
Json toJson(const PriceAlert& value);
Json toJson(const NewsItem& value);
Json toJson(const PetDefinition& value);
Json toJson(const PetSettings& value);
Json toJson(const Preferences& value);
Json toJson(const AppState& value);

// Readers: never throw; a value of the wrong type counts as missing.
Position positionFromJson(const Json& json);
AccountGroup accountGroupFromJson(const Json& json);
MarketSnapshot snapshotFromJson(const Json& json);
WatchIndex watchIndexFromJson(const Json& json);
Trade tradeFromJson(const Json& json);
PriceAlert priceAlertFromJson(const Json& json);
NewsItem newsItemFromJson(const Json& json);
PetDefinition petDefinitionFromJson(const Json& json);
// Fields missing from `json` come from `defaults`.
PetSettings petSettingsFromJson(const Json& json, const PetSettings& defaults);
Preferences preferencesFromJson(const Json& json);

// Small lenient accessors shared by the readers and the repair rules.
namespace json_read {
std::optional<double> number(const Json& object, const char* key);  // finite numbers only
std::optional<std::string> text(const Json& object, const char* key);
std::optional<bool> boolean(const Json& object, const char* key);
std::vector<std::string> texts(const Json& object, const char* key);
}  // namespace json_read

}  // namespace drovix::core
