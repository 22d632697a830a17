// The price monitor dialog's view-model: the texts of one holding's alert and
// the one button that switches it on or off.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "panels/price_monitor/price_monitor_rules.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class PriceMonitorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the holdings panel")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY viewChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY viewChanged)
    Q_PROPERTY(QString price READ price NOTIFY viewChanged)
    Q_PROPERTY(bool monitoring READ monitoring NOTIFY viewChanged)
    Q_PROPERTY(QString stateText READ stateText NOTIFY viewChanged)
    Q_PROPERTY(QString actionText READ actionText NOTIFY viewChanged)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY viewChanged)
public:
    explicit PriceMonitorModel(StateLink* link, QObject* parent = nullptr);

    Q_INVOKABLE void openFor(const QString& positionId);
    Q_INVOKABLE void close();
    // Switches the alert on (a fresh band) or off, then closes.
    Q_INVOKABLE void toggle();

    bool isOpen() const { return open_; }
    QString positionId() const { return QString::fromStdString(positionId_); }
    QString accessibleName() const { return QString::fromStdString(view_.accessibleName); }
    QString subtitle() const { return QString::fromStdString(view_.subtitle); }
    QString price() const { return QString::fromStdString(view_.price); }
    bool monitoring() const { return view_.enabled; }
    QString stateText() const { return QString::fromStdString(view_.stateText); }
    QString actionText() const { return QString::fromStdString(view_.actionText); }
    bool actionEnabled() const { return view_.actionEnabled; }

signals:
    void openChanged();
    void viewChanged();

private:
    void recompute();

    StateLink* link_;
    bool open_ = false;
    std::string positionId_;
    PriceMonitorView view_;
};

}  // namespace drovix::panels
