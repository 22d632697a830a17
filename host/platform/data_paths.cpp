/*
 * Resolves the folders and files the program reads and writes, from Qt's standard locations and
 * from the folder of the running executable. An asset address passes through assetFile, which
 * cleans it and joins it to assetRoot; that returns the test override when one is set, else the
 * first matching folder found on disk. The mutex guards only the override, so the search itself
 * runs outside the lock.
 */
#include "host/platform/data_paths.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <mutex>

#include "host/platform/app_identity.h"

namespace drovix::paths {
namespace {
std::mutex g_mutex;
std::filesystem::path g_assetRootOverride;
}  // namespace

std::filesystem::path dataDir() {
    // GenericDataLocation honours $XDG_DATA_HOME and falls back to ~/.local/share.
    const auto base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    return std::filesystem::path(base) / identity::kIdentifier;
}

std::filesystem::path downloadDir() {
    const auto location = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!location.isEmpty()) return location.toStdString();
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString()) /
           "Downloads";
}

namespace {
std::filesystem::path locateAssetRoot() {
    const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    std::error_code ec;
    // Build tree: tazzle sits beside assets/, the tools one folder below it.
    for (const auto& candidate :
         {exeDir / "assets", exeDir / ".." / "assets", exeDir / ".." / "share" / "tazzle" / "assets"}) {
        // The error_code form makes a missing or unreadable candidate count as no match instead of
        // throwing. Normalizing folds "bin/../assets" into "assets".
        if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    return exeDir / "assets";
}
}  // namespace

std::filesystem::path assetRoot() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_assetRootOverride.empty()) return g_assetRootOverride;
    }
    // Found once the program's folder is known: the pet asks for a frame's
    // file several times a second all day, and the folders do not move.
    if (!QCoreApplication::instance()) return locateAssetRoot();
    // Initialized once, even with several threads arriving together, and kept for the life of the
    // process, including the fallback when no folder matched. The override is tested earlier, so
    // it still takes effect after this is filled.
    static const std::filesystem::path found = locateAssetRoot();
    return found;
}

std::filesystem::path helperProgram(const std::string& name) {
    const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    const auto installed = exeDir / ".." / "libexec" / "tazzle" / name;
    std::error_code ec;
    for (const auto& candidate : {exeDir / name, exeDir / ".." / name, installed}) {
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal();
    }
    return installed.lexically_normal();
}

void setAssetRootForTesting(const std::filesystem::path& root) {
    std::lock_guard lock(g_mutex);
    g_assetRootOverride = root;
}

std::filesystem::path assetFile(const std::string& address) {
    std::string relative = address;
    const auto query = relative.find_first_of("?#");
    if (query != std::string::npos) relative.resize(query);
    while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    // The leading slashes had to go first: joining an absolute path with / would replace the root.
    // Normalizing before the test exposes hidden climbs: "a/../../x" becomes "../x" and is
    // refused, while "a/../b" becomes "b" and passes.
    const auto normal = std::filesystem::path(relative).lexically_normal();
    if (relative.empty() || normal.empty() || *normal.begin() == "..") return {};
    return assetRoot() / normal;
}

}  // namespace drovix::paths
