// One news fetch as the interface asks for it: the providers chosen in the
// preferences, the holdings searched in rotation when only holdings' news is
// wanted, the answer cleaned, filtered and ordered. The rotation is the
// fetcher's own, so every fetch of one window walks through the holdings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "host/news/news_aggregation.h"
#include "host/commands/result.h"
#include "feeds/news_keys.h"
#include "feeds/window_loop.h"
#include <nlohmann/json.hpp>

namespace drovix::pet {

class NewsFetch {
public:
    using Done = std::function<void(Result<std::vector<core::NewsItem>>)>;

    using Call = panels::HostCall<news::NewsFetchRequest, news::NewsList>;

    // The news request for `state`; moves the rotation on when holdings are
    // searched.
    news::NewsFetchRequest requestOf(const core::AppState& state);

    // Asks the host for news and answers the arranged list, or the failure.
    // Without a call (outside the host shell) the answer is an empty list, at once.
    void run(const core::AppState& state, const Call& fetch, Done done);

private:
    HoldingQueryRotation rotation_;
};

}  // namespace drovix::pet
