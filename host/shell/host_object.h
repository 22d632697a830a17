// `Host`: the one object through which QML reaches the host — commands,
// events between windows, window operations, page-local storage and exit.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <map>

namespace drovix {

struct AppContext;
class Dispatcher;
class EventBus;
class KeyValueStore;
class WindowManager;

class HostObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Host)
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    // The windows' labels by role ({pet, preferences, debug, compactPopover}),
    // so views name a window without repeating its label.
    Q_PROPERTY(QVariantMap windows READ windows CONSTANT)

public:
    // The services of `context` (none without one) are this object's for
    // its whole life.
    explicit HostObject(const AppContext* context, QObject* parent = nullptr);
    ~HostObject() override;

    // Each engine's instance takes the services installed when it is made.
    static HostObject* create(QQmlEngine* engine, QJSEngine* script);

    QString version() const;
    QString productName() const;
    QVariantMap windows() const;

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
    EventBus* bus_ = nullptr;
    Dispatcher* dispatcher_ = nullptr;
    KeyValueStore* store_ = nullptr;
    KeyValueStore* localStorage_ = nullptr;
    WindowManager* windows_ = nullptr;
    std::map<int, unsigned long long> listeners_;
};

}  // namespace drovix
