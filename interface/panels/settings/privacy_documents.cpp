#include "panels/settings/privacy_documents.h"

#include <QCoreApplication>

#include <system_error>

namespace drovix::panels::settings {

std::filesystem::path findDocument(const std::filesystem::path& executableDir,
                                   const std::filesystem::path& sourceDocsDir, std::string_view fileName) {
    for (const auto& folder : {executableDir.empty() ? executableDir : executableDir / ".." / "share" / "doc" / "tazzle",
                               sourceDocsDir}) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = folder / fileName;
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        const std::filesystem::path tidy = std::filesystem::weakly_canonical(candidate, error);
        return error ? candidate : tidy;
    }
    return {};
}

std::filesystem::path installedDocument(std::string_view fileName) {
    const std::filesystem::path executableDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string();
    return findDocument(executableDir, DROVIX_SOURCE_DOCS_DIR, fileName);
}

}  // namespace drovix::panels::settings
