// The "收益日历" tab's view-model: which month or year is shown, its grid,
// summary and curve, the navigation, and the CSV export. It reads the
// program's returns record and the window's colour style, and refreshes
// whenever either changes.
#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/returns_history_book.h"
#include "panels/returns_calendar/returns_calendar_rules.h"
#include "viewkit/host_calls.h"
#include "viewkit/panel_text.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

inline constexpr char kCsvSavedText[] = "已导出到下载文件夹";
inline constexpr char kCsvFailedText[] = "导出失败，请重试";
inline constexpr char kCsvEmptyText[] = "本期暂无记录，无需导出";

class ReturnsCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    // The account the days are of ("" for all); the panel's group switch sets it.
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY shownChanged)
    // "month" or "year".
    Q_PROPERTY(QString mode READ mode NOTIFY shownChanged)
    Q_PROPERTY(int year READ year NOTIFY shownChanged)
    Q_PROPERTY(int month READ month NOTIFY shownChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString compound READ compound NOTIFY textsChanged)
    Q_PROPERTY(QString compoundColor READ compoundColor NOTIFY textsChanged)
    Q_PROPERTY(QString profit READ profit NOTIFY textsChanged)
    Q_PROPERTY(QString profitColor READ profitColor NOTIFY textsChanged)
    Q_PROPERTY(QString profitNote READ profitNote NOTIFY textsChanged)
    Q_PROPERTY(QString upDown READ upDown NOTIFY textsChanged)
    Q_PROPERTY(QString best READ best NOTIFY textsChanged)
    Q_PROPERTY(QString worst READ worst NOTIFY textsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY textsChanged)
    // The span against the CSI 300, its deepest fall and longest losing run.
    Q_PROPERTY(QString benchmarkRow READ benchmarkRow NOTIFY textsChanged)
    Q_PROPERTY(QStringList weekdayHeads READ weekdayHeads CONSTANT)
    // Roles: date, day, recorded, dimmed, future, returnText, profitText, tone, strength.
    Q_PROPERTY(drovix::panels::RowListModel* cells READ cells CONSTANT)
    // Roles: month, title, compound, tone, cells (a list of maps with the cell roles).
    Q_PROPERTY(drovix::panels::RowListModel* months READ months CONSTANT)
    Q_PROPERTY(QList<double> curve READ curve NOTIFY textsChanged)
    Q_PROPERTY(QString curveColor READ curveColor NOTIFY textsChanged)
    Q_PROPERTY(QString curveStart READ curveStart NOTIFY textsChanged)
    Q_PROPERTY(QString curveEnd READ curveEnd NOTIFY textsChanged)
    Q_PROPERTY(QString curveEndValue READ curveEndValue NOTIFY textsChanged)
    Q_PROPERTY(QString feedback READ feedback NOTIFY feedbackChanged)
public:
    explicit ReturnsCalendarModel(QObject* parent = nullptr);
    // Tests give the record, the host calls and today's date.
    ReturnsCalendarModel(core::ReturnsHistoryBook* book, HostCalls calls, std::function<std::string()> today,
                         QObject* parent = nullptr);
    ~ReturnsCalendarModel() override;

    // Windows made by QML take the program's record; tests and the gallery
    // give their own record, host calls and date here.
    void useSources(core::ReturnsHistoryBook* book, HostCalls calls, std::function<std::string()> today);

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);

    QString groupId() const { return q(groupId_); }
    void setGroupId(const QString& id);
    QString mode() const { return yearMode_ ? QStringLiteral("year") : QStringLiteral("month"); }
    int year() const { return shown_.year; }
    int month() const { return shown_.month; }
    bool canGoNext() const;
    QString title() const { return q(texts_.title); }
    QString compound() const { return q(texts_.compound); }
    QString compoundColor() const { return q(texts_.compoundColor); }
    QString profit() const { return q(texts_.profit); }
    QString profitColor() const { return q(texts_.profitColor); }
    QString profitNote() const { return q(texts_.profitNote); }
    QString upDown() const { return q(texts_.upDown); }
    QString best() const { return q(texts_.best); }
    QString worst() const { return q(texts_.worst); }
    bool empty() const { return texts_.empty; }
    QString benchmarkRow() const { return q(benchmarkRow_); }
    QStringList weekdayHeads() const;
    RowListModel* cells() { return &cells_; }
    RowListModel* months() { return &months_; }
    QList<double> curve() const { return curve_; }
    QString curveColor() const { return q(curveColor_); }
    QString curveStart() const { return q(curveLabels_.start); }
    QString curveEnd() const { return q(curveLabels_.end); }
    QString curveEndValue() const { return q(curveLabels_.endValue); }
    QString feedback() const { return feedback_; }

    // The month or year before / after the shown one.
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void showYear();
    // A month of the shown year (the year view's and the picker's choice).
    Q_INVOKABLE void showMonth(int month);
    Q_INVOKABLE void goToMonth(int year, int month);
    Q_INVOKABLE void showToday();
    // The shown month or year as CSV in the download folder, then revealed.
    Q_INVOKABLE void exportCsv();

    void recompute();

signals:
    void storeChanged();
    void shownChanged();
    void textsChanged();
    void feedbackChanged();

private:
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    void setFeedback(const QString& text);
    // The record, or the chosen account's days of it.
    const core::ReturnsDays& shownDays();
    std::string groupId_;
    core::ReturnsDays groupDays_;
    std::string firstShownDate() const;
    std::string lastShownDate() const;

    core::ReturnsHistoryBook* book_;
    HostCalls calls_;
    std::function<std::string()> today_;
    StateLink link_;
    YearMonth shown_;
    bool yearMode_ = false;
    SummaryTexts texts_;
    std::string benchmarkRow_;
    RowListModel cells_;
    RowListModel months_;
    QList<double> curve_;
    std::string curveColor_;
    CurveLabels curveLabels_;
    QString feedback_;
    QMetaObject::Connection bookConnection_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
