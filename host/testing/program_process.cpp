#include "host/testing/program_process.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>

namespace drovix::testing {

ProgramProcess::ProgramProcess() {
    // The runtime folder must be private, as the session's is: Qt refuses a
    // shared one and the program then puts its single-instance socket in /tmp,
    // where it meets any other copy running on the machine (another test's, a
    // developer's) and hands over to it instead of starting.
    if (home_.isValid() && QDir(home_.path()).mkpath(QStringLiteral("runtime")))
        QFile::setPermissions(home_.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString ProgramProcess::dataDir() const { return home_.path() + QStringLiteral("/data/cn.quillmoor.drovix"); }

bool ProgramProcess::start(QProcess& process, const QString& program, const QStringList& args,
                           QProcessEnvironment env) const {
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args);
    return process.waitForStarted(5000);
}

bool ProgramProcess::waitForLog(QProcess& process, QString& log, const QString& needle, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!log.contains(needle) && timer.elapsed() < ms) {
        process.waitForReadyRead(100);
        log += QString::fromUtf8(process.readAllStandardError());
    }
    return log.contains(needle);
}

QStringList ProgramProcess::allEndpointsAt(const QString& base) {
    QStringList args;
    for (const char* name : {"tencent-quote", "tencent-minute", "tencent-kline", "tencent-search", "alpaca-data", "sina-quote",
                             "yahoo-chart", "nasdaq-quote", "eastmoney-fastnews", "cls-telegraph", "jin10-flash",
                             "sina-roll", "eastmoney-search", "fund-valuation", "fund-valuation-backup", "fund-archive", "fund-profile",
                             "fund-netvalue", "usage"})
        args << QStringLiteral("--endpoint") << QStringLiteral("%1=%2").arg(QLatin1String(name), base);
    return args;
}

}  // namespace drovix::testing
