#include "host/local/backup_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

#include "state/state_normalize.h"
#include "host/platform/app_identity.h"
#include "host/commands/atomic_file.h"
#include "host/commands/bounded_json.h"
#include "host/local/base64.h"
#include "host/local/imported_pets.h"
#include "host/local/restore_swap.h"
#include "host/local/strict_json.h"
#include "host/market/http.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kPetFiles = {kPetManifestFile, kPetSheetFile, kPetRecordFile};

bool isBackedUpKey(std::string_view key) {
    return std::find(kBackedUpLocalStorageKeys.begin(), kBackedUpLocalStorageKeys.end(), key) !=
           kBackedUpLocalStorageKeys.end();
}

bool isPetFile(std::string_view name) {
    return std::find(kPetFiles.begin(), kPetFiles.end(), name) != kPetFiles.end();
}

std::string escapeText(std::string_view name) {
    return "备份中的名称“" + net::utf8Lossy(name) + "”会指向所在文件夹之外，已拒绝恢复";
}

std::string petText(std::string_view id, std::string_view problem) {
    return "备份中的自定义宠物“" + std::string(id) + "”无法恢复：" + std::string(problem);
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

std::string stamp(std::chrono::system_clock::time_point when, bool utc, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    if (utc)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
    char text[40];
    return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

// A JSON object file of the data folder: missing is empty, anything else
// that does not read is an error naming the file.
Result<nlohmann::json> readObjectFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return nlohmann::json::object();
    auto bytes = readWholeFile(file);
    if (!bytes) return fail(bytes.error());
    nlohmann::json parsed = parseBoundedJsonOrDiscarded(*bytes);
    if (parsed.is_discarded() || !parsed.is_object())
        return fail("无法读取 " + net::utf8Lossy(file.string()) + "：内容不是 JSON 对象");
    return parsed;
}

Result<std::vector<BackupPet>> collectPets(const fs::path& dataDir) {
    std::vector<BackupPet> pets;
    const ImportedPets stored(dataDir);
    auto records = stored.list();
    if (!records) return fail(records.error());
    for (const auto& record : *records) {
        BackupPet pet{record.id, {}};
        for (const char* name : kPetFiles) {
            auto bytes = readWholeFile(dataDir / kImportedPetsFolder / record.id / name);
            if (!bytes) return fail(petText(record.id, bytes.error()));
            pet.files[name] = std::move(bytes).value();
        }
        pets.push_back(std::move(pet));
    }
    std::sort(pets.begin(), pets.end(), [](const BackupPet& a, const BackupPet& b) { return a.id < b.id; });
    return pets;
}

std::size_t dayCount(const nlohmann::json& history) {
    if (!history.is_object()) return 0;
    const auto days = history.find("days");
    return days != history.end() && days->is_object() ? days->size() : 0;
}

std::size_t arrayCount(const nlohmann::json& state, const char* key) {
    if (!state.is_object()) return 0;
    const auto it = state.find(key);
    return it != state.end() && it->is_array() ? it->size() : 0;
}

Status checkCounts(const BackupContents& contents) {
    if (contents.pets.size() > kMaxBackupPets)
        return fail("自定义宠物超过 " + std::to_string(kMaxBackupPets) + " 个，无法备份");
    if (dayCount(contents.returnsHistory) > kMaxBackupDays)
        return fail("收益记录超过 " + std::to_string(kMaxBackupDays) + " 天，无法备份");
    return success();
}

Result<BackupPet> decodePet(const nlohmann::json& entry, const std::vector<std::string>& builtinIds) {
    if (!entry.is_object()) return fail(kBackupDamagedText);
    const auto id = entry.find("id");
    const auto files = entry.find("files");
    if (id == entry.end() || !id->is_string() || files == entry.end() || !files->is_object())
        return fail(kBackupDamagedText);
    BackupPet pet{id->get<std::string>(), {}};
    if (!isPlainEntryName(pet.id)) return fail(escapeText(pet.id));
    if (petIdFromText(pet.id) != pet.id) return fail(petText(net::utf8Lossy(pet.id), "宠物 ID 无效"));

    std::size_t total = 0;
    for (const auto& [name, value] : files->items()) {
        if (!isPlainEntryName(name)) return fail(escapeText(name));
        if (!isPetFile(name) || !value.is_string()) return fail(kBackupDamagedText);
        auto bytes = base64Decode(value.get_ref<const std::string&>());
        if (!bytes) return fail(kBackupDamagedText);
        total += bytes->size();
        if (total > kMaxBackupPetBytes) return fail(petText(pet.id, "文件超过 " + megabytes(kMaxBackupPetBytes)));
        pet.files[name] = std::move(bytes).value();
    }
    if (pet.files.size() != kPetFiles.size()) return fail(kBackupDamagedText);

    // The import's own rules, on the very bytes that will be written.
    auto checked = checkPetFiles(pet.files[kPetManifestFile], pet.files[kPetSheetFile], pet.id, builtinIds);
    if (!checked) return fail(petText(pet.id, checked.error()));
    auto record = parseImportedPetRecord(pet.files[kPetRecordFile]);
    if (!record) return fail(petText(pet.id, "imported-pet.json 无法读取：" + record.error()));
    if (checked->id != pet.id || record->id != pet.id) return fail(petText(pet.id, "宠物 ID 与文件夹不符"));
    return pet;
}

Result<nlohmann::json> decodeHistory(const nlohmann::json& history) {
    if (history.is_null()) return history;
    if (!history.is_object()) return fail(kBackupDamagedText);
    const auto version = history.find("version");
    const auto days = history.find("days");
    if (version == history.end() || !version->is_number_integer() || *version != kBackupReturnsHistoryVersion ||
        days == history.end() || !days->is_object())
        return fail(kBackupDamagedText);
    if (days->size() > kMaxBackupDays)
        return fail("备份中的收益记录超过 " + std::to_string(kMaxBackupDays) + " 天，无法恢复");
    return history;
}

Result<fs::path> makeAsideFolder(const fs::path& dataDir, std::chrono::system_clock::time_point now) {
    const std::string base = kRestoreAsidePrefix + stamp(now, false, "%Y%m%d-%H%M%S");
    for (int n = 1; n <= 100; ++n) {
        const fs::path candidate = dataDir / (n == 1 ? base : base + "-" + std::to_string(n));
        // mkdir: an existing folder of an earlier restore is never reused.
        if (::mkdir(candidate.c_str(), 0700) == 0) return candidate;
        if (errno != EEXIST) return fail("无法创建文件夹 " + net::utf8Lossy(candidate.string()) + "：" + std::strerror(errno));
    }
    return fail("无法创建存放原有数据的文件夹");
}

}  // namespace

