// Desktop notifications through the freedesktop notification service on the
// session bus. Notifications count as permitted when a notification server
// answers: Linux has no permission prompt. A notice with a link carries the
// "default" action; activating it opens the link in the default handler, but
// only an http(s) address, so a provider's odd link never starts a program.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovix::pet {

struct DesktopNotice {
    std::string title;
    std::string body;
    std::string link;  // opened on activation; empty for none
};

// What the loops notify through; tests hand them a fake.
class Notifier {
public:
    virtual ~Notifier() = default;
    // `done(true)` once a notification server accepted the notice; `done(false)`
    // when none answers, it answers with an error or too late. `done` runs
    // later, on the caller's thread, and never when the notifier is gone; it
    // may be empty when the caller does not care.
    virtual void notify(const DesktopNotice& notice, std::function<void(bool shown)> done) = 0;
};

// "http://" or "https://" in any letter case.
bool isWebLink(std::string_view link);

class DesktopNotifications : public QObject, public Notifier {
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl&)>;

    static constexpr int kDefaultReplyTimeoutMs = 10000;
    // Links of notices still on screen; a server that never reports closing
    // must not make the table grow for the whole run.
    static constexpr std::size_t kLinksKept = 64;

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void notify(const DesktopNotice& notice, std::function<void(bool shown)> done) override;

    // Defaults to QDesktopServices::openUrl.
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
    void setReplyTimeout(int ms) { replyTimeoutMs_ = ms; }
    std::size_t trackedLinks() const { return links_.size(); }

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void send(const DesktopNotice& notice, std::function<void(bool)> done);
    void forget(uint id);

    QDBusConnection bus_;
    LinkOpener openLink_;
    int replyTimeoutMs_ = kDefaultReplyTimeoutMs;
    // Whether the server renders markup in bodies, once it has said so.
    std::optional<bool> bodyMarkup_;
    std::vector<std::pair<uint, QString>> links_;  // oldest first
};

}  // namespace drovix::pet
