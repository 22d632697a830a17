// A JSON object kept in one file: the store (`drovix.json`) and the page-local
// keys (`local-storage.json`). Changes are saved after a quiet delay or at once
// on request; every write is atomic. A file that cannot be parsed is moved
// aside (never silently overwritten) and the store starts empty.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/result.h"

namespace drovix {

class KeyValueStore : public QObject {
    Q_OBJECT
public:
    KeyValueStore(std::filesystem::path file, std::chrono::milliseconds autoSaveDelay,
                  QObject* parent = nullptr);
    ~KeyValueStore() override;  // saves pending changes

    // Reads the file once, first removing what saves cut short by a crash
    // left beside it. A missing file is an empty store. An unreadable or
    // damaged one is renamed to "<name>.damaged-<UTC time>" and the store
    // starts empty; the error text says where the old file went.
    Status load();

    std::optional<nlohmann::json> get(const std::string& key) const;
    bool has(const std::string& key) const;
    void set(const std::string& key, nlohmann::json value);
    bool remove(const std::string& key);
    void clear();
    // Every entry at once, written now: a restored backup, adopted in place
    // of what the file held, so no later save brings the old entries back.
    Status replaceAll(nlohmann::json object);
    std::vector<std::string> keys() const;
    std::size_t length() const;
    const nlohmann::json& entries() const { return data_; }

    // Writes now if anything changed since the last write (or `force`).
    Status saveNow(bool force = false);

    const std::filesystem::path& file() const { return file_; }
    const std::string& lastError() const { return lastError_; }

signals:
    void saveFailed(const QString& message);

private:
    void scheduleSave();

    std::filesystem::path file_;
    nlohmann::json data_ = nlohmann::json::object();
    QTimer autoSave_;
    bool dirty_ = false;
    std::string lastError_;
};

}  // namespace drovix
