#include "panels/returns_calendar/returns_calendar_model.h"

#include <QVariantMap>

#include "state/account_groups.h"
#include "state/returns_history_groups.h"
#include "state/market_calendar.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {
namespace {

std::string shanghaiToday() { return core::zoneClock(core::nowEpochMs(), core::kShanghaiZone).dateKey; }

QVariantMap cellRow(const ReturnsCell& cell) {
    return {{"date", QString::fromStdString(cell.date)},
            {"day", cell.day},
            {"recorded", cell.recorded},
            {"dimmed", cell.dimmed},
            {"future", cell.future},
            {"returnText", QString::fromStdString(cell.returnText)},
            {"profitText", QString::fromStdString(cell.profitText)},
            {"tone", QString::fromStdString(cell.color)},
            {"strength", cell.strength}};
}

}  // namespace

ReturnsCalendarModel::ReturnsCalendarModel(QObject* parent)
    : ReturnsCalendarModel(&core::ReturnsHistoryBook::shared(), hostCalls(), shanghaiToday, parent) {}

ReturnsCalendarModel::ReturnsCalendarModel(core::ReturnsHistoryBook* book, HostCalls calls,
                                           std::function<std::string()> today, QObject* parent)
    : QObject(parent),
      book_(book),
      calls_(std::move(calls)),
      today_(std::move(today)),
      cells_({"date", "day", "recorded", "dimmed", "future", "returnText", "profitText", "tone", "strength"}, this),
      months_({"month", "title", "compound", "tone", "cells"}, this) {
    shown_ = monthOf(today_());
    connect(&link_, &StateLink::changed, this, &ReturnsCalendarModel::recompute);
    bookConnection_ = connect(book_, &core::ReturnsHistoryBook::changed, this, &ReturnsCalendarModel::recompute);
    recompute();
}

void ReturnsCalendarModel::useSources(core::ReturnsHistoryBook* book, HostCalls calls,
                                      std::function<std::string()> today) {
    disconnect(bookConnection_);
    book_ = book;
    calls_ = std::move(calls);
    today_ = std::move(today);
    bookConnection_ = connect(book_, &core::ReturnsHistoryBook::changed, this, &ReturnsCalendarModel::recompute);
    shown_ = monthOf(today_());
    yearMode_ = false;
    emit shownChanged();
    recompute();
}

ReturnsCalendarModel::~ReturnsCalendarModel() { *alive_ = false; }

void ReturnsCalendarModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
    recompute();
}

bool ReturnsCalendarModel::canGoNext() const {
    const YearMonth now = monthOf(today_());
    return yearMode_ ? shown_.year < now.year : shown_.year * 12 + shown_.month < now.year * 12 + now.month;
}

QStringList ReturnsCalendarModel::weekdayHeads() const {
    return {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
            QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
}

std::string ReturnsCalendarModel::firstShownDate() const {
    return yearMode_ ? YearMonth{shown_.year, 1}.firstDate() : shown_.firstDate();
}

std::string ReturnsCalendarModel::lastShownDate() const {
    return yearMode_ ? YearMonth{shown_.year, 12}.lastDate() : shown_.lastDate();
}

void ReturnsCalendarModel::previous() {
    shown_ = shown_.shifted(yearMode_ ? -12 : -1);
    emit shownChanged();
    recompute();
}

void ReturnsCalendarModel::next() {
    if (!canGoNext()) return;
    shown_ = shown_.shifted(yearMode_ ? 12 : 1);
    emit shownChanged();
    recompute();
}

void ReturnsCalendarModel::showYear() {
    if (yearMode_) return;
    yearMode_ = true;
    emit shownChanged();
    recompute();
}

void ReturnsCalendarModel::showMonth(int month) { goToMonth(shown_.year, month); }

void ReturnsCalendarModel::goToMonth(int year, int month) {
    if (month < 1 || month > 12 || year < 1900 || year > 9999) return;
    shown_ = {year, month};
    yearMode_ = false;
    emit shownChanged();
    recompute();
}

void ReturnsCalendarModel::showToday() {
    const YearMonth now = monthOf(today_());
    goToMonth(now.year, now.month);
}

void ReturnsCalendarModel::setGroupId(const QString& id) {
    if (id.toStdString() == groupId_) return;
    groupId_ = id.toStdString();
    emit shownChanged();
    recompute();
}

const core::ReturnsDays& ReturnsCalendarModel::shownDays() {
    if (groupId_.empty()) return book_->days();
    groupDays_ = core::daysOfGroup(book_->days(), groupId_);
    return groupDays_;
}

void ReturnsCalendarModel::recompute() {
    const auto& days = shownDays();
    const core::FigureLook look = core::figureLookOf(link_.state().preferences);
    const std::string today = today_();
    texts_ = yearMode_ ? yearSummary(days, shown_.year, look) : monthSummary(days, shown_, look);

    QList<QVariantMap> cellRows;
    if (!yearMode_) {
        for (const auto& cell : monthCells(days, shown_, today, look)) cellRows.push_back(cellRow(cell));
    }
    cells_.setRows(std::move(cellRows));

    QList<QVariantMap> monthRows;
    if (yearMode_) {
        for (const auto& mini : yearMonths(days, shown_.year, today, look)) {
            QVariantList miniCells;
            for (const auto& cell : mini.cells) miniCells.push_back(cellRow(cell));
            monthRows.push_back({{"month", mini.month},
                                 {"title", q(mini.title)},
                                 {"compound", q(mini.compound)},
                                 {"tone", q(mini.color)},
                                 {"cells", miniCells}});
        }
    }
    months_.setRows(std::move(monthRows));

    const auto curve = spanCurve(days, firstShownDate(), lastShownDate());
    curve_ = QList<double>(curve.begin(), curve.end());
    curveColor_ = look.color(curve.empty() ? 0 : curve.back());
    benchmarkRow_ = benchmarkRowText(core::spanBenchmark(days, firstShownDate(), lastShownDate()), look);
    curveLabels_ = spanCurveLabels(days, firstShownDate(), lastShownDate(), look);
    emit textsChanged();
}

void ReturnsCalendarModel::exportCsv() {
    const auto& days = shownDays();
    const auto summary = core::summarizePeriod(days, firstShownDate(), lastShownDate());
    if (summary.recordedDays == 0) {
        setFeedback(QString::fromUtf8(kCsvEmptyText));
        return;
    }
    if (!calls_.saveReturnsCsv) {
        setFeedback(QString::fromUtf8(kCsvFailedText));
        return;
    }
    auto revealed = [this, alive = alive_](Status result) {
        if (*alive && !result) setFeedback(QString::fromUtf8(kCsvFailedText));
    };
    auto saved = [this, alive = alive_, revealed](Result<std::string> path) {
        if (!*alive) return;
        if (!path) {
            setFeedback(QString::fromUtf8(kCsvFailedText));
            return;
        }
        setFeedback(QString::fromUtf8(kCsvSavedText));
        if (calls_.revealInFileManager) calls_.revealInFileManager(*path, revealed);
    };
    // An account's export names it; that of all accounts stays as it was.
    const std::string account = groupId_.empty() ? std::string() : core::groupCaption(link_.state(), groupId_);
    calls_.saveReturnsCsv(core::returnsCsv(days, firstShownDate(), lastShownDate(), account), saved);
}

void ReturnsCalendarModel::setFeedback(const QString& text) {
    if (feedback_ == text) return;
    feedback_ = text;
    emit feedbackChanged();
}

}  // namespace drovix::panels
