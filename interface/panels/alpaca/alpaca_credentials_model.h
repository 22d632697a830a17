// The Alpaca credentials form over the holdings panel: the status box read
// from the system keyring when the form opens, and saving or clearing the key
// pair through the host. The typed keys stay in the form's fields; they are
// handed over on submit and never kept here.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <memory>

#include "panels/alpaca/alpaca_rules.h"
#include "viewkit/link_opener.h"
#include "viewkit/host_calls.h"

namespace drovix::panels {

class AlpacaCredentialsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool stored READ stored NOTIFY changed)
    // Amber normally, green while a key pair is stored.
    Q_PROPERTY(QString statusColor READ statusColor NOTIFY changed)
    // A save or clear is on its way: the buttons wait for its answer.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit AlpacaCredentialsModel(QObject* parent = nullptr);
    explicit AlpacaCredentialsModel(HostCalls calls, QObject* parent = nullptr);
    ~AlpacaCredentialsModel() override;

    void setHostCalls(HostCalls calls) { calls_ = std::move(calls); }
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

    QString status() const { return status_; }
    bool stored() const { return stored_; }
    QString statusColor() const;
    bool busy() const { return busy_; }

    // The form opens: the status starts over and the keyring is asked once.
    Q_INVOKABLE void open();
    // Sends both texts exactly as typed; the host decides what it accepts.
    Q_INVOKABLE void save(const QString& apiKey, const QString& apiSecret);
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool openSignup();

signals:
    void changed();
    // The key pair was saved: the form empties its fields.
    void saved();

private:
    void set(QString status, bool stored);

    HostCalls calls_;
    LinkOpener openLink_;
    QString status_;
    bool stored_ = false;
    bool busy_ = false;
    int opening_ = 0;  // a status answer for an earlier opening is dropped
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::panels
