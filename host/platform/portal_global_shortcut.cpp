/*
 * Binds the shortcut through the desktop portal's D-Bus interface in two asynchronous steps:
 * CreateSession, then BindShortcuts within that session. The outcome of each comes as a Response
 * signal on a request object, not in the method's reply, so the code subscribes to that object
 * before it sends the call. One request at most is awaited at a time, and serial_ marks the
 * newest, so that late errors of replaced calls are ignored. Activated signals count just for the
 * current session while the state is Active.
 */
#include "host/platform/portal_global_shortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QLoggingCategory>

#include "host/platform/shell_log.h"

namespace {

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};

// The order of writing fixes the D-Bus signature (sa{sv}); the reading operator must follow the
// same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcutEntry& entry) {
    out.beginStructure();
    out << entry.id << entry.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcutEntry& entry) {
    in.beginStructure();
    in >> entry.id >> entry.properties;
    in.endStructure();
    return in;
}

}  // namespace

// Stands outside the namespaces because the macro specialises a template in Qt's global scope.
Q_DECLARE_METATYPE(PortalShortcutEntry)

namespace drovix {
namespace {

constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
// A portal that has not answered a method call by then is not one to wait for.
constexpr int kCallTimeoutMs = 3000;

// Gives the key the spelling of the XKB keysym names, which are case-sensitive: "H" becomes "h",
// since a capital would name the shifted symbol.
QString keysymName(const std::string& key) {
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return QString(QChar(key[0] - 'A' + 'a'));
    if (key == "Space") return QStringLiteral("space");
    if (key == "PageUp") return QStringLiteral("Page_Up");
    if (key == "PageDown") return QStringLiteral("Page_Down");
    if (key == "`") return QStringLiteral("grave");
    return QString::fromStdString(key);  // digits, F1…F12, Home, End, Insert, Delete, arrows
}

// "1_42" for the unique name ":1.42": the request paths' sender element.
QString senderElement(const QDBusConnection& bus) {
    // An object path element may hold only letters, digits and underscores, so the colon and dots
    // have to go.
    QString name = bus.baseService();
    if (name.startsWith(QLatin1Char(':'))) name.remove(0, 1);
    return name.replace(QLatin1Char('.'), QLatin1Char('_'));
}

// A handle may come as a plain string or as an object path; both give the same text, so
// onActivated can compare it with session_.
QString pathText(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

}  // namespace

// Ctrl+Alt+H becomes "CTRL+ALT+h".
QString portalTrigger(const Shortcut& shortcut) {
    QString trigger;
    if (shortcut.ctrl) trigger += QStringLiteral("CTRL+");
    if (shortcut.alt) trigger += QStringLiteral("ALT+");
    if (shortcut.shift) trigger += QStringLiteral("SHIFT+");
    if (shortcut.meta) trigger += QStringLiteral("LOGO+");
    return trigger + keysymName(shortcut.key);
}

PortalGlobalShortcut::PortalGlobalShortcut(QDBusConnection bus, QObject* parent)
    : GlobalShortcut(parent), bus_(std::move(bus)) {
    // Both types must be known to Qt D-Bus before a list of entries can be sent or read.
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    // Connected once for the object's whole life; onActivated filters by session and id, so bind
    // need not reconnect.
    if (!bus_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                      QStringLiteral("Activated"), this,
                      SLOT(onActivated(QDBusMessage))))
        qCWarning(lcShell) << "portal: cannot listen for Activated" << bus_.lastError().message();
}

PortalGlobalShortcut::~PortalGlobalShortcut() {
    forgetResponse();
    closeSession();
}

// The state is stored before the signal, so a handler that calls state() sees the new one.
void PortalGlobalShortcut::setState(State state) {
    if (state == state_) return;
    state_ = state;
    emit stateChanged();
}

// The portal derives the request path from the sender and the token, so it can be known in
// advance: ":1.42" with token "drovix1" gives kPath + "/request/1_42/drovix1". Subscribing after
// the call could miss a quick answer.
QString PortalGlobalShortcut::expectResponse(const QString& token, const char* slot) {
    forgetResponse();
    pendingRequest_ = QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), senderElement(bus_), token);
    pendingSlot_ = slot;
    bus_.connect(QString::fromLatin1(kService), pendingRequest_, QString::fromLatin1(kRequestInterface),
                 QStringLiteral("Response"), this, slot);
    return pendingRequest_;
}

void PortalGlobalShortcut::forgetResponse() {
    if (pendingRequest_.isEmpty()) return;
    // The disconnect has to name the same path and slot as the connect, which is why both are
    // kept.
    bus_.disconnect(QString::fromLatin1(kService), pendingRequest_, QString::fromLatin1(kRequestInterface),
                    QStringLiteral("Response"), this, pendingSlot_);
    pendingRequest_.clear();
    pendingSlot_ = nullptr;
}

