// The host's services as plain C++ calls: what the JSON commands of the same
// names run, without the JSON. The program's own windows call these (through
// the dispatcher's pool); the JSON commands, which drovix-invoke, the fuzz
// targets and QML reach, are thin wrappers over the very same functions, so
// both answer alike by construction. Each call runs on the calling thread;
// the data services may block on the network and may run on several threads
// at once, the local ones run where their commands run (the command table's
// runsOnWorkerPool).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/commands/result.h"
#include "host/commands/source_health_commands.h"
#include "host/commands/usage_report.h"
#include "host/local/backup_archive.h"
#include "host/local/imported_pets.h"
#include "host/local/position_rows.h"
#include "host/market/alpaca.h"

#include "host/market/fund_estimates.h"
#include "host/market/fx_rates.h"
#include "host/market/intraday.h"
#include "host/market/kline.h"
#include "host/market/minute_trend.h"
#include "host/market/quotes.h"
#include "host/market/search.h"
#include "host/news/news_aggregation.h"

namespace drovix {

struct ServiceCalls {
    // fetch_quotes
    std::function<Result<market::QuoteMap>(const market::QuoteRequest&)> quotes;
    // fetch_fund_estimates; an empty trading day is today's (defaultFundTradingDay)
    std::function<Result<market::FundQuoteMap>(const market::FundEstimateRequest&)> fundEstimates;
    // fetch_fx_rates
    std::function<Result<market::FxRateQuotes>()> fxRates;
    // fetch_minute_trend
    std::function<Result<std::vector<double>>(const market::MinuteTrendRequest&)> minuteTrend;
    // fetch_kline (a count above kKlineMaxBars asks for that many)
    std::function<Result<std::vector<market::KlineBar>>(const market::KlineRequest&)> kline;
    // fetch_intraday, by symbol
    std::function<Result<market::IntradayDay>(const std::string&)> intraday;
    // search_stocks, by the query text
    std::function<Result<std::vector<market::SearchResult>>(const std::string&)> searchStocks;
    // fetch_news
    std::function<Result<news::NewsList>(const news::NewsFetchRequest&)> news;

    // import_pet_folder
    std::function<Result<local::ImportedPetRecord>(const local::PetImportRequest&)> importPetFolder;
    // list_imported_pets
    std::function<Result<std::vector<local::ImportedPetRecord>>()> listImportedPets;
    // load_imported_pet_sheet, by pet id: the sheet as a data URL
    std::function<Result<std::string>(const std::string&)> importedPetSheet;
    // save_share_card, the PNG as a data URL: the saved file's path
    std::function<Result<std::string>(const std::string&)> saveShareCard;
    // save_returns_csv, the CSV text: the saved file's path
    std::function<Result<std::string>(const std::string&)> saveReturnsCsv;
    // create_backup: the saved file's path
    std::function<Result<std::string>()> createBackup;
    // inspect_backup
    std::function<Result<local::BackupSummary>(const local::BackupFileRequest&)> inspectBackup;
    // restore_backup
    std::function<Result<local::RestoredBackup>(const local::BackupFileRequest&)> restoreBackup;
    // reveal_in_explorer, by path
    std::function<Status(const std::string&)> revealInFileManager;
    // recognize_position_screenshot, the image's bytes
    std::function<Result<std::vector<local::RecognizedPosition>>(const std::vector<std::uint8_t>&)> recognizeScreenshot;

    // save_alpaca_credentials (a secret pair: never logged)
    std::function<Status(const market::AlpacaCredentials&)> saveAlpacaCredentials;
    // clear_alpaca_credentials
    std::function<Status()> clearAlpacaCredentials;
    // has_alpaca_credentials
    std::function<Result<bool>()> hasAlpacaCredentials;

    // report_app_open
    std::function<Status(const AppOpenReport&)> reportAppOpen;
    // has_usage_service
    std::function<Result<bool>()> hasUsageService;

    // source_health: asks every watched source once, then reports
    std::function<Result<std::vector<SourceHealth>>()> sourceHealth;
    // recorded_source_health: what the run has seen, asking no one
    std::function<Result<std::vector<SourceHealth>>()> recordedSourceHealth;
};

}  // namespace drovix