BackupSummary summarizeBackup(const BackupContents& contents) {
    return {arrayCount(contents.state, "positions"), arrayCount(contents.state, "trades"),
            dayCount(contents.returnsHistory), contents.pets.size(), contents.createdAt};
}

nlohmann::ordered_json backupSummaryJson(const BackupSummary& summary) {
    nlohmann::ordered_json json;
    json["holdings"] = summary.holdings;
    json["trades"] = summary.trades;
    json["days"] = summary.days;
    json["pets"] = summary.pets;
    json["createdAt"] = summary.createdAt;
    return json;
}

Result<BackupContents> collectBackup(const fs::path& dataDir, std::chrono::system_clock::time_point now) {
    if (dataDir.empty()) return fail("无法确定应用数据文件夹");
    BackupContents contents;
    contents.createdAt = stamp(now, true, "%Y-%m-%dT%H:%M:%SZ");
    auto store = readObjectFile(dataDir / identity::kStoreFile);
    if (!store) return fail(store.error());
    contents.state = store->value(kBackupStateKey, nlohmann::json());

    auto local = readObjectFile(dataDir / identity::kLocalStorageFile);
    if (!local) return fail(local.error());
    for (const auto& [key, value] : local->items())
        if (isBackedUpKey(key)) contents.localStorage[key] = value;

    const fs::path historyFile = dataDir / identity::kReturnsHistoryFile;
    std::error_code ec;
    if (fs::exists(historyFile, ec)) {
        auto history = readObjectFile(historyFile);
        if (!history) return fail(history.error());
        contents.returnsHistory = std::move(history).value();
    }

    auto pets = collectPets(dataDir);
    if (!pets) return fail(pets.error());
    contents.pets = std::move(pets).value();
    return contents;
}

