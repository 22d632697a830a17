#include "core/state_persistence.h"

#include <QDateTime>

#include "host/commands/bounded_json.h"
#include "host/platform/key_value_store.h"

namespace drovix::core {
namespace {

constexpr char kUnreadablePrefix[] = "drovix-state-v1.unread-";

}  // namespace

StatePersistence::StatePersistence(KeyValueStore* store, KeyValueStore* localStorage)
    : store_(store), localStorage_(localStorage) {}

KeyValueStore* StatePersistence::target() const { return store_ ? store_ : localStorage_; }

std::optional<Json> StatePersistence::read() const {
    if (store_) {
        if (auto stored = store_->get(kStateKey)) return Json(*stored);
        return std::nullopt;
    }
    if (localStorage_) {
        if (auto stored = localStorage_->get(kStateKey); stored && stored->is_string()) {
            Json parsed = parseBoundedJsonOrDiscarded<Json>(stored->get<std::string>());
            return parsed.is_discarded() ? Json(*stored) : parsed;
        }
    }
    return std::nullopt;
}

Status StatePersistence::write(const Json& record) {
    if (store_) {
        store_->set(kStateKey, nlohmann::json(record));
        return store_->saveNow();
    }
    if (localStorage_) {
        localStorage_->set(kStateKey, record.dump(-1, ' ', false, Json::error_handler_t::replace));
        return localStorage_->saveNow();
    }
    return fail("无法保存：存储不可用", ErrorKind::Unavailable);
}

void StatePersistence::keepUnreadable(const Json& record) {
    KeyValueStore* file = target();
    if (!file) return;
    const nlohmann::json value =
        store_ ? nlohmann::json(record) : nlohmann::json(record.dump(-1, ' ', false, Json::error_handler_t::replace));
    for (const auto& key : file->keys()) {
        if (key.starts_with(kUnreadablePrefix) && file->get(key) == value) return;  // kept already
    }
    const std::string stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
    file->set(kUnreadablePrefix + stamp, value);
    (void)file->saveNow();
}

}  // namespace drovix::core
