// One news entry as every source and the interface layer see it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drovix::news {

struct NewsItem {
    std::string id;           // source prefix + the source's own key
    std::string stock;        // the holding's name, or the source's fixed label
    std::string title;        // cleaned, never empty
    std::string source;       // publisher shown to the user
    std::string link;         // always present
    std::string publishedAt;  // as the source gives it; the interface layer normalises it
    bool isImportant = false;

    bool operator==(const NewsItem&) const = default;
};

using NewsList = std::vector<NewsItem>;

// Records with their keys in the fixed order id, stock, title, source, link,
// publishedAt, isImportant.
nlohmann::ordered_json newsItemJson(const NewsItem& item);
nlohmann::ordered_json newsListJson(const NewsList& items);

}  // namespace drovix::news
