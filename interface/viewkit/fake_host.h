// A host whose answers the test gives one by one: every command a view-model
// or loop sends is kept with its completion until the test answers it.
// Test code only.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "viewkit/panel_text.h"

namespace drovix::panels::test_support {

struct FakeHost {
    struct Call {
        std::string command;
        nlohmann::json args;
        std::function<void(Result<std::string>)> done;
    };
    std::deque<Call> calls;
    std::size_t sent = 0;

    CommandInvoker invoker() {
        return [this](const std::string& command, const nlohmann::json& args,
                      std::function<void(Result<std::string>)> done) {
            ++sent;
            calls.push_back({command, args, std::move(done)});
        };
    }
    // The oldest open call, taken off the list unanswered.
    Call next() {
        Call call = std::move(calls.front());
        calls.pop_front();
        return call;
    }
    // Answers the oldest open call.
    Call answer(Result<std::string> result) {
        Call call = next();
        call.done(std::move(result));
        return call;
    }
    // Open calls of `command`.
    int count(const std::string& command) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.command == command; }));
    }
    // Answers every open call, each with what `answer` gives for it.
    void answerAll(const std::function<Result<std::string>(const Call&)>& answer) {
        auto open = std::move(calls);
        calls.clear();
        for (auto& call : open) call.done(answer(call));
    }
};

}  // namespace drovix::panels::test_support
