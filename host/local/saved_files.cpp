#include "host/local/saved_files.h"

#include <nlohmann/json.hpp>

#include "host/commands/atomic_file.h"
#include "host/commands/bounded_json.h"
#include "host/local/base64.h"
#include "host/market/http.h"

namespace drovix::local {

SavedFiles::SavedFiles(std::filesystem::path downloadDir, WallClock clock)
    : downloadDir_(std::move(downloadDir)), clock_(std::move(clock)) {}

Result<std::string> SavedFiles::saveShareCard(std::string_view dataUrl) const {
    const auto comma = dataUrl.find(',');
    if (comma == std::string_view::npos) return fail(kInvalidShareImageText);
    auto bytes = base64Decode(dataUrl.substr(comma + 1));
    if (!bytes) return fail(bytes.error());
    return save("啵啵鲸-晒收益-", ".png", *bytes);
}

Result<std::string> SavedFiles::saveDataExport(std::string_view json) const {
    try {
        [[maybe_unused]] const auto parsed = parseBoundedJson(json);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return save("啵啵鲸-本地数据-", ".json", json);
}

Result<std::string> SavedFiles::saveReturnsCsv(std::string_view csv) const {
    return save("啵啵鲸-收益日历-", ".csv", csv);
}

Result<std::string> SavedFiles::saveBackup(std::string_view json) const {
    return save("啵啵鲸-备份-", ".json", json);
}

Result<std::string> SavedFiles::save(std::string_view namePrefix, std::string_view extension,
                                     std::string_view bytes) const {
    if (downloadDir_.empty()) return fail("无法确定下载文件夹");
    const auto sinceEpoch = clock_().time_since_epoch();
    if (sinceEpoch < std::chrono::system_clock::duration::zero()) return fail("系统时间早于 1970-01-01 00:00:00 UTC");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    const auto target =
        downloadDir_ / (std::string(namePrefix) + std::to_string(seconds) + std::string(extension));
    // Two saves within a second share the name; the later one gets a suffix.
    auto written = writeNewFileAtomically(target, bytes);
    if (!written) return fail(written.error());
    // Folder names from the user's settings need not be UTF-8; the answer is text.
    return net::utf8Lossy(written->string());
}

}  // namespace drovix::local
