#include "host/news/news_sites.h"

#include "host/market/http.h"

namespace drovix::news {

std::string eastmoneyArticlePage(std::string_view code) {
    return "https://finance.eastmoney.com/a/" + std::string(code) + ".html";
}

std::string eastmoneySearchPage(std::string_view keyword) {
    return "https://so.eastmoney.com/news/s?keyword=" + net::percentEncode(keyword);
}

std::string jin10FlashDetailPage(std::string_view id) { return "https://flash.jin10.com/detail/" + std::string(id); }

std::string eastmoneyLink(bool urlIsEastmoney, std::string_view url, std::string_view code) {
    if (urlIsEastmoney) return std::string(url);
    if (!code.empty()) return eastmoneyArticlePage(code);
    return kEastmoneyFastNewsPage;
}

}  // namespace drovix::news
