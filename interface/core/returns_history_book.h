// The one returns record of the running program: the pet window's recorder
// writes it, the holdings panel's calendar reads it, and both hear of every
// change here rather than through the state events (the record is not part
// of the AppState). Until the shell binds it to its file it lives in memory,
// so tests and the gallery never touch a user's data.
#pragma once

#include <QObject>

#include <filesystem>
#include <memory>

#include "state/returns_history_file.h"

namespace drovix::core {

class ReturnsHistoryBook : public QObject {
    Q_OBJECT
public:
    explicit ReturnsHistoryBook(QObject* parent = nullptr);
    ~ReturnsHistoryBook() override;

    static ReturnsHistoryBook& shared();

    // Binds the record to `file` and reads it (see ReturnsHistoryFile::load).
    Status open(const std::filesystem::path& file, EpochMs now = nowEpochMs());
    bool bound() const { return !file_.file().empty(); }
    const std::filesystem::path& file() const { return file_.file(); }

    const ReturnsDays& days() const { return file_.days(); }
    // True when the day was new or differed; the caller decides when to save.
    bool record(ReturnsDay day);
    void replaceAll(ReturnsDays days);
    // Writes pending changes; nothing to do while unbound or unchanged.
    Status save();

signals:
    void changed();

private:
    ReturnsHistoryFile file_{std::filesystem::path()};
};

}  // namespace drovix::core
