// The market section: what the pet's number shows, the rise and fall
// colours, whether US overnight quotes come from Alpaca, and how each outside
// source has been answering.
#pragma once

#include <QStringList>
#include <QVariantList>

#include <vector>

#include "state/source_health.h"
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
    // "全部账户" and each account group: whose figures the pet and the popover show.
    Q_PROPERTY(QStringList petGroupNames READ petGroupNames NOTIFY preferencesChanged)
    Q_PROPERTY(int petGroupIndex READ petGroupIndex NOTIFY preferencesChanged)
    Q_PROPERTY(QString priceColorStyle READ priceColorStyle NOTIFY preferencesChanged)
    Q_PROPERTY(QString riseColor READ riseColor NOTIFY preferencesChanged)
    Q_PROPERTY(QString fallColor READ fallColor NOTIFY preferencesChanged)
    Q_PROPERTY(bool includeUSInReturn READ includeUSInReturn NOTIFY preferencesChanged)
    Q_PROPERTY(QString alpacaStatus READ alpacaStatus NOTIFY alpacaStatusChanged)
    // "数据源状态": one row per outside source, {label, stateText, tone
    // ("ok", "broken", "unknown"), detail (the last failure's text)}.
    Q_PROPERTY(QVariantList sourceRows READ sourceRows NOTIFY sourceHealthChanged)
    Q_PROPERTY(bool probingSources READ probingSources NOTIFY sourceHealthChanged)
    Q_PROPERTY(QString sourcesNote READ sourcesNote NOTIFY sourceHealthChanged)

public:
    explicit MarketSettingsModel(SettingsContext& context, QObject* parent = nullptr);

    QString returnDisplayMode() const;
    QString returnModeHelp() const;
    bool hasPositions() const { return !state().positions.empty(); }
    QStringList positionNames() const;
    int positionIndex() const;
    QStringList petGroupNames() const;
    int petGroupIndex() const;
    QString priceColorStyle() const { return q(prefs().priceColorStyle); }
    QString riseColor() const;
    QString fallColor() const;
    bool includeUSInReturn() const { return prefs().includeUSInReturn; }
    QString alpacaStatus() const { return alpacaStatus_; }
    QVariantList sourceRows() const;
    bool probingSources() const { return probing_; }
    QString sourcesNote() const;

    Q_INVOKABLE void chooseReturnDisplayMode(const QString& mode);
    Q_INVOKABLE void choosePosition(int index);
    // 0 for all accounts, then the groups in their order.
    Q_INVOKABLE void choosePetGroup(int index);
    // Reads what the run has recorded; asks no service.
    Q_INVOKABLE void refreshSourceHealth();
    // Asks every source once now, each under its own time limit.
    Q_INVOKABLE void probeSources();

    // The Alpaca status is read each time the section comes into view; the
    // view reads the sources' health itself while it is on screen.
    void shown() override;

signals:
    void alpacaStatusChanged();
    void sourceHealthChanged();

private:
    void setAlpacaStatus(const QString& text);

    // "个股收益" chosen without holdings: the store keeps the total mode (it
    // has no holding to show), the window shows the choice and asks for one.
    bool singleChosenWithoutHoldings_ = false;
    QString alpacaStatus_;
    int alpacaQuery_ = 0;  // answers to an older query are dropped
    std::vector<core::SourceHealth> sources_;
    bool probing_ = false;
};

}  // namespace drovix::panels
