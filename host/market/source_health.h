// How each outside source has been answering during this run: its last
// success, its last failure with the failure's text, and how many calls in a
// row failed. The request layer notes transport failures and bad statuses; a
// source's parser notes whether the answer it read was usable. Nothing is
// written to disk: a restart starts every source afresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovix::net {

enum class SourceFailureKind {
    Transport,   // no connection, TLS, time limit
    HttpStatus,  // an answer outside 2xx
    Format,      // a 2xx answer that is not what the source used to send
};

struct SourceRecord {
    std::string source;  // the endpoint name ("cls-telegraph")
    std::optional<std::int64_t> lastSuccessMs;  // Unix milliseconds
    std::optional<std::int64_t> lastFailureMs;
    SourceFailureKind lastFailureKind = SourceFailureKind::Transport;
    int lastStatus = 0;           // the HTTP status of the last failure, 0 when it had none
    std::string lastError;        // the last failure's text
    int consecutiveFailures = 0;  // since the last success

    bool failing() const { return consecutiveFailures > 0; }
};

class SourceHealthBook {
public:
    using Clock = std::function<std::int64_t()>;  // Unix milliseconds
    explicit SourceHealthBook(Clock clock = systemMillis);

    void noteSuccess(std::string_view source);
    void noteFailure(std::string_view source, SourceFailureKind kind, int status, std::string text);

    // One source's record; a source never asked has none.
    std::optional<SourceRecord> record(std::string_view source) const;
    std::vector<SourceRecord> records() const;  // by source name

    static std::int64_t systemMillis();

private:
    SourceRecord& entry(std::string_view source);

    Clock clock_;
    mutable std::mutex mutex_;  // commands of the worker pool note at the same time
    std::map<std::string, SourceRecord, std::less<>> records_;
};

}  // namespace drovix::net
