// News about one holding: a keyword search of Eastmoney's article index,
// answered as JSONP; only hits published by Eastmoney are kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/command_args.h"
#include "host/market/http.h"
#include "host/news/news_item.h"
#include "host/result.h"

namespace drovix::news {

// Milliseconds since 1970-01-01 UTC; the cache-busting query value.
using EpochMillisClock = std::function<std::int64_t()>;
std::int64_t systemEpochMillis();

// The compact JSON text of the search parameter, members in byte order.
std::string holdingsSearchParameter(std::string_view keyword);

// Path and query of the search request at time `nowMillis`.
std::string holdingsSearchPath(std::string_view keyword, std::int64_t nowMillis);

// A JSONP answer (raw bytes) to items about `stock`.
Result<NewsList> parseHoldingsSearchAnswer(std::string_view body, std::string_view stock);

Result<NewsList> searchHoldingNews(const net::HttpClient& client, const HoldingQuery& query,
                                   const EpochMillisClock& clock = systemEpochMillis);

inline constexpr const char* kHoldingsSearchStatusPrefix = "东方财富持仓资讯返回 HTTP ";

}  // namespace drovix::news
