// The pet feedback section: the return animations and the bubble over the
// pet's head with the phase of the market it follows.
#pragma once

#include "panels/settings/settings_section.h"

namespace drovix::panels {

class PetFeedbackSettingsModel : public SettingsSection {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a section of SettingsModel")
    Q_PROPERTY(bool returnAnimationEnabled READ returnAnimationEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(int returnAnimationIntervalSeconds READ returnAnimationIntervalSeconds NOTIFY preferencesChanged)
    Q_PROPERTY(bool returnChangeBubbleEnabled READ returnChangeBubbleEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(QString returnBubbleMarket READ returnBubbleMarket NOTIFY preferencesChanged)
    Q_PROPERTY(QString bubbleStatus READ bubbleStatus NOTIFY bubbleStatusChanged)
    Q_PROPERTY(bool bubbleMarketOpen READ bubbleMarketOpen NOTIFY bubbleStatusChanged)

public:
    explicit PetFeedbackSettingsModel(SettingsContext& context, QObject* parent = nullptr);

    bool returnAnimationEnabled() const { return prefs().returnAnimationEnabled; }
    int returnAnimationIntervalSeconds() const { return prefs().returnAnimationIntervalSeconds; }
    bool returnChangeBubbleEnabled() const { return prefs().returnChangeBubbleEnabled; }
    QString returnBubbleMarket() const { return q(prefs().returnBubbleMarket); }
    QString bubbleStatus() const { return bubbleStatus_; }
    bool bubbleMarketOpen() const { return bubbleOpen_; }

    // The phase label follows the clock; the window asks again as it redraws.
    Q_INVOKABLE void refreshBubbleStatus();

signals:
    void bubbleStatusChanged();

private:
    QString bubbleStatus_;
    bool bubbleOpen_ = false;
};

}  // namespace drovix::panels
