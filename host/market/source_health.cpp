#include "host/market/source_health.h"

#include <utility>

namespace drovix::net {

SourceHealthBook::SourceHealthBook(Clock clock) : clock_(std::move(clock)) {}

std::int64_t SourceHealthBook::systemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SourceRecord& SourceHealthBook::entry(std::string_view source) {
    auto it = records_.find(source);
    if (it == records_.end()) {
        it = records_.emplace(std::string(source), SourceRecord{}).first;
        it->second.source = std::string(source);
    }
    return it->second;
}

void SourceHealthBook::noteSuccess(std::string_view source) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    auto& record = entry(source);
    record.lastSuccessMs = now;
    record.consecutiveFailures = 0;
}

void SourceHealthBook::noteFailure(std::string_view source, SourceFailureKind kind, int status, std::string text) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    auto& record = entry(source);
    record.lastFailureMs = now;
    record.lastFailureKind = kind;
    record.lastStatus = status;
    record.lastError = std::move(text);
    ++record.consecutiveFailures;
}

std::optional<SourceRecord> SourceHealthBook::record(std::string_view source) const {
    std::lock_guard lock(mutex_);
    const auto it = records_.find(source);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

std::vector<SourceRecord> SourceHealthBook::records() const {
    std::lock_guard lock(mutex_);
    std::vector<SourceRecord> out;
    out.reserve(records_.size());
    for (const auto& [name, record] : records_) out.push_back(record);
    return out;
}

}  // namespace drovix::net
