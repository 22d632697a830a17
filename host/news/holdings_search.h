// News about one holding: a keyword search of Eastmoney's article index,
// answered as JSONP; only hits published by Eastmoney are kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/command_args.h"
#include "host/market/http.h"
#include "host/news/news_item.h"
#include "host/news/news_request.h"
#include "host/commands/result.h"

namespace drovix::news {

// The compact JSON text of the search parameter, members in byte order.
std::string holdingsSearchParameter(std::string_view keyword);

// Path and query of the search request at time `nowMillis`.
std::string holdingsSearchPath(std::string_view keyword, std::int64_t nowMillis);

// The headers of the search request, in the order sent.
std::vector<net::HttpHeader> holdingsSearchHeaders(std::string_view keyword);

// A JSONP answer (raw bytes) to items about `stock`. The hits may be the
// cmsArticleWebOld member itself or its "list"; none at all is a failure.
Result<NewsList> parseHoldingsSearchAnswer(std::string_view body, std::string_view stock);

Result<NewsList> searchHoldingNews(const net::HttpClient& client, const HoldingQuery& query,
                                   const EpochMillisClock& clock = systemEpochMillis);

inline constexpr const char* kHoldingsSearchEndpoint = "eastmoney-search";
inline constexpr const char* kHoldingsSearchStatusPrefix = "东方财富持仓资讯返回 HTTP ";

}  // namespace drovix::news
