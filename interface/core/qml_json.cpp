#include "core/qml_json.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "host/commands/bounded_json.h"

namespace drovix::core {

QVariant toVariant(const Json& json) {
    // Through JSON text: QJsonDocument keeps integers, strings and nesting as
    // QML expects them, and nlohmann writes non-finite numbers as null.
    const std::string text = Json::array({json}).dump(-1, ' ', false, Json::error_handler_t::replace);
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    return document.array().at(0).toVariant();
}

Json fromVariant(const QVariant& value) {
    QVariant plain = value;
    if (plain.canConvert<QJSValue>() && plain.userType() == qMetaTypeId<QJSValue>()) {
        plain = plain.value<QJSValue>().toVariant();
    }
    const QJsonValue json = QJsonValue::fromVariant(plain);
    const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    Json parsed = parseBoundedJsonOrDiscarded<Json>(text.toStdString());
    if (parsed.is_discarded() || !parsed.is_array() || parsed.empty()) return nullptr;
    return parsed[0];
}

}  // namespace drovix::core
