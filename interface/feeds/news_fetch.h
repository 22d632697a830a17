// One news fetch as the interface asks for it: the providers chosen in the
// preferences, the holdings searched in rotation when only holdings' news is
// wanted, the answer cleaned, filtered and ordered. The rotation is the
// fetcher's own, so every fetch of one window walks through the holdings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/app_state.h"
#include "host/commands/result.h"
#include "feeds/news_keys.h"
#include "feeds/window_loop.h"

namespace drovix::pet {

class NewsFetch {
public:
    using Done = std::function<void(Result<std::vector<core::NewsItem>>)>;

    // Arguments of `fetch_news` for `state`; moves the rotation on when
    // holdings are searched.
    nlohmann::json requestArgs(const core::AppState& state);

    // Calls `fetch_news` and answers the arranged list, or the failure. Without
    // an invoker (outside the host shell) the answer is an empty list, at once.
    void run(const core::AppState& state, const CommandInvoker& invoke, Done done);

private:
    HoldingQueryRotation rotation_;
};

}  // namespace drovix::pet
