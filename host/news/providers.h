// The four flash-news sources: one fetch per provider id, each answer turned
// into NewsItems in the source's own order. Malformed entries are dropped;
// only a failed request or an answer of another shape is an error.
#pragma once

#include <string_view>

#include "host/market/http.h"
#include "host/news/news_item.h"
#include "host/result.h"

namespace drovix::news {

inline constexpr const char* kEastMoney = "eastMoney";
inline constexpr const char* kClsTelegraph = "clsTelegraph";
inline constexpr const char* kJin10Flash = "jin10Flash";
inline constexpr const char* kSinaFinance = "sinaFinance";

// Reads the source once. An id that names no source gives an empty list
// without a request.
Result<NewsList> fetchProvider(const net::HttpClient& client, std::string_view providerId);

// Answers as received (raw bytes) to items.
Result<NewsList> parseEastmoneyFastNews(std::string_view body);
Result<NewsList> parseClsTelegraphPage(std::string_view body);
Result<NewsList> parseJin10Flash(std::string_view body);
Result<NewsList> parseSinaRoll(std::string_view body);

inline constexpr const char* kNewsStatusPrefix = "资讯服务返回 HTTP ";
inline constexpr const char* kClsStatusPrefix = "财联社资讯返回 HTTP ";

}  // namespace drovix::news
