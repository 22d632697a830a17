// One running copy per user: the first start listens on a local socket in the
// user's runtime folder; a later start tells it to show the pet and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

namespace drovix {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);

    // True when another copy runs and has been told to come to front; the
    // caller then ends with code 0. Otherwise this copy becomes the primary.
    bool handOverToRunningInstance();

    static QString socketPath();

signals:
    void secondInstanceStarted();

private:
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace drovix
