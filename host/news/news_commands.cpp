#include "host/news/news_commands.h"

#include "host/news/news_aggregation.h"

namespace drovix::news {

void registerNewsCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client) {
    registry.bind("fetch_news", [client](const CommandArgs& args) -> CommandResult {
        auto items = fetchNews(*client, args.textList("providers"), args.holdingQueries("holdingQueries"));
        if (!items) return fail(items.error());
        return newsListJson(*items);
    });
}

}  // namespace drovix::news
