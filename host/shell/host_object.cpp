/*
 * Connects QML to the services of one AppContext. The constructor copies the context's pointers
 * once, and each method that uses a service tests its pointer first, so without a context calls do
 * nothing or return an empty value. Command arguments, results and event payloads cross as JSON
 * text: toJson on the way in, toScript on the way out to script callbacks. listen and unlisten
 * keep listeners_ in step with the bus, and the destructor drops what is left.
 */
#include "host/shell/host_object.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickWindow>

#include "host/platform/app_context.h"
#include "host/platform/app_identity.h"
#include "host/commands/bounded_json.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_bus.h"
#include "host/platform/key_value_store.h"
#include "host/shell/window_labels.h"
#include "host/shell/window_manager.h"

namespace drovix {
namespace {

// The value travels as compact text: 5 becomes `[5]`, is parsed, and element 0 is taken out again.
// Undefined, null and text that raises a JSON exception all end as null, so the receiver cannot
// tell them apart.
nlohmann::json toJson(const QJSValue& value) {
    if (value.isUndefined() || value.isNull()) return nullptr;
    // QJsonDocument only takes arrays and objects at the top, so wrap.
    const QJsonArray wrapper{QJsonValue::fromVariant(value.toVariant(QJSValue::ConvertJSObjects))};
    try {
        return parseBoundedJson(QJsonDocument(wrapper).toJson(QJsonDocument::Compact).toStdString()).at(0);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

// The added brackets let a bare scalar through, as `true` becomes `[true]`. Text that does not
// parse leaves an empty array, whose element 0 reaches the script as undefined.
QJSValue toScript(QJSEngine* engine, const std::string& jsonText) {
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString("[" + jsonText + "]"));
    return engine->toScriptValue(doc.array().at(0).toVariant());
}

}  // namespace

HostObject::HostObject(const AppContext* context, QObject* parent) : QObject(parent) {
    if (!context) return;
    bus_ = context->bus;
    dispatcher_ = context->dispatcher;
    store_ = context->store;
    localStorage_ = context->localStorage;
    windows_ = context->windows;
}

HostObject::~HostObject() {
    // bus_ is a plain pointer, so the bus has to outlive this object.
    if (bus_)
        for (const auto& [id, busId] : listeners_) bus_->unlisten(busId);
}

HostObject* HostObject::create(QQmlEngine*, QJSEngine*) { return new HostObject(AppContext::current()); }

QString HostObject::version() const { return QString::fromUtf8(identity::kVersion); }
QString HostObject::productName() const { return QString::fromUtf8(identity::kProductName); }

QVariantMap HostObject::windows() const {
    return {{QStringLiteral("pet"), QString::fromLatin1(window_names::kPet)},
            {QStringLiteral("preferences"), QString::fromLatin1(window_names::kPreferences)},
            {QStringLiteral("debug"), QString::fromLatin1(window_names::kDebug)},
            {QStringLiteral("compactPopover"), QString::fromLatin1(window_names::kCompactPopover)}};
}

void HostObject::invoke(const QString& command, const QJSValue& args, const QJSValue& onSuccess,
                        const QJSValue& onError) {
    QJSEngine* engine = qjsEngine(this);
    if (!dispatcher_ || !engine) return;
    QPointer<HostObject> self(this);
    dispatcher_->invoke(command.toStdString(), toJson(args),
                            [self, engine, onSuccess, onError](Result<std::string> result) mutable {
                                // The answer may come after this object is gone; engine is a raw
                                // pointer and is touched only past this check.
                                if (!self) return;
                                if (result) {
                                    if (onSuccess.isCallable()) onSuccess.call({toScript(engine, result.value())});
                                } else if (onError.isCallable()) {
                                    onError.call({QString::fromStdString(result.error())});
                                }
                            });
}

int HostObject::listen(const QString& event, const QJSValue& callback) {
    QJSEngine* engine = qjsEngine(this);
    // 0 stands for no subscription. Real ids start at 1, so handing 0 to unlisten finds nothing
    // and does nothing.
    if (!bus_ || !engine || !callback.isCallable()) return 0;
    QPointer<HostObject> self(this);
    const auto busId = bus_->listen(event.toStdString(), [self, engine, callback](const nlohmann::json& payload) {
        if (!self) return;
        QJSValue(callback).call({toScript(engine, payload.dump())});
    });
    // The counter is shared by all HostObjects, so an id is unique among them; listeners_ maps it
    // to the bus's own id.
    static int nextId = 1;
    const int id = nextId++;
    listeners_[id] = busId;
    return id;
}

void HostObject::unlisten(int id) {
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) return;
    if (bus_) bus_->unlisten(it->second);
    listeners_.erase(it);
}

void HostObject::emitEvent(const QString& event, const QJSValue& payload) {
    if (bus_) bus_->emitToAll(event.toStdString(), toJson(payload));
}

void HostObject::bringToFront(const QString& label) {
    if (windows_) windows_->bringToFront(label);
}

void HostObject::hideWindow(const QString& label) {
    if (windows_)
        if (QQuickWindow* win = windows_->window(label)) win->hide();
}

QStringList HostObject::windowLabels() const { return windows_ ? windows_->labels() : QStringList{}; }

QJSValue HostObject::localGet(const QString& key) const {
    if (!localStorage_) return QJSValue(QJSValue::NullValue);
    const auto value = localStorage_->get(key.toStdString());
    // A missing key and a stored value that is not a string both read as null.
    if (!value || !value->is_string()) return QJSValue(QJSValue::NullValue);
    return QJSValue(QString::fromStdString(value->get<std::string>()));
}

void HostObject::localSet(const QString& key, const QString& value) {
    if (localStorage_) localStorage_->set(key.toStdString(), value.toStdString());
}

void HostObject::localRemove(const QString& key) {
    if (localStorage_) localStorage_->remove(key.toStdString());
}

void HostObject::exitProcess(int code) {
    // Saving comes first because exit only tells the event loop to return. The results are
    // dropped, so a failed save does not keep the program from ending.
    if (store_) (void)store_->saveNow();
    if (localStorage_) (void)localStorage_->saveNow();
    QCoreApplication::exit(code);
}

}  // namespace drovix
