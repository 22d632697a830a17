#include "host/platform/key_value_store.h"

#include <QDateTime>

#include "host/commands/atomic_file.h"
#include "host/commands/bounded_json.h"

namespace drovix {

KeyValueStore::KeyValueStore(std::filesystem::path file, std::chrono::milliseconds autoSaveDelay, QObject* parent)
    : QObject(parent), file_(std::move(file)) {
    autoSave_.setSingleShot(true);
    autoSave_.setInterval(autoSaveDelay);
    connect(&autoSave_, &QTimer::timeout, this, [this] { (void)saveNow(); });
}

KeyValueStore::~KeyValueStore() {
    if (dirty_) (void)saveNow();
}

Status KeyValueStore::load() {
    data_ = nlohmann::json::object();
    dirty_ = false;
    // A program killed while saving leaves its temporary file behind; each
    // crash would add one to the data folder for good.
    removeStaleTemporaries(file_);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return success();

    auto bytes = readWholeFile(file_);
    std::string problem;
    if (!bytes) {
        problem = bytes.error();
    } else {
        try {
            auto parsed = parseBoundedJson(bytes.value());
            if (parsed.is_object()) {
                data_ = std::move(parsed);
                return success();
            }
            problem = "内容不是 JSON 对象";
        } catch (const nlohmann::json::exception& e) {
            problem = e.what();
        }
    }

    // Keep the damaged file for the user to recover; the store starts empty
    // and the next save writes a fresh file in its place.
    const auto stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss").toStdString();
    auto aside = file_;
    aside += ".damaged-" + stamp;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        // Cannot move it: refuse to ever write over it in this run.
        lastError_ = "无法读取数据文件 " + file_.string() + "（" + problem + "），且无法将其移开：" + ec.message();
        file_.clear();
        return fail(lastError_);
    }
    lastError_ = "数据文件 " + file_.string() + " 无法读取（" + problem + "），已另存为 " + aside.string();
    return fail(lastError_);
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& key) const {
    const auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

bool KeyValueStore::has(const std::string& key) const { return data_.contains(key); }

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    data_[key] = std::move(value);
    scheduleSave();
}

bool KeyValueStore::remove(const std::string& key) {
    const bool removed = data_.erase(key) > 0;
    if (removed) scheduleSave();
    return removed;
}

void KeyValueStore::clear() {
    if (data_.empty()) return;
    data_ = nlohmann::json::object();
    scheduleSave();
}

Status KeyValueStore::replaceAll(nlohmann::json object) {
    data_ = object.is_object() ? std::move(object) : nlohmann::json::object();
    dirty_ = true;
    return saveNow();
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    for (const auto& item : data_.items()) out.push_back(item.key());
    return out;
}

std::size_t KeyValueStore::length() const { return data_.size(); }

void KeyValueStore::scheduleSave() {
    dirty_ = true;
    autoSave_.start();
}

Status KeyValueStore::saveNow(bool force) {
    autoSave_.stop();
    if (!dirty_ && !force) return success();
    if (file_.empty()) return fail(lastError_);
    std::string text;
    try {
        // Compact: indented text grows with the square of the nesting depth.
        // A text from outside that is not valid UTF-8 is written with U+FFFD
        // in its place rather than refusing this and every later save.
        text = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& e) {
        lastError_ = e.what();
        emit saveFailed(QString::fromStdString(lastError_));
        return fail(lastError_);
    }
    auto written = writeFileAtomically(file_, text);
    if (!written) {
        lastError_ = written.error();
        emit saveFailed(QString::fromStdString(lastError_));
        return written;
    }
    dirty_ = false;
    return success();
}

}  // namespace drovix
