// `Host`: the one object through which QML reaches the host — commands,
// events between windows, window operations, page-local storage and exit.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <map>

namespace drovix {

class WindowManager;

class HostObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Host)
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)

public:
    explicit HostObject(QObject* parent = nullptr);
    ~HostObject() override;

    // The shell tells every Host instance where the windows live.
    static void setWindowManager(WindowManager* windows);

    QString version() const;
    QString productName() const;

    // Runs a host command. `onSuccess(value)` or `onError(text)` is called
    // later on the GUI thread.
    Q_INVOKABLE void invoke(const QString& command, const QJSValue& args, const QJSValue& onSuccess,
                            const QJSValue& onError);

    // Events between windows; payloads are JSON values.
    Q_INVOKABLE int listen(const QString& event, const QJSValue& callback);
    Q_INVOKABLE void unlisten(int id);
    Q_INVOKABLE void emitEvent(const QString& event, const QJSValue& payload);

    // Window operations by label.
    Q_INVOKABLE void bringToFront(const QString& label);
    Q_INVOKABLE void hideWindow(const QString& label);
    Q_INVOKABLE QStringList windowLabels() const;

    // Page-local storage: texts by key, as a web page's localStorage keeps them.
    Q_INVOKABLE QJSValue localGet(const QString& key) const;
    Q_INVOKABLE void localSet(const QString& key, const QString& value);
    Q_INVOKABLE void localRemove(const QString& key);

    // Saves both store files and ends the process with `code`.
    Q_INVOKABLE void exitProcess(int code);

private:
    std::map<int, unsigned long long> listeners_;
};

}  // namespace drovix
