#include "host_object.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickWindow>

#include "app_context.h"
#include "app_identity.h"
#include "dispatcher.h"
#include "event_bus.h"
#include "key_value_store.h"
#include "window_manager.h"

namespace drovix {
namespace {

WindowManager* g_windows = nullptr;

nlohmann::json toJson(const QJSValue& value) {
    if (value.isUndefined() || value.isNull()) return nullptr;
    // QJsonDocument only takes arrays and objects at the top, so wrap.
    const QJsonArray wrapper{QJsonValue::fromVariant(value.toVariant(QJSValue::ConvertJSObjects))};
    try {
        return nlohmann::json::parse(QJsonDocument(wrapper).toJson(QJsonDocument::Compact).toStdString()).at(0);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

QJSValue toScript(QJSEngine* engine, const std::string& jsonText) {
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString("[" + jsonText + "]"));
    return engine->toScriptValue(doc.array().at(0).toVariant());
}

}  // namespace

HostObject::HostObject(QObject* parent) : QObject(parent) {}

HostObject::~HostObject() {
    if (auto* ctx = AppContext::current(); ctx && ctx->bus)
        for (const auto& [id, busId] : listeners_) ctx->bus->unlisten(busId);
}

void HostObject::setWindowManager(WindowManager* windows) { g_windows = windows; }

QString HostObject::version() const { return QString::fromUtf8(identity::kVersion); }
QString HostObject::productName() const { return QString::fromUtf8(identity::kProductName); }

void HostObject::invoke(const QString& command, const QJSValue& args, const QJSValue& onSuccess,
                        const QJSValue& onError) {
    auto* ctx = AppContext::current();
    QJSEngine* engine = qjsEngine(this);
    if (!ctx || !ctx->dispatcher || !engine) return;
    QPointer<HostObject> self(this);
    ctx->dispatcher->invoke(command.toStdString(), toJson(args),
                            [self, engine, onSuccess, onError](Result<std::string> result) mutable {
                                if (!self) return;
                                if (result) {
                                    if (onSuccess.isCallable()) onSuccess.call({toScript(engine, result.value())});
                                } else if (onError.isCallable()) {
                                    onError.call({QString::fromStdString(result.error())});
                                }
                            });
}

int HostObject::listen(const QString& event, const QJSValue& callback) {
    auto* ctx = AppContext::current();
    QJSEngine* engine = qjsEngine(this);
    if (!ctx || !ctx->bus || !engine || !callback.isCallable()) return 0;
    QPointer<HostObject> self(this);
    const auto busId = ctx->bus->listen(event.toStdString(), [self, engine, callback](const nlohmann::json& payload) {
        if (!self) return;
        QJSValue(callback).call({toScript(engine, payload.dump())});
    });
    static int nextId = 1;
    const int id = nextId++;
    listeners_[id] = busId;
    return id;
}

void HostObject::unlisten(int id) {
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) return;
    if (auto* ctx = AppContext::current(); ctx && ctx->bus) ctx->bus->unlisten(it->second);
    listeners_.erase(it);
}

void HostObject::emitEvent(const QString& event, const QJSValue& payload) {
    if (auto* ctx = AppContext::current(); ctx && ctx->bus) ctx->bus->emitToAll(event.toStdString(), toJson(payload));
}

void HostObject::bringToFront(const QString& label) {
    if (g_windows) g_windows->bringToFront(label);
}

void HostObject::hideWindow(const QString& label) {
    if (g_windows)
        if (QQuickWindow* win = g_windows->window(label)) win->hide();
}

QStringList HostObject::windowLabels() const { return g_windows ? g_windows->labels() : QStringList{}; }

QJSValue HostObject::localGet(const QString& key) const {
    auto* ctx = AppContext::current();
    if (!ctx || !ctx->localStorage) return QJSValue(QJSValue::NullValue);
    const auto value = ctx->localStorage->get(key.toStdString());
    if (!value || !value->is_string()) return QJSValue(QJSValue::NullValue);
    return QJSValue(QString::fromStdString(value->get<std::string>()));
}

void HostObject::localSet(const QString& key, const QString& value) {
    if (auto* ctx = AppContext::current(); ctx && ctx->localStorage)
        ctx->localStorage->set(key.toStdString(), value.toStdString());
}

void HostObject::localRemove(const QString& key) {
    if (auto* ctx = AppContext::current(); ctx && ctx->localStorage) ctx->localStorage->remove(key.toStdString());
}

void HostObject::exitProcess(int code) {
    if (auto* ctx = AppContext::current()) {
        if (ctx->store) (void)ctx->store->saveNow();
        if (ctx->localStorage) (void)ctx->localStorage->saveNow();
    }
    QCoreApplication::exit(code);
}

}  // namespace drovix
