// The market section: what the pet's number shows, the rise and fall
// colours, and whether US overnight quotes come from Alpaca.
#pragma once

#include <QStringList>

#include "panels/settings/settings_section.h"

namespace drovix::panels {

class MarketSettingsModel : public SettingsSection {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a section of SettingsModel")
    Q_PROPERTY(QString returnDisplayMode READ returnDisplayMode NOTIFY preferencesChanged)
    Q_PROPERTY(QString returnModeHelp READ returnModeHelp NOTIFY preferencesChanged)
    Q_PROPERTY(bool hasPositions READ hasPositions NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList positionNames READ positionNames NOTIFY preferencesChanged)
    Q_PROPERTY(int positionIndex READ positionIndex NOTIFY preferencesChanged)
    Q_PROPERTY(QString priceColorStyle READ priceColorStyle NOTIFY preferencesChanged)
    Q_PROPERTY(QString riseColor READ riseColor NOTIFY preferencesChanged)
    Q_PROPERTY(QString fallColor READ fallColor NOTIFY preferencesChanged)
    Q_PROPERTY(bool includeUSInReturn READ includeUSInReturn NOTIFY preferencesChanged)
    Q_PROPERTY(QString alpacaStatus READ alpacaStatus NOTIFY alpacaStatusChanged)

public:
    explicit MarketSettingsModel(SettingsContext& context, QObject* parent = nullptr);

    QString returnDisplayMode() const;
    QString returnModeHelp() const;
    bool hasPositions() const { return !state().positions.empty(); }
    QStringList positionNames() const;
    int positionIndex() const;
    QString priceColorStyle() const { return q(prefs().priceColorStyle); }
    QString riseColor() const;
    QString fallColor() const;
    bool includeUSInReturn() const { return prefs().includeUSInReturn; }
    QString alpacaStatus() const { return alpacaStatus_; }

    Q_INVOKABLE void chooseReturnDisplayMode(const QString& mode);
    Q_INVOKABLE void choosePosition(int index);

    // The Alpaca status is read each time the section comes into view.
    void shown() override;

signals:
    void alpacaStatusChanged();

private:
    void setAlpacaStatus(const QString& text);

    // "个股收益" chosen without holdings: the store keeps the total mode (it
    // has no holding to show), the window shows the choice and asks for one.
    bool singleChosenWithoutHoldings_ = false;
    QString alpacaStatus_;
    int alpacaQuery_ = 0;  // answers to an older query are dropped
};

}  // namespace drovix::panels
