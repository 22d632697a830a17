// Files written for the user into the download folder: the share card image
// and the data export. Each lands under its final name only when complete,
// and never over another file: a name already taken gets a suffix ("-2").
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "host/commands/result.h"

namespace drovix::local {

inline constexpr const char* kInvalidShareImageText = "分享图片数据无效";

using WallClock = std::function<std::chrono::system_clock::time_point()>;

class SavedFiles {
public:
    explicit SavedFiles(std::filesystem::path downloadDir, WallClock clock = std::chrono::system_clock::now);

    // The Base64 after the first comma of `dataUrl`, decoded and written as
    // "啵啵鲸-晒收益-{seconds}.png". Answers the file's full path.
    Result<std::string> saveShareCard(std::string_view dataUrl) const;
    // `json` unchanged as "啵啵鲸-本地数据-{seconds}.json", once it parses as JSON.
    Result<std::string> saveDataExport(std::string_view json) const;
    // The returns calendar's CSV unchanged as "啵啵鲸-收益日历-{seconds}.csv".
    Result<std::string> saveReturnsCsv(std::string_view csv) const;
    // A backup of the local data, already checked, as "啵啵鲸-备份-{seconds}.json".
    Result<std::string> saveBackup(std::string_view json) const;

private:
    Result<std::string> save(std::string_view namePrefix, std::string_view extension, std::string_view bytes) const;
    std::filesystem::path downloadDir_;
    WallClock clock_;
};

}  // namespace drovix::local
