// Resolving a security name read from a screenshot to one search result.
// Brokerage apps print names their own way ("纳指科技ETF景顺", "中概互联网 ETF"),
// so a name is looked up under a few spellings and the results are scored
// against it; only a single clear winner counts, because a wrong code in a
// position is worse than an empty one the user must fill in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/market/search.h"

namespace drovix::panels {

// A security the host's search found; the editor reads its symbol, name,
// kind (instrumentName) and market (marketName).
using SearchResult = market::SearchResult;

// The securities of a search in their order, each symbol normalised (upper
// case); those without a symbol are left out.
std::vector<SearchResult> searchResultsOf(std::vector<market::SearchResult> found);

inline constexpr int kMinimumMatchScore = 70;
inline constexpr std::size_t kMaxMatchQueries = 3;

// Lower case without white space, dots, dashes, underscores and brackets.
std::string normalizedForMatch(std::string_view text);
// The part before the first "ETF", "LOF" or "基金" (any letter case).
std::string nameStem(std::string_view text);
int matchScore(std::string_view a, std::string_view b);
// The spellings to search for `name`, at most three, in the order to try.
std::vector<std::string> matchQueries(std::string_view name);

// Gathers the answers of one name's queries: one entry per symbol, a symbol
// found again keeps its place and takes the later record.
void collectResults(std::vector<SearchResult>& collected, const std::vector<SearchResult>& found);
// The single best-scoring result of at least kMinimumMatchScore; none on a tie.
std::optional<SearchResult> bestMatch(std::string_view name, const std::vector<SearchResult>& candidates);

}  // namespace drovix::panels
