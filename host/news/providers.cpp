#include "host/news/providers.h"

#include "host/market/digest.h"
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

// Every source's list sits at a fixed place in its document. An empty list
// is the service's failure too: these feeds always carry the latest stories,
// so "nothing" means the service stopped answering in its old shape.
template <class MapEntry>
Result<NewsList> mapList(std::string_view label, const json* list, std::string_view formatError, MapEntry mapEntry) {
    if (!list || !list->is_array()) return fail(std::string(formatError));
    if (list->empty()) return fail(std::string(label) + "资讯返回空列表");
    auto items = mapEntries(*list, mapEntry);
    if (items.empty()) return fail(std::string(formatError));
    return items;
}

template <class MapEntry>
Result<NewsList> parseJsonList(std::string_view label, std::string_view body, const std::string& listPointer,
                               std::string_view formatError, MapEntry mapEntry) {
    auto document = parseNewsJson(label, body);
    if (!document) return fail(document.error());
    return mapList(label, market::valueAt(*document, listPointer), formatError, mapEntry);
}

std::string requestValue(const char* name) { return std::string(net::requestValue(name)); }

// The list page of the fast-news column; the service wants a new trace id
// with every call and answers 400 without one.
std::string eastmoneyFastNewsPath(std::int64_t) {
    return "/comm/web/getFastNewsList?client=web&biz=web_724&fastColumn=102&sortEnd=&pageSize=60&req_trace=" +
           requestTraceId();
}

std::string clsRollListPath(std::int64_t nowMillis) { return "/v1/roll/get_roll_list?" + clsSignedQuery(nowMillis / 1000); }

std::string jin10FlashPath(std::int64_t) { return "/get_flash_list?channel=-8200&vip=1"; }
std::string sinaRollPath(std::int64_t) { return "/api/roll/get?pageid=153&lid=2509&num=30&page=1"; }

std::vector<net::HttpHeader> eastmoneyFastNewsHeaders() { return {{"Referer", kEastmoneyFastNewsPage}}; }
std::vector<net::HttpHeader> clsRollListHeaders() {
    return {{"Accept", "application/json, text/plain, */*"}, {"Referer", kClsTelegraphPage}};
}
// A bare call answers 502: the flash page sends its app id and version.
std::vector<net::HttpHeader> jin10FlashHeaders() {
    return {{"x-app-id", requestValue("jin10-flash.app-id")},
            {"x-version", requestValue("jin10-flash.version")},
            {"Referer", kJin10HomePage},
            {"Origin", kJin10Origin}};
}
std::vector<net::HttpHeader> noHeaders() { return {}; }

struct ProviderSource {
    const char* id;
    const char* label;
    const char* endpoint;
    std::string (*path)(std::int64_t nowMillis);     // built anew for every request
    std::vector<net::HttpHeader> (*extraHeaders)();  // after the User-Agent, in this order
    const char* statusPrefix;
    Result<NewsList> (*parse)(std::string_view body);
};

const std::vector<ProviderSource>& providerSources() {
    static const std::vector<ProviderSource> sources{
        {kEastMoney, kEastmoneyLabel, "eastmoney-fastnews", eastmoneyFastNewsPath, eastmoneyFastNewsHeaders,
         kNewsStatusPrefix, parseEastmoneyFastNews},
        {kClsTelegraph, kClsLabel, "cls-telegraph", clsRollListPath, clsRollListHeaders, kClsStatusPrefix,
         parseClsRollList},
        {kJin10Flash, kJin10Label, "jin10-flash", jin10FlashPath, jin10FlashHeaders, kNewsStatusPrefix,
         parseJin10Flash},
        {kSinaFinance, kSinaLabel, "sina-roll", sinaRollPath, noHeaders, kNewsStatusPrefix, parseSinaRoll},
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

std::string clsSignedQuery(std::int64_t nowSeconds) {
    // The parameters in byte order of their names: the order the signature
    // is computed over, and sent in the same order.
    const std::string query = "app=" + requestValue("cls-telegraph.app") + "&category=&last_time=" +
                              std::to_string(nowSeconds) + "&os=web&refresh_type=1&rn=50&sv=" +
                              requestValue("cls-telegraph.sv");
    return query + "&sign=" + net::md5Hex(net::sha1Hex(query));
}

// The list answers errno 0 with its entries, or another errno and a reason
// ("10012", "签名错误") with status 200.
Result<NewsList> parseClsRollList(std::string_view body) {
    auto document = parseNewsJson(kClsLabel, body);
    if (!document) return fail(document.error());
    if (const json* code = member(*document, "errno"); code && !(code->is_number_integer() && *code == 0)) {
        // Both come from the service: kept short, and whole characters.
        const auto brief = [](const std::string& text) { return net::utf8Lossy(std::string_view(text).substr(0, 120)); };
        const std::string reason = brief(memberText(*document, "msg"));
        return fail("财联社资讯返回错误 " + brief(code->dump()) + (reason.empty() ? "" : "：" + reason));
    }
    return mapList(kClsLabel, market::valueAt(*document, "/data/roll_data"), "财联社资讯格式已变化", clsTelegraphItem);
}

Result<NewsList> fetchProvider(const net::HttpClient& client, std::string_view providerId,
                               const EpochMillisClock& clock) {
    for (const auto& source : providerSources()) {
        if (providerId != source.id) continue;
        NewsRequest request{source.label, source.endpoint, source.path(clock()), {{"User-Agent", kNewsUserAgent}},
                            std::chrono::seconds(12), source.statusPrefix};
        const auto extra = source.extraHeaders();
        request.headers.insert(request.headers.end(), extra.begin(), extra.end());
        auto body = fetchNewsBody(client, request);
        if (!body) return fail(body.error());
        auto items = source.parse(*body);
        net::noteAnswer(client, source.endpoint,
                        items ? std::nullopt : std::optional<std::string>(items.error()));
        return items;
    }
    return NewsList{};
}

std::string_view providerEndpoint(std::string_view providerId) {
    for (const auto& source : providerSources()) {
        if (providerId == source.id) return source.endpoint;
    }
    return {};
}

}  // namespace drovix::news
