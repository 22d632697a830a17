// How one watched source has been answering, as the health reports show it:
// a plain record, so the interface's rules can read it without the request
// layer behind the commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace drovix {

// One watched source as the health reports show it.
struct SourceHealth {
    std::string source;    // endpoint name ("cls-telegraph")
    std::string label;     // "财联社电报"
    std::string market;    // "cn" or "us": whose trading time an outage counts in
    std::string provider;  // the news provider id reading it; "" for quote sources
    std::string state;     // "ok", "failing", "formatChanged" or "unknown"
    std::optional<std::int64_t> lastSuccessAt;  // Unix ms
    std::optional<std::int64_t> lastFailureAt;
    int consecutiveFailures = 0;
    std::optional<int> httpStatus;  // of the last failure, when it had one
    std::string lastError;          // of the last failure, while failing
    bool operator==(const SourceHealth&) const = default;
};

}  // namespace drovix
