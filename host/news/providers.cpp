#include "host/news/providers.h"

#include "host/market/json_lookup.h"
#include "host/market/text.h"
#include "host/news/news_request.h"
#include "host/news/news_sites.h"
#include "host/news/news_text.h"

namespace drovix::news {
namespace {

using nlohmann::json;

constexpr const char* kEastmoneyLabel = "东方财富";
constexpr const char* kClsLabel = "财联社";
constexpr const char* kJin10Label = "金十数据";
constexpr const char* kSinaLabel = "新浪财经";

constexpr const char* kHotTopic = "财经热点";

using text::contains;

template <class MapEntry>
NewsList mapEntries(const json& entries, MapEntry mapEntry) {
    NewsList items;
    items.reserve(entries.size());
    for (const auto& entry : entries) {
        if (auto item = mapEntry(entry)) items.push_back(std::move(*item));
    }
    return items;
}

std::optional<NewsItem> eastmoneyFastNewsItem(const json& entry) {
    std::string title = cleanText(memberText(entry, "title"));
    if (title.empty()) return std::nullopt;
    const std::string code = memberText(entry, "code");
    const std::string showTime = memberText(entry, "showTime");
    const std::string url = memberText(entry, "url");
    NewsItem item;
    item.id = "eastmoney-" + (code.empty() ? showTime : code) + "-" + title;
    item.stock = kHotTopic;
    item.source = kEastmoneyLabel;
    item.publishedAt = showTime;
    item.link = eastmoneyLink(contains(url, kEastmoneyDomain), url, code);
    item.title = std::move(title);
    return item;
}

std::optional<NewsItem> clsTelegraphItem(const json& entry) {
    std::string title;
    for (const char* key : {"title", "brief", "content"}) {
        title = cleanText(memberText(entry, key));
        if (!title.empty()) break;
    }
    if (title.empty()) return std::nullopt;
    const std::string shareUrl = memberText(entry, "shareurl");
    NewsItem item;
    item.id = "cls-" + memberIdText(entry, "id");
    item.stock = "财联社电报";
    item.title = std::move(title);
    item.source = kClsLabel;
    item.link = shareUrl.empty() ? std::string(kClsTelegraphPage) : shareUrl;
    item.publishedAt = memberJsonText(entry, "ctime");
    return item;
}

std::optional<NewsItem> jin10FlashItem(const json& entry) {
    const json* data = member(entry, "data");
    if (!data || !data->is_object()) return std::nullopt;
    std::string title = cleanText(memberText(*data, "title"));
    if (title.empty()) title = cleanText(memberText(*data, "content"));
    if (title.empty()) return std::nullopt;
    const std::string id = memberIdText(entry, "id");
    const json* important = member(entry, "important");
    NewsItem item;
    item.id = "jin10-" + id;
    item.stock = "金十快讯";
    item.title = std::move(title);
    item.source = kJin10Label;
    item.link = id.empty() ? std::string(kJin10FlashHomePage) : jin10FlashDetailPage(id);
    item.publishedAt = memberText(entry, "time");
    // Only the integer 1 marks an important flash; 1.0 or "1" do not.
    item.isImportant = important && important->is_number_integer() && *important == 1;
    return item;
}

std::optional<NewsItem> sinaRollItem(const json& entry) {
    std::string title = cleanText(memberText(entry, "title"));
    const std::string url = memberText(entry, "url");
    if (title.empty() || url.empty()) return std::nullopt;
    const std::string docId = memberText(entry, "docid");
    const std::string media = memberText(entry, "media_name");
    NewsItem item;
    item.id = "sina-" + (docId.empty() ? url : docId);
    item.stock = kHotTopic;
    item.title = std::move(title);
    item.source = media.empty() ? std::string(kSinaLabel) : media;
    item.link = url;
    item.publishedAt = memberText(entry, "ctime");
    return item;
}

// The three JSON sources: the list sits at a fixed place in the document.
template <class MapEntry>
Result<NewsList> parseJsonList(std::string_view label, std::string_view body, const std::string& listPointer,
                               std::string_view formatError, MapEntry mapEntry) {
    auto document = parseNewsJson(label, body);
    if (!document) return fail(document.error());
    const json* list = market::valueAt(*document, listPointer);
    if (!list || !list->is_array()) return fail(std::string(formatError));
    return mapEntries(*list, mapEntry);
}

struct ProviderSource {
    const char* id;
    const char* label;
    const char* endpoint;
    const char* path;
    std::vector<net::HttpHeader> extraHeaders;  // after the User-Agent, in this order
    const char* statusPrefix;
    Result<NewsList> (*parse)(std::string_view body);
};

const std::vector<ProviderSource>& providerSources() {
    static const std::vector<ProviderSource> sources{
        {kEastMoney, kEastmoneyLabel, "eastmoney-fastnews",
         "/comm/web/getFastNewsList?client=web&biz=web_724&fastColumn=102&sortEnd=&pageSize=60"
         "&req_trace=1710315450384",
         {{"Referer", kEastmoneyFastNewsPage}}, kNewsStatusPrefix, parseEastmoneyFastNews},
        {kClsTelegraph, kClsLabel, "cls-telegraph", "/telegraph",
         {{"Accept", "text/html,application/xhtml+xml"}}, kClsStatusPrefix, parseClsTelegraphPage},
        {kJin10Flash, kJin10Label, "jin10-flash", "/get_flash_list?channel=-8200&vip=1",
         {{"x-app-id", "Hq3sLd8WxM2pZc6G"}, {"x-version", "1.0.0"}, {"Referer", kJin10HomePage}},
         kNewsStatusPrefix, parseJin10Flash},
        {kSinaFinance, kSinaLabel, "sina-roll", "/api/roll/get?pageid=153&lid=2509&num=30&page=1", {},
         kNewsStatusPrefix, parseSinaRoll},
    };
    return sources;
}

}  // namespace

Result<NewsList> parseEastmoneyFastNews(std::string_view body) {
    return parseJsonList(kEastmoneyLabel, body, "/data/fastNewsList", "东方财富资讯格式已变化",
                         eastmoneyFastNewsItem);
}

Result<NewsList> parseJin10Flash(std::string_view body) {
    return parseJsonList(kJin10Label, body, "/data", "金十数据资讯格式已变化", jin10FlashItem);
}

Result<NewsList> parseSinaRoll(std::string_view body) {
    return parseJsonList(kSinaLabel, body, "/result/data", "新浪财经资讯格式已变化", sinaRollItem);
}

// The telegraph page embeds its first screen as the JSON of a Next.js
// script block; the block is cut out by its markers rather than by parsing
// the HTML around it.
Result<NewsList> parseClsTelegraphPage(std::string_view body) {
    const std::string page = net::utf8Lossy(body);
    const std::string_view text(page);
    const auto marker = text.find("__NEXT_DATA__");
    if (marker == std::string_view::npos) return fail("财联社页面缺少首屏数据");
    const auto open = text.find('{', marker);
    if (open == std::string_view::npos) return fail("财联社数据起点无效");
    const auto scriptEnd = text.find("</script>", open);
    if (scriptEnd == std::string_view::npos) return fail("财联社数据终点无效");
    const auto close = text.substr(open, scriptEnd - open).rfind('}');
    if (close == std::string_view::npos) return fail("财联社数据不完整");
    auto document = parseNewsJson(kClsLabel, text.substr(open, close + 1));
    if (!document) return fail(document.error());
    const json* list = market::valueAt(*document, "/props/initialState/roll_data");
    if (!list || !list->is_array()) return fail("财联社资讯格式已变化");
    return mapEntries(*list, clsTelegraphItem);
}

Result<NewsList> fetchProvider(const net::HttpClient& client, std::string_view providerId) {
    for (const auto& source : providerSources()) {
        if (providerId != source.id) continue;
        NewsRequest request{source.label, source.endpoint, source.path, {{"User-Agent", kNewsUserAgent}},
                            std::chrono::seconds(12), source.statusPrefix};
        request.headers.insert(request.headers.end(), source.extraHeaders.begin(), source.extraHeaders.end());
        auto body = fetchNewsBody(client, request);
        if (!body) return fail(body.error());
        return source.parse(*body);
    }
    return NewsList{};
}

}  // namespace drovix::news
