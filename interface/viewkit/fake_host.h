// A host whose answers the test gives one by one: every command or typed call
// a view-model or loop sends is kept with its completion until the test
// answers it. Test code only.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "viewkit/host_calls.h"
#include "viewkit/panel_text.h"

namespace drovix::panels::test_support {

struct FakeHost {
    struct Call {
        std::string command;
        nlohmann::json args;                             // a JSON command's
        std::function<void(Result<std::string>)> done;  // a JSON command's
        std::any request;                                // a typed call's request
        std::any completion;                             // a typed call's Completion<T>

        // The request of a typed call, as the caller made it.
        template <class Request>
        const Request& requestOf() const {
            return std::any_cast<const Request&>(request);
        }
        // Answers a typed call; T must be the call's answer type.
        template <class T>
        void reply(Result<T> result) const {
            std::any_cast<const Completion<T>&>(completion)(std::move(result));
        }
        bool typed() const { return completion.has_value(); }
    };
    std::deque<Call> calls;
    std::size_t sent = 0;

    CommandInvoker invoker() {
        return [this](const std::string& command, const nlohmann::json& args,
                      std::function<void(Result<std::string>)> done) {
            ++sent;
            calls.push_back({command, args, std::move(done), {}, {}});
        };
    }
    // Every typed call, each kept under the name of the command it stands for.
    HostCalls hostCalls() {
        HostCalls out;
        out.quotes = typed<market::QuoteRequest, market::QuoteMap>("fetch_quotes");
        out.fundEstimates = typed<market::FundEstimateRequest, market::FundQuoteMap>("fetch_fund_estimates");
        out.fxRates = typed<Ok, market::FxRateQuotes>("fetch_fx_rates");
        out.minuteTrend = typed<market::MinuteTrendRequest, std::vector<double>>("fetch_minute_trend");
        out.kline = typed<market::KlineRequest, std::vector<market::KlineBar>>("fetch_kline");
        out.intraday = typed<std::string, market::IntradayDay>("fetch_intraday");
        out.searchStocks = typed<std::string, std::vector<market::SearchResult>>("search_stocks");
        out.news = typed<news::NewsFetchRequest, news::NewsList>("fetch_news");
        return out;
    }
    // The oldest open call, taken off the list unanswered.
    Call next() {
        Call call = std::move(calls.front());
        calls.pop_front();
        return call;
    }
    // Answers the oldest open call (a JSON command).
    Call answer(Result<std::string> result) {
        Call call = next();
        call.done(std::move(result));
        return call;
    }
    // Answers the oldest open call (a typed call answering T).
    template <class T>
    Call answerWith(Result<T> result) {
        Call call = next();
        call.reply(std::move(result));
        return call;
    }
    // Open calls of `command`.
    int count(const std::string& command) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.command == command; }));
    }
    // Takes every open call off the list and hands each to `answer`, which
    // answers it (typed calls through Call::reply).
    void answerEach(const std::function<void(const Call&)>& answer) {
        auto open = std::move(calls);
        calls.clear();
        for (auto& call : open) answer(call);
    }
    // Answers every open JSON command with what `answer` gives for it.
    void answerAll(const std::function<Result<std::string>(const Call&)>& answer) {
        answerEach([&](const Call& call) { call.done(answer(call)); });
    }

private:
    template <class Request, class T>
    HostCall<Request, T> typed(const char* command) {
        return [this, command](Request request, Completion<T> done) {
            ++sent;
            calls.push_back({command, {}, {}, std::move(request), std::move(done)});
        };
    }
};

}  // namespace drovix::panels::test_support