void PortalGlobalShortcut::closeSession() {
    if (session_.isEmpty()) return;
    // NoBlock sends without waiting for an answer, so neither bind nor the destructor stalls on a
    // slow portal.
    bus_.call(QDBusMessage::createMethodCall(QString::fromLatin1(kService), session_,
                                             QString::fromLatin1(kSessionInterface), QStringLiteral("Close")),
              QDBus::NoBlock);
    session_.clear();
}

// The old session is closed first, as its shortcut lives and ends with it. With a shortcut given,
// this returns in Pending, and the response slots or the error handlers settle the state later.
void PortalGlobalShortcut::bind(const std::optional<Shortcut>& shortcut) {
    forgetResponse();
    closeSession();
    // Kept because sendBind needs it after the session's answer has arrived.
    wanted_ = shortcut;
    if (!shortcut) {
        setState(State::Off);
        return;
    }
    setState(State::Pending);
    // The first bind takes "drovix1" and its sendBind "drovix2"; the next bind goes on with
    // "drovix3", so no request path is used twice.
    const QString token = QStringLiteral("drovix%1").arg(++serial_);
    expectResponse(token, SLOT(onCreateSessionResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("drovix_session%1").arg(serial_)}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, serial = serial_] {
        watcher->deleteLater();
        // A call replaced by a newer one carries an older serial and must not touch the state. A
        // reply without error needs nothing here, as the result comes by the Response signal; a
        // timeout counts as an error.
        if (serial != serial_ || !watcher->isError()) return;
        qCWarning(lcShell) << "portal CreateSession failed" << watcher->error().message();
        forgetResponse();
        setState(State::Failed);
    });
}

void PortalGlobalShortcut::onCreateSessionResponse(uint response, const QVariantMap& results) {
    forgetResponse();
    session_ = pathText(results.value(QStringLiteral("session_handle")));
    // Zero is the portal's code for success; cancelling by the user gives another value and ends
    // in Failed.
    if (response != 0 || session_.isEmpty() || !wanted_) {
        setState(State::Failed);
        return;
    }
    sendBind();
}

// Needs session_ and wanted_ set, which onCreateSessionResponse checks before calling.
void PortalGlobalShortcut::sendBind() {
    const QString token = QStringLiteral("drovix%1").arg(++serial_);
    expectResponse(token, SLOT(onBindResponse(uint, QVariantMap)));
    // The trigger is a preference: the desktop or the user may settle on another combination.
    const QList<PortalShortcutEntry> shortcuts = {
        {QString::fromLatin1(kShortcutId),
         {{QStringLiteral("description"), QStringLiteral("隐藏全部窗口（老板键）")},
          {QStringLiteral("preferred_trigger"), portalTrigger(*wanted_)}}}};
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("BindShortcuts"));
    // The method's signature is (o, a(sa{sv}), s, a{sv}), so the session must go as an object
    // path; a plain string would not match.
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, serial = serial_] {
        watcher->deleteLater();
        if (serial != serial_ || !watcher->isError()) return;
        qCWarning(lcShell) << "portal BindShortcuts failed" << watcher->error().message();
        forgetResponse();
        setState(State::Failed);
    });
}

void PortalGlobalShortcut::onBindResponse(uint response, const QVariantMap& results) {
    forgetResponse();
    bool bound = false;
    // The portal answers with the shortcuts it bound; ours must be among them.
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    // Qt D-Bus leaves a nested array of structures undecoded as a QDBusArgument, so it is streamed
    // out by hand. If the member is missing, `bound` stays false and the state becomes Failed.
    if (shortcuts.userType() == qMetaTypeId<QDBusArgument>()) {
        QList<PortalShortcutEntry> entries;
        shortcuts.value<QDBusArgument>() >> entries;
        for (const auto& entry : entries) bound = bound || entry.id == QLatin1String(kShortcutId);
    }
    setState(response == 0 && bound ? State::Active : State::Failed);
}

void PortalGlobalShortcut::onActivated(const QDBusMessage& message) {
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) return;
    const QString session = pathText(arguments[0]);
    const QString id = arguments[1].toString();
    // A press still under way from a session closed by a rebind fails this comparison.
    if (state_ != State::Active || session != session_ || id != QLatin1String(kShortcutId)) return;
    emit activated();
}

// Returns null when there is no session bus or no such portal, which lets the caller try the next
// backend. The question blocks, for up to kCallTimeoutMs.
std::unique_ptr<GlobalShortcut> makePortalGlobalShortcut(QObject* parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    // Offered means the portal answers for the interface's version.
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(PortalGlobalShortcut::kService), QString::fromLatin1(PortalGlobalShortcut::kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(PortalGlobalShortcut::kInterface) << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kCallTimeoutMs);
    // An error reply or a timeout means not offered; the version number itself is not looked at.
    if (reply.type() != QDBusMessage::ReplyMessage) return nullptr;
    return std::make_unique<PortalGlobalShortcut>(bus, parent);
}

}  // namespace drovix
