// The four flash-news sources: one fetch per provider id, each answer turned
// into NewsItems in the source's own order. Malformed entries are dropped;
// only a failed request or an answer of another shape is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/market/http.h"
#include "host/news/news_item.h"
#include "host/news/news_request.h"
#include "host/commands/result.h"

namespace drovix::news {

inline constexpr const char* kEastMoney = "eastMoney";
inline constexpr const char* kClsTelegraph = "clsTelegraph";
inline constexpr const char* kJin10Flash = "jin10Flash";
inline constexpr const char* kSinaFinance = "sinaFinance";

// Reads the source once. An id that names no source gives an empty list
// without a request. The clock gives the time a request carries.
Result<NewsList> fetchProvider(const net::HttpClient& client, std::string_view providerId,
                               const EpochMillisClock& clock = systemEpochMillis);

// The endpoint name a provider reads ("cls-telegraph"); empty for an unknown id.
std::string_view providerEndpoint(std::string_view providerId);

// Answers as received (raw bytes) to items. A list that is empty, or holds
// no usable entry, is the source's failure.
Result<NewsList> parseEastmoneyFastNews(std::string_view body);
Result<NewsList> parseClsRollList(std::string_view body);
Result<NewsList> parseJin10Flash(std::string_view body);
Result<NewsList> parseSinaRoll(std::string_view body);

// The telegraph list's query at `nowSeconds`, signed over all its parameters:
// md5 of the sha1 of the sorted "name=value" pairs, both as lower-case hex.
std::string clsSignedQuery(std::int64_t nowSeconds);

inline constexpr const char* kNewsStatusPrefix = "资讯服务返回 HTTP ";
inline constexpr const char* kClsStatusPrefix = "财联社资讯返回 HTTP ";

}  // namespace drovix::news
