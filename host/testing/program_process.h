// The program, or one of its tools, as a child process of a test: started
// with a throwaway home and XDG folders so it never touches the developer's
// data or a running copy, and its stderr log read until a line shows up.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace drovix::testing {

class ProgramProcess {
public:
    ProgramProcess();

    bool isValid() const { return home_.isValid(); }
    QString homePath() const { return home_.path(); }
    // $XDG_DATA_HOME/cn.quillmoor.drovix of the child.
    QString dataDir() const;

    // Starts `program` in `process` with the throwaway home and XDG folders
    // over `environment` (by default this process's own).
    bool start(QProcess& process, const QString& program, const QStringList& args = {},
               QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) const;

    // Appends the child's stderr to `log` until `needle` is in it or `ms` pass.
    static bool waitForLog(QProcess& process, QString& log, const QString& needle, int ms = 30000);

    // `--endpoint NAME=base` for every outside service, so nothing leaves the machine.
    static QStringList allEndpointsAt(const QString& base);

private:
    QTemporaryDir home_;
};

}  // namespace drovix::testing
