/*
 * Wraps the returns file in a QObject: edits emit changed at once but reach the disk only through
 * save, which the destructor also calls.
 */
#include "core/returns_history_book.h"

namespace drovix::core {

ReturnsHistoryBook::ReturnsHistoryBook(QObject* parent) : QObject(parent) {}

ReturnsHistoryBook::~ReturnsHistoryBook() { (void)save(); }

ReturnsHistoryBook& ReturnsHistoryBook::shared() {
    static ReturnsHistoryBook book;
    return book;
}

Status ReturnsHistoryBook::open(const std::filesystem::path& file, EpochMs now) {
    file_ = ReturnsHistoryFile(file);
    auto loaded = file_.load(now);
    // Emitted even when the load fails, because the assignment above has already replaced the
    // record that readers show.
    emit changed();
    return loaded;
}

bool ReturnsHistoryBook::record(ReturnsDay day) {
    if (!file_.put(std::move(day))) return false;
    emit changed();
    return true;
}

void ReturnsHistoryBook::replaceAll(ReturnsDays days) {
    file_.replaceAll(std::move(days));
    emit changed();
}

Status ReturnsHistoryBook::save() {
    if (!bound() || !file_.dirty()) return success();
    return file_.save();
}

}  // namespace drovix::core
