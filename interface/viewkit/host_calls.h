// The host's services as the loops and view-models call them: one typed call
// each, its request and answer the host's own value types (host/service_calls.h),
// no JSON in between. A call runs where its command runs, on the dispatcher's
// pool for a network command, else at once on the caller's thread, and `done`
// runs later on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/commands/result.h"
#include "host/commands/service_calls.h"

namespace drovix::panels {

template <class T>
using Completion = std::function<void(Result<T>)>;
template <class Request, class T>
using HostCall = std::function<void(Request, Completion<T>)>;

// The stock search, which several view-models use on their own.
using SearchCall = HostCall<std::string, std::vector<market::SearchResult>>;

// Every member is empty outside the host shell (tests, previews); a caller
// then does nothing, or says it has no host.
struct HostCalls {
    HostCall<market::QuoteRequest, market::QuoteMap> quotes;
    HostCall<market::FundEstimateRequest, market::FundQuoteMap> fundEstimates;
    HostCall<Ok, market::FxRateQuotes> fxRates;
    HostCall<market::MinuteTrendRequest, std::vector<double>> minuteTrend;
    HostCall<market::KlineRequest, std::vector<market::KlineBar>> kline;
    HostCall<std::string, market::IntradayDay> intraday;
    SearchCall searchStocks;
    HostCall<news::NewsFetchRequest, news::NewsList> news;

    HostCall<local::PetImportRequest, local::ImportedPetRecord> importPetFolder;
    HostCall<Ok, std::vector<local::ImportedPetRecord>> listImportedPets;
    HostCall<std::string, std::string> importedPetSheet;
    HostCall<std::string, std::string> saveShareCard;
    HostCall<std::string, std::string> saveReturnsCsv;
    HostCall<Ok, std::string> createBackup;
    HostCall<local::BackupFileRequest, local::BackupSummary> inspectBackup;
    HostCall<local::BackupFileRequest, local::RestoredBackup> restoreBackup;
    HostCall<std::string, Ok> revealInFileManager;
    HostCall<std::vector<std::uint8_t>, std::vector<local::RecognizedPosition>> recognizeScreenshot;

    HostCall<market::AlpacaCredentials, Ok> saveAlpacaCredentials;
    HostCall<Ok, Ok> clearAlpacaCredentials;
    HostCall<Ok, bool> hasAlpacaCredentials;

    HostCall<AppOpenReport, Ok> reportAppOpen;
    HostCall<Ok, bool> hasUsageService;

    HostCall<Ok, std::vector<SourceHealth>> sourceHealth;
    HostCall<Ok, std::vector<SourceHealth>> recordedSourceHealth;
};

// Hands `visit` every typed call of `calls` with the name of the command it
// stands for and the registry's call it runs: the one list of them, which
// the host shell's calls and the tests' fake are both made from.
template <class Visit>
void eachHostCall(HostCalls& calls, Visit&& visit) {
    visit(calls.quotes, "fetch_quotes", &ServiceCalls::quotes);
    visit(calls.fundEstimates, "fetch_fund_estimates", &ServiceCalls::fundEstimates);
    visit(calls.fxRates, "fetch_fx_rates", &ServiceCalls::fxRates);
    visit(calls.minuteTrend, "fetch_minute_trend", &ServiceCalls::minuteTrend);
    visit(calls.kline, "fetch_kline", &ServiceCalls::kline);
    visit(calls.intraday, "fetch_intraday", &ServiceCalls::intraday);
    visit(calls.searchStocks, "search_stocks", &ServiceCalls::searchStocks);
    visit(calls.news, "fetch_news", &ServiceCalls::news);
    visit(calls.importPetFolder, "import_pet_folder", &ServiceCalls::importPetFolder);
    visit(calls.listImportedPets, "list_imported_pets", &ServiceCalls::listImportedPets);
    visit(calls.importedPetSheet, "load_imported_pet_sheet", &ServiceCalls::importedPetSheet);
    visit(calls.saveShareCard, "save_share_card", &ServiceCalls::saveShareCard);
    visit(calls.saveReturnsCsv, "save_returns_csv", &ServiceCalls::saveReturnsCsv);
    visit(calls.createBackup, "create_backup", &ServiceCalls::createBackup);
    visit(calls.inspectBackup, "inspect_backup", &ServiceCalls::inspectBackup);
    visit(calls.restoreBackup, "restore_backup", &ServiceCalls::restoreBackup);
    visit(calls.revealInFileManager, "reveal_in_explorer", &ServiceCalls::revealInFileManager);
    visit(calls.recognizeScreenshot, "recognize_position_screenshot", &ServiceCalls::recognizeScreenshot);
    visit(calls.saveAlpacaCredentials, "save_alpaca_credentials", &ServiceCalls::saveAlpacaCredentials);
    visit(calls.clearAlpacaCredentials, "clear_alpaca_credentials", &ServiceCalls::clearAlpacaCredentials);
    visit(calls.hasAlpacaCredentials, "has_alpaca_credentials", &ServiceCalls::hasAlpacaCredentials);
    visit(calls.reportAppOpen, "report_app_open", &ServiceCalls::reportAppOpen);
    visit(calls.hasUsageService, "has_usage_service", &ServiceCalls::hasUsageService);
    visit(calls.sourceHealth, "source_health", &ServiceCalls::sourceHealth);
    visit(calls.recordedSourceHealth, "recorded_source_health", &ServiceCalls::recordedSourceHealth);
}

}  // namespace drovix::panels