Result<std::string> encodeBackup(const BackupContents& contents) {
    if (auto counted = checkCounts(contents); !counted) return fail(counted.error());
    nlohmann::ordered_json document;
    document["format"] = kBackupFormat;
    document["version"] = kBackupVersion;
    document["appVersion"] = identity::kVersion;
    document["createdAt"] = contents.createdAt;
    document["state"] = contents.state;
    document["localStorage"] = contents.localStorage;
    document["returnsHistory"] = contents.returnsHistory;
    auto pets = nlohmann::ordered_json::array();
    for (const auto& pet : contents.pets) {
        std::size_t total = 0;
        nlohmann::ordered_json files = nlohmann::ordered_json::object();
        for (const auto& [name, bytes] : pet.files) {
            total += bytes.size();
            files[name] = base64Encode(bytes);
        }
        if (total > kMaxBackupPetBytes)
            return fail("自定义宠物“" + pet.id + "”的文件超过 " + megabytes(kMaxBackupPetBytes) + "，无法备份");
        pets.push_back({{"id", pet.id}, {"files", std::move(files)}});
    }
    document["pets"] = std::move(pets);
    std::string text;
    try {
        text = document.dump(1);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("无法生成备份：") + e.what());
    }
    if (text.size() > kMaxBackupBytes) return fail("本机数据超过 " + megabytes(kMaxBackupBytes) + "，无法备份");
    return text;
}

Result<BackupContents> decodeBackup(std::string_view text, const std::vector<std::string>& builtinIds) {
    if (text.size() > kMaxBackupBytes) return fail("备份文件超过 " + megabytes(kMaxBackupBytes) + "，无法恢复");
    auto parsed = parseJsonRejectingDuplicates(text);
    if (!parsed) return fail(kBackupDamagedText);
    const nlohmann::json& document = *parsed;
    if (!document.is_object() || document.value("format", nlohmann::json()) != kBackupFormat)
        return fail(kBackupForeignText);
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() || *version < 1) return fail(kBackupDamagedText);
    if (*version > kBackupVersion) return fail(kBackupNewerText);

    BackupContents contents;
    const auto member = [&](const char* key) { return document.value(key, nlohmann::json()); };
    const nlohmann::json createdAt = member("createdAt");
    const nlohmann::json state = member("state");
    const nlohmann::json local = member("localStorage");
    const nlohmann::json pets = member("pets");
    if (!createdAt.is_string() || !(state.is_object() || state.is_null()) || !local.is_object() || !pets.is_array())
        return fail(kBackupDamagedText);
    // The record as the store will read it at the next start: one it cannot
    // use would be set aside there and the restore silently lost.
    if (!state.is_null() && !core::normalizeState(core::Json(state))) return fail(kBackupDamagedText);
    contents.createdAt = createdAt.get<std::string>();
    contents.state = state;
    // Only the keys a backup may carry, whatever else the file holds.
    for (const auto& [key, value] : local.items())
        if (isBackedUpKey(key)) contents.localStorage[key] = value;
    auto history = decodeHistory(member("returnsHistory"));
    if (!history) return fail(history.error());
    contents.returnsHistory = std::move(history).value();

    if (pets.size() > kMaxBackupPets)
        return fail("备份中的自定义宠物超过 " + std::to_string(kMaxBackupPets) + " 个，无法恢复");
    std::set<std::string> ids;
    for (const auto& entry : pets) {
        auto pet = decodePet(entry, builtinIds);
        if (!pet) return fail(pet.error());
        if (!ids.insert(pet->id).second) return fail(kBackupDamagedText);
        contents.pets.push_back(std::move(pet).value());
    }
    std::sort(contents.pets.begin(), contents.pets.end(),
              [](const BackupPet& a, const BackupPet& b) { return a.id < b.id; });
    return contents;
}

