#include "host/testing/weston_session.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace drovix::testing {

WestonSession::WestonSession(QString runtimeDir) : runtimeDir_(std::move(runtimeDir)) {}

WestonSession::~WestonSession() { stop(); }

void WestonSession::stop() {
    if (weston_.state() == QProcess::NotRunning) return;
    weston_.terminate();
    if (!weston_.waitForFinished(5000)) weston_.kill();
    weston_.waitForFinished(2000);
}

std::optional<QString> WestonSession::startHeadless(QSize screen, bool xwayland) {
    return start({QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--width=%1").arg(screen.width()),
                  QStringLiteral("--height=%1").arg(screen.height())},
                 xwayland, QString());
}

std::optional<QString> WestonSession::startOutputs(const std::vector<QSize>& outputs) {
    const QString hostDisplay = qEnvironmentVariable("DISPLAY");
    if (hostDisplay.isEmpty() || outputs.empty()) return std::nullopt;
    // Each output's mode comes from its section of the configuration.
    QString config;
    for (size_t i = 0; i < outputs.size(); ++i)
        config += QStringLiteral("[output]\nname=X%1\nmode=%2x%3\n\n")
                      .arg(i + 1)
                      .arg(outputs[i].width())
                      .arg(outputs[i].height());
    const QString configPath = runtimeDir_ + QStringLiteral("/weston-outputs.ini");
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) return std::nullopt;
    file.close();
    return start({QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                  QStringLiteral("--output-count=%1").arg(outputs.size()), QStringLiteral("--config=%1").arg(configPath)},
                 true, hostDisplay);
}

std::optional<QString> WestonSession::start(const QStringList& backendArgs, bool xwayland, const QString& hostDisplay) {
    stop();
    const QString binary = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (binary.isEmpty() || !QDir().mkpath(runtimeDir_)) return std::nullopt;
    QFile::setPermissions(runtimeDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (hostDisplay.isEmpty())
        env.remove(QStringLiteral("DISPLAY"));
    else
        env.insert(QStringLiteral("DISPLAY"), hostDisplay);
    weston_.setProcessEnvironment(env);
    QStringList args = backendArgs;
    args << QStringLiteral("--socket=%1").arg(QLatin1String(kSocket)) << QStringLiteral("--idle-time=0");
    if (xwayland) args << QStringLiteral("--xwayland");
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.start(binary, args);
    if (!weston_.waitForStarted(5000)) return std::nullopt;
    QString log;
    const QString ready = xwayland ? QStringLiteral("xserver listening on display") : QStringLiteral("desktop-shell");
    for (int i = 0; i < 100 && !log.contains(ready) && weston_.state() == QProcess::Running; ++i) {
        weston_.waitForReadyRead(100);
        log += QString::fromUtf8(weston_.readAll());
    }
    if (!QFile::exists(runtimeDir_ + QLatin1Char('/') + QLatin1String(kSocket))) return std::nullopt;
    if (!xwayland) return QString();
    const auto match = QRegularExpression(QStringLiteral("display (:\\d+)")).match(log);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

}  // namespace drovix::testing
