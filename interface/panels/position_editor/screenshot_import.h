// The screenshot import: read the chosen file, have the host recognise its
// rows, resolve every row's name to a security code (all rows at the same
// time, each row's spellings one after another), and keep the rows for the
// user to review. One recognition runs at a time.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/commands/command_limits.h"
#include "panels/position_editor/import_preview.h"
#include "viewkit/host_calls.h"

namespace drovix::panels {

// A file over the host's limit (kMaxScreenshotBytes) fails before it is read.
Result<std::vector<std::uint8_t>> readScreenshotFile(const std::string& path);

class ScreenshotImport : public QObject {
    Q_OBJECT
public:
    // Recognition and the names' searches go through the host's calls.
    explicit ScreenshotImport(HostCalls calls, QObject* parent = nullptr);
    ~ScreenshotImport() override;

    // Nothing happens for an empty path or while a recognition runs. The file
    // is read on a worker thread; the recognition goes out afterwards.
    void recognizeFile(const std::string& path);
    void loadSample();
    // Empties the preview and the message (the user cancels the import).
    void cancel();
    // Forgets everything, including a recognition still running.
    void reset();
    // After the confirm step: written rows leave the preview.
    void finish(const ImportOutcome& outcome);

    void setRowName(const std::string& id, const std::string& name);
    // Stored trimmed and upper-cased.
    void setRowSymbol(const std::string& id, const std::string& symbol);
    void setRowValue(const std::string& id, double value);
    void setRowChangePercent(const std::string& id, double changePercent);

    bool isRecognising() const { return recognising_; }
    const std::vector<ImportRow>& rows() const { return rows_; }
    const std::string& message() const { return message_; }

signals:
    void changed();

private:
    struct RowMatch;
    void recognize(Result<std::vector<std::uint8_t>> image);
    void matchRows(const std::vector<RecognizedRow>& recognized);
    void searchNext(const std::shared_ptr<RowMatch>& match);
    void rowMatched();
    void fail();
    ImportRow* row(const std::string& id);

    HostCalls calls_;
    bool recognising_ = false;
    std::vector<ImportRow> rows_;
    std::string message_;
    std::vector<std::shared_ptr<RowMatch>> matches_;
    // Bumped by reset(), so answers of a forgotten recognition are dropped.
    std::uint64_t run_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
