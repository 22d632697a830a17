// The sources the user relies on and how they have been answering: the
// commands that report each one's health, recorded during this run or found
// by asking every source once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/market/http.h"
#include "host/market/source_health.h"
#include "host/commands/source_health_report.h"

namespace drovix {

class CommandRegistry;

struct WatchedSource {
    const char* endpoint;  // the endpoint name the health is kept under
    const char* label;     // as the user knows it ("财联社电报")
    const char* market;    // whose trading hours count when it fails: "cn" or "us"
    const char* provider;  // the news provider id that reads it; "" for quote sources
};

// Every source the health view lists, in its order.
const std::vector<WatchedSource>& watchedSources();

// Asks every watched source once, all at the same time, each under its own
// time limit; the answers land in the client's health book.
void probeWatchedSources(const net::HttpClient& client);

// One entry per watched source, in list order, as the book has them.
std::vector<SourceHealth> sourceHealthReport(const net::SourceHealthBook& book);

// The report as the commands answer it: one object per entry with the
// members above, the instants and the status null when absent.
nlohmann::ordered_json sourceHealthJson(const std::vector<SourceHealth>& report);

// source_health probes, then reports; recorded_source_health reports what
// the run has seen so far without asking anyone.
void registerSourceHealthCommands(CommandRegistry& registry, std::shared_ptr<const net::HttpClient> client,
                                  std::shared_ptr<net::SourceHealthBook> book);

}  // namespace drovix
