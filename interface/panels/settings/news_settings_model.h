// The news section: which sources feed the notices and how often, and the
// live broadcast with the sound output it may speak through.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include "panels/settings/settings_section.h"

namespace drovix::speech {
class SpeechSettings;
}

namespace drovix::panels {

class NewsSettingsModel : public SettingsSection {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a section of SettingsModel")
    Q_PROPERTY(QVariantList newsProviders READ newsProviders NOTIFY preferencesChanged)
    Q_PROPERTY(QString newsProvidersHelp READ newsProvidersHelp NOTIFY preferencesChanged)
    Q_PROPERTY(bool newsHoldingsOnly READ newsHoldingsOnly NOTIFY preferencesChanged)
    Q_PROPERTY(QString newsScopeHelp READ newsScopeHelp NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList pushIntervalTexts READ pushIntervalTexts CONSTANT)
    Q_PROPERTY(int pushIntervalIndex READ pushIntervalIndex NOTIFY preferencesChanged)
    Q_PROPERTY(bool liveBroadcastEnabled READ liveBroadcastEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(bool broadcastReturnsEnabled READ broadcastReturnsEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(QString broadcastNewsScope READ broadcastNewsScope NOTIFY preferencesChanged)
    Q_PROPERTY(QString broadcastScopeHelp READ broadcastScopeHelp NOTIFY preferencesChanged)
    Q_PROPERTY(bool jin10Missing READ jin10Missing NOTIFY preferencesChanged)
    Q_PROPERTY(bool headphonesOnly READ headphonesOnly NOTIFY preferencesChanged)
    Q_PROPERTY(QString outputText READ outputText NOTIFY outputChanged)
    Q_PROPERTY(bool outputBlocked READ outputBlocked NOTIFY outputChanged)
    Q_PROPERTY(bool outputIsHeadphones READ outputIsHeadphones NOTIFY outputChanged)
    // Why the last preview stayed silent; "" while it spoke.
    Q_PROPERTY(QString previewNote READ previewNote NOTIFY outputChanged)

public:
    explicit NewsSettingsModel(SettingsContext& context, QObject* parent = nullptr);

    // The program's speaker, shared by every window; null means no output
    // detected and no preview.
    void setSpeech(speech::SpeechSettings* speech);

    QVariantList newsProviders() const;
    QString newsProvidersHelp() const;
    bool newsHoldingsOnly() const { return prefs().newsHoldingsOnly; }
    QString newsScopeHelp() const;
    QStringList pushIntervalTexts() const;
    int pushIntervalIndex() const;
    bool liveBroadcastEnabled() const { return prefs().liveBroadcastEnabled; }
    bool broadcastReturnsEnabled() const { return prefs().broadcastReturnsEnabled; }
    QString broadcastNewsScope() const { return q(prefs().broadcastNewsScope); }
    QString broadcastScopeHelp() const;
    bool jin10Missing() const;
    bool headphonesOnly() const { return prefs().headphonesOnly; }
    QString outputText() const;
    bool outputBlocked() const;
    bool outputIsHeadphones() const;
    QString previewNote() const;

    Q_INVOKABLE void chooseNewsPushInterval(int index);
    Q_INVOKABLE void toggleNewsProvider(const QString& id);
    // Speaks the broadcast sample; false when it could not start.
    Q_INVOKABLE bool previewBroadcast();

signals:
    void outputChanged();

private:
    QPointer<speech::SpeechSettings> speech_;
};

}  // namespace drovix::panels
