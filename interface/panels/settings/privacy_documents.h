// The two documents behind the privacy section's links, shipped with the
// program: where the installed copies are, and the source tree's copies when
// the program runs from its build folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace drovix::panels::settings {

inline constexpr char kPrivacyPolicyFile[] = "privacy.html";
inline constexpr char kThirdPartyNoticesFile[] = "third-party-notices.html";
inline constexpr char kAlpacaSignupUrl[] = "https://app.alpaca.markets/signup";

// The installed document beside `executableDir` (../share/doc/tazzle/), else
// the copy in `sourceDocsDir`; empty when neither exists.
std::filesystem::path findDocument(const std::filesystem::path& executableDir,
                                   const std::filesystem::path& sourceDocsDir, std::string_view fileName);

// findDocument for this program: its own folder and the source tree it was
// built from.
std::filesystem::path installedDocument(std::string_view fileName);

}  // namespace drovix::panels::settings
