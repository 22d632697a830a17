#include "host/news/news_commands.h"

#include "host/news/news_aggregation.h"

namespace drovix::news {

void registerNewsCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client) {
    registry.calls().news = [client](const NewsFetchRequest& request) {
        return fetchNews(*client, request.providers, request.holdingQueries);
    };
    registry.bind("fetch_news", [call = registry.calls().news](const CommandArgs& args) -> CommandResult {
        auto items = call({args.textList("providers"), args.holdingQueries("holdingQueries")});
        if (!items) return fail(items.error());
        return newsListJson(*items);
    });
}

}  // namespace drovix::news
