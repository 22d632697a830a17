#include "host/news/holdings_search.h"

#include "host/market/json_lookup.h"
#include "host/market/text.h"
#include "host/news/news_request.h"
#include "host/news/news_sites.h"
#include "host/news/news_text.h"

namespace drovix::news {
namespace {

using nlohmann::json;

constexpr const char* kLabel = "东方财富持仓";

using text::contains;

std::optional<NewsItem> holdingsSearchItem(const json& hit, std::string_view stock) {
    std::string title = cleanText(memberText(hit, "title"));
    if (title.empty()) return std::nullopt;
    const std::string url = memberText(hit, "url");
    const bool urlIsEastmoney = contains(lowerCase(url), kEastmoneyDomain);
    if (!urlIsEastmoney && !contains(lowerCase(cleanText(memberText(hit, "mediaName"))), "东方财富"))
        return std::nullopt;
    const std::string code = memberText(hit, "code");
    const std::string date = memberText(hit, "date");
    NewsItem item;
    item.id = "eastmoney-" + (code.empty() ? date + "-" + title : code);
    item.stock = std::string(stock);
    item.source = "东方财富";
    item.publishedAt = date;
    item.link = eastmoneyLink(urlIsEastmoney, url, code);
    item.title = std::move(title);
    return item;
}

}  // namespace

std::string holdingsSearchParameter(std::string_view keyword) {
    // ordered_json keeps the members exactly as written here, which is also
    // the byte order of their names.
    const nlohmann::ordered_json parameter{
        {"client", "web"},
        {"clientType", "web"},
        {"clientVersion", "curr"},
        {"keyword", std::string(keyword)},
        {"param",
         {{"cmsArticleWebOld",
           {{"pageIndex", 1},
            {"pageSize", 10},
            {"postTag", ""},
            {"preTag", ""},
            {"searchScope", "default"},
            {"sort", "default"}}}}},
        {"type", nlohmann::ordered_json::array({"cmsArticleWebOld"})},
        {"uid", ""},
    };
    return parameter.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string holdingsSearchPath(std::string_view keyword, std::int64_t nowMillis) {
    return "/search/jsonp?cb=lzjhlkNlcrxsdl&param=" + net::percentEncode(holdingsSearchParameter(keyword)) +
           "&_=" + std::to_string(nowMillis);
}

Result<NewsList> parseHoldingsSearchAnswer(std::string_view body, std::string_view stock) {
    const std::string decoded = net::utf8Lossy(body);
    const std::string_view text(decoded);
    const auto open = text.find('{');
    if (open == std::string_view::npos) return fail("东方财富持仓资讯起点无效");
    const auto close = text.rfind('}');
    if (close == std::string_view::npos || close < open) return fail("东方财富持仓资讯终点无效");
    auto document = parseNewsJson(kLabel, text.substr(open, close - open + 1));
    if (!document) return fail(document.error());
    // The hits are the member itself now; they used to sit in its "list".
    const json* hits = market::valueAt(*document, "/result/cmsArticleWebOld");
    if (hits && hits->is_object()) hits = member(*hits, "list");
    if (!hits || !hits->is_array()) return fail("东方财富持仓资讯格式已变化");
    // A request the service takes for a robot still gets 200, with no hits;
    // every holding's code has articles, so none at all is that refusal.
    if (hits->empty()) return fail("东方财富持仓资讯返回空结果");
    NewsList items;
    for (const auto& hit : *hits) {
        if (auto item = holdingsSearchItem(hit, stock)) items.push_back(std::move(*item));
    }
    return items;
}

Result<NewsList> searchHoldingNews(const net::HttpClient& client, const HoldingQuery& query,
                                   const EpochMillisClock& clock) {
    NewsRequest request{kLabel,
                        kHoldingsSearchEndpoint,
                        holdingsSearchPath(query.query, clock()),
                        holdingsSearchHeaders(query.query),
                        std::chrono::seconds(10),
                        kHoldingsSearchStatusPrefix};
    auto body = fetchNewsBody(client, request);
    if (!body) return fail(body.error());
    auto items = parseHoldingsSearchAnswer(*body, query.stock);
    net::noteAnswer(client, kHoldingsSearchEndpoint, items ? std::nullopt : std::optional<std::string>(items.error()));
    return items;
}

std::vector<net::HttpHeader> holdingsSearchHeaders(std::string_view keyword) {
    const std::string browser(net::requestValue("browser.user-agent"));
    // What the search page's script request carries: the service answers
    // anything that does not look like it with an always-empty result.
    return {{"User-Agent", browser},
            {"Accept", "*/*"},
            {"Accept-Language", "zh-CN,zh;q=0.9"},
            {"Cache-Control", "no-cache"},
            {"Pragma", "no-cache"},
            {"Referer", eastmoneySearchPage(keyword)},
            {"Origin", "https://so.eastmoney.com"},
            {"sec-ch-ua", std::string(net::requestValue("browser.sec-ch-ua"))},
            {"sec-ch-ua-mobile", "?0"},
            {"sec-ch-ua-platform", "\"Windows\""},
            {"sec-fetch-dest", "script"},
            {"sec-fetch-mode", "no-cors"},
            {"sec-fetch-site", "same-site"}};
}

}  // namespace drovix::news
