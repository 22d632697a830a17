// Addresses of the news sites' own pages, used as Referers and as the links
// of entries that bring none of their own.
#pragma once

#include <string>
#include <string_view>

namespace drovix::news {

inline constexpr const char* kNewsUserAgent = "Mozilla/5.0 Drovix-Windows/0.4.3";

inline constexpr const char* kEastmoneyDomain = "eastmoney.com";
inline constexpr const char* kEastmoneyFastNewsPage = "https://kuaixun.eastmoney.com/";
inline constexpr const char* kClsTelegraphPage = "https://www.cls.cn/telegraph";
inline constexpr const char* kJin10HomePage = "https://www.jin10.com/";
inline constexpr const char* kJin10Origin = "https://www.jin10.com";
inline constexpr const char* kJin10FlashHomePage = "https://flash.jin10.com/";

std::string eastmoneyArticlePage(std::string_view code);
std::string eastmoneySearchPage(std::string_view keyword);
std::string jin10FlashDetailPage(std::string_view id);

// The link of an Eastmoney entry: its own url when that is on Eastmoney's
// site, else the article page of its code, else the 7x24 page.
std::string eastmoneyLink(bool urlIsEastmoney, std::string_view url, std::string_view code);

}  // namespace drovix::news
