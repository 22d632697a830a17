// The minute detail dialog's view-model. It keeps the snapshot it was opened
// with: later quote refreshes do not move the rows under the user's eyes.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "panels/minute_detail/minute_detail_rules.h"
#include "viewkit/row_list_model.h"

namespace drovix::panels {

class MinuteDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the holdings panel")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY viewChanged)
    Q_PROPERTY(QString updatedAt READ updatedAt NOTIFY viewChanged)
    Q_PROPERTY(QString latestPrice READ latestPrice NOTIFY viewChanged)
    Q_PROPERTY(QString sampleCount READ sampleCount NOTIFY viewChanged)
    Q_PROPERTY(QString totalChange READ totalChange NOTIFY viewChanged)
    Q_PROPERTY(QString totalColor READ totalColor NOTIFY viewChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY viewChanged)
    // Roles: number, price, change, changePercent, color (empty: uncoloured).
    Q_PROPERTY(drovix::panels::RowListModel* rows READ rows CONSTANT)
public:
    explicit MinuteDetailModel(QObject* parent = nullptr);

    void openWith(const core::Position& position, const core::MarketSnapshot& snapshot, const core::FigureLook& look);
    // While open, shows the same samples in a new look (amounts hidden or
    // shown, the quiet look on or off).
    void setLook(const core::FigureLook& look);
    Q_INVOKABLE void close();

    bool isOpen() const { return open_; }
    QString title() const { return QStringLiteral("分时明细"); }
    QString subtitle() const { return QString::fromStdString(view_.subtitle); }
    QString updatedAt() const { return QString::fromStdString(view_.updatedAt); }
    QString latestPrice() const { return QString::fromStdString(view_.latestPrice); }
    QString sampleCount() const { return QString::fromStdString(view_.sampleCount); }
    QString totalChange() const { return QString::fromStdString(view_.totalChange); }
    QString totalColor() const { return QString::fromStdString(view_.totalColor); }
    QString emptyText() const { return QString::fromStdString(view_.emptyText); }
    RowListModel* rows() { return &rows_; }

signals:
    void openChanged();
    void viewChanged();

private:
    void show();

    bool open_ = false;
    core::Position position_;
    core::MarketSnapshot snapshot_;
    core::FigureLook look_;
    MinuteDetailView view_;
    RowListModel rows_;
};

}  // namespace drovix::panels
