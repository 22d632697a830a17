#include "host/news/news_item.h"

namespace drovix::news {

nlohmann::ordered_json newsItemJson(const NewsItem& item) {
    return nlohmann::ordered_json{{"id", item.id},         {"stock", item.stock},
                                  {"title", item.title},   {"source", item.source},
                                  {"link", item.link},     {"publishedAt", item.publishedAt},
                                  {"isImportant", item.isImportant}};
}

nlohmann::ordered_json newsListJson(const NewsList& items) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& item : items) out.push_back(newsItemJson(item));
    return out;
}

}  // namespace drovix::news
