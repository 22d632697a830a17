#include "panels/position_editor/screenshot_import.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

#include "state/text_util.h"

namespace drovix::panels {

struct ScreenshotImport::RowMatch {
    RecognizedRow row;
    std::vector<std::string> queries;
    std::size_t next = 0;
    std::vector<SearchResult> found;
    bool done = false;
    ImportRow result;
};

Result<std::vector<std::uint8_t>> readScreenshotFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return drovix::fail(file.errorString().toStdString());
    constexpr auto limit = static_cast<qint64>(kMaxScreenshotBytes);
    if (file.size() > limit) return drovix::fail("file too large");
    // The size may change while it is read: never take more than the limit.
    const QByteArray data = file.read(limit + 1);
    if (data.size() > limit) return drovix::fail("file too large");
    if (file.error() != QFileDevice::NoError) return drovix::fail(file.errorString().toStdString());
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

ScreenshotImport::ScreenshotImport(HostCalls calls, QObject* parent) : QObject(parent), calls_(std::move(calls)) {}

ScreenshotImport::~ScreenshotImport() { *alive_ = false; }

void ScreenshotImport::recognizeFile(const std::string& path) {
    if (path.empty() || recognising_) return;
    recognising_ = true;
    rows_.clear();
    message_ = kRecognisingMessage;
    emit changed();
    // Tens of megabytes of screenshot: read on the GUI thread they would
    // freeze every window meanwhile.
    const std::uint64_t run = run_;
    QThreadPool::globalInstance()->start([this, path, run, alive = alive_] {
        auto image = std::make_shared<Result<std::vector<std::uint8_t>>>(readScreenshotFile(path));
        QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, run, alive, image] {
                    if (!*alive || run != run_) return;
                    recognize(std::move(*image));
                },
                Qt::QueuedConnection);
    });
}

void ScreenshotImport::recognize(Result<std::vector<std::uint8_t>> image) {
    if (!image.ok() || !calls_.recognizeScreenshot) {
        fail();
        return;
    }
    const std::uint64_t run = run_;
    calls_.recognizeScreenshot(std::move(image).value(),
                               [this, run, alive = alive_](Result<std::vector<RecognizedRow>> recognized) {
                                   if (!*alive || run != run_) return;
                                   if (!recognized) {
                                       fail();
                                       return;
                                   }
                                   matchRows(*recognized);
                               });
}

void ScreenshotImport::matchRows(const std::vector<RecognizedRow>& recognized) {
    matches_.clear();
    for (const auto& row : recognized) {
        auto match = std::make_shared<RowMatch>();
        match->row = row;
        match->queries = matchQueries(row.name);
        matches_.push_back(std::move(match));
    }
    if (matches_.empty()) {
        rowMatched();
        return;
    }
    // Copied: an answer given at once may finish the import and clear matches_.
    const auto started = matches_;
    for (const auto& match : started) searchNext(match);
}

void ScreenshotImport::searchNext(const std::shared_ptr<RowMatch>& match) {
    if (match->next >= match->queries.size() || !calls_.searchStocks) {
        match->result = previewRow(match->row, bestMatch(match->row.name, match->found));
        match->done = true;
        rowMatched();
        return;
    }
    const std::string query = match->queries[match->next++];
    const std::uint64_t run = run_;
    calls_.searchStocks(query, [this, run, match, alive = alive_](Result<std::vector<market::SearchResult>> answer) {
        if (!*alive || run != run_) return;
        // A failed search is no results for this spelling only.
        if (answer.ok()) collectResults(match->found, searchResultsOf(std::move(answer).value()));
        searchNext(match);
    });
}

void ScreenshotImport::rowMatched() {
    for (const auto& match : matches_) {
        if (!match->done) return;
    }
    rows_.clear();
    for (const auto& match : matches_) rows_.push_back(match->result);
    matches_.clear();
    message_ = recognitionMessage(rows_);
    recognising_ = false;
    emit changed();
}

void ScreenshotImport::fail() {
    matches_.clear();
    rows_.clear();
    message_ = kRecognitionFailedMessage;
    recognising_ = false;
    emit changed();
}

void ScreenshotImport::loadSample() {
    if (recognising_) return;
    rows_ = sampleImportRows();
    message_ = kSampleImportMessage;
    emit changed();
}

void ScreenshotImport::cancel() {
    if (rows_.empty() && message_.empty()) return;
    rows_.clear();
    message_.clear();
    emit changed();
}

void ScreenshotImport::reset() {
    ++run_;
    matches_.clear();
    recognising_ = false;
    rows_.clear();
    message_.clear();
    emit changed();
}

void ScreenshotImport::finish(const ImportOutcome& outcome) {
    if (outcome.written) rows_.clear();
    message_ = outcome.message;
    emit changed();
}

ImportRow* ScreenshotImport::row(const std::string& id) {
    for (auto& row : rows_) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

void ScreenshotImport::setRowName(const std::string& id, const std::string& name) {
    if (ImportRow* target = row(id); target && target->name != name) {
        target->name = name;
        emit changed();
    }
}

void ScreenshotImport::setRowSymbol(const std::string& id, const std::string& symbol) {
    const std::string normalized = core::text::normalizedSymbol(symbol);
    if (ImportRow* target = row(id); target && target->symbol != normalized) {
        target->symbol = normalized;
        emit changed();
    }
}

void ScreenshotImport::setRowValue(const std::string& id, double value) {
    if (ImportRow* target = row(id); target && target->value != value) {
        target->value = value;
        emit changed();
    }
}

void ScreenshotImport::setRowChangePercent(const std::string& id, double changePercent) {
    if (ImportRow* target = row(id); target && target->changePercent != changePercent) {
        target->changePercent = changePercent;
        emit changed();
    }
}

}  // namespace drovix::panels
