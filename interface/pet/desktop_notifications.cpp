#include "pet/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>

#include "host/platform/app_identity.h"

Q_LOGGING_CATEGORY(lcNotify, "drovix.notifications", QtWarningMsg)

namespace drovix::pet {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Servers that render markup would read "<" or "&" in a news title as tags.
QString escapeMarkup(QString text) {
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

}  // namespace

bool isWebLink(std::string_view link) {
    auto startsWith = [&](std::string_view prefix) {
        if (link.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(link[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openLink_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    if (!bus_.isConnected()) return;
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::notify(const DesktopNotice& notice, std::function<void(bool shown)> done) {
    if (!done) done = [](bool) {};
    if (!bus_.isConnected()) {
        // Still answered later, as every caller expects of a bus reply.
        QTimer::singleShot(0, this, [done = std::move(done)] { done(false); });
        return;
    }
    if (bodyMarkup_) {
        send(notice, std::move(done));
        return;
    }
    // Asking for the capabilities first also tells whether a server is there.
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask, replyTimeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notice, done = std::move(done)](QDBusPendingCallWatcher* call) mutable {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError()) {
                    qCInfo(lcNotify).noquote() << "no notification server:" << reply.error().message();
                    done(false);
                    return;
                }
                bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
                send(notice, std::move(done));
            });
}

void DesktopNotifications::send(const DesktopNotice& notice, std::function<void(bool)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QString body = bodyMarkup_.value_or(false) ? escapeMarkup(fromUtf8(notice.body)) : fromUtf8(notice.body);
    QStringList actions;
    if (!notice.link.empty()) actions << kDefaultAction << QStringLiteral("打开");
    call << QString::fromUtf8(identity::kProductName) << uint(0) << QString() << fromUtf8(notice.title) << body
         << actions << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, replyTimeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, link = fromUtf8(notice.link), done = std::move(done)](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                const QDBusPendingReply<uint> reply = *pending;
                if (reply.isError()) {
                    qCInfo(lcNotify).noquote() << "notification refused:" << reply.error().message();
                    done(false);
                    return;
                }
                if (!link.isEmpty()) {
                    forget(reply.value());
                    links_.emplace_back(reply.value(), link);
                    if (links_.size() > kLinksKept) links_.erase(links_.begin());
                }
                done(true);
            });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey) {
    const auto it = std::find_if(links_.begin(), links_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == links_.end() || actionKey != kDefaultAction) return;
    const QString link = it->second;
    const QByteArray utf8 = link.toUtf8();
    if (!isWebLink(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) return;
    const QUrl url(link, QUrl::TolerantMode);
    if (url.isValid() && openLink_) openLink_(url);
}

void DesktopNotifications::onNotificationClosed(uint id, uint /*reason*/) { forget(id); }

void DesktopNotifications::forget(uint id) {
    std::erase_if(links_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace drovix::pet