Result<BackupContents> readBackupFile(const fs::path& path, const std::vector<std::string>& builtinIds) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return fail("请选择一个备份文件");
    const auto size = fs::file_size(path, ec);
    if (ec) return fail("无法读取备份文件：" + ec.message());
    if (size > kMaxBackupBytes) return fail("备份文件超过 " + megabytes(kMaxBackupBytes) + "，无法恢复");
    auto text = readWholeFile(path);
    if (!text) return fail("无法读取备份文件：" + text.error());
    return decodeBackup(*text, builtinIds);
}

Result<RestoredData> restoreBackup(const fs::path& dataDir, const BackupContents& contents, WallClock clock,
                                   RenameCall rename) {
    if (dataDir.empty()) return fail("无法确定应用数据文件夹");
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return fail("无法创建文件夹 " + net::utf8Lossy(dataDir.string()) + "：" + ec.message());
    // An earlier restore left unfinished goes first: its journal and its
    // staging folder are the ones this restore would use.
    if (auto finished = finishInterruptedRestore(dataDir); !finished) return fail("无法开始恢复：" + finished.error());

    // Everything new is written in full before any old file moves.
    const fs::path staging = dataDir / kRestoreStagingFolder;
    const auto unstaged = [&](const std::string& cause) -> Result<RestoredData> {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return fail("恢复失败，本机数据保持原样：" + cause);
    };
    fs::remove_all(staging, ec);
    RestoredData restored;
    if (!contents.state.is_null()) restored.store[kBackupStateKey] = contents.state;
    // The keys a backup does not carry stay as this machine has them.
    if (auto current = readObjectFile(dataDir / identity::kLocalStorageFile)) restored.localStorage = std::move(current).value();
    for (const char* key : kBackedUpLocalStorageKeys) restored.localStorage.erase(key);
    for (const auto& [key, value] : contents.localStorage.items()) restored.localStorage[key] = value;

    // Compact, as the store writes them.
    std::vector<std::pair<fs::path, std::string>> files = {
        {identity::kStoreFile, restored.store.dump()},
        {identity::kLocalStorageFile, restored.localStorage.dump()},
    };
    if (!contents.returnsHistory.is_null()) files.emplace_back(identity::kReturnsHistoryFile, contents.returnsHistory.dump());
    for (const auto& pet : contents.pets)
        for (const auto& [name, bytes] : pet.files) files.emplace_back(fs::path(kImportedPetsFolder) / pet.id / name, bytes);
    for (const auto& [name, bytes] : files)
        if (auto written = writeFileAtomically(staging / name, bytes); !written) return unstaged(written.error());
    fs::create_directories(staging / kImportedPetsFolder, ec);  // no pets: the old ones still go
    // The folders made on the way must be on disk before the journal points at them.
    for (const fs::path& folder : {staging / kImportedPetsFolder, staging, dataDir})
        if (auto synced = syncFolder(folder); !synced) return unstaged(synced.error());

    auto aside = makeAsideFolder(dataDir, clock());
    if (!aside) return unstaged(aside.error());
    RestoreSwap swap{dataDir, aside->filename().string(), {}};
    for (const char* entry : {identity::kStoreFile, identity::kLocalStorageFile, identity::kReturnsHistoryFile, kImportedPetsFolder})
        swap.entries.push_back({entry, fs::exists(fs::symlink_status(staging / entry, ec))});
    if (auto swapped = swapInStaged(swap, rename); !swapped) return fail(swapped.error());
    restored.asideFolder = net::utf8Lossy(aside->string());
    return restored;
}

}  // namespace drovix::local
