// Where the program keeps its files and finds its packaged assets.
#pragma once

#include <filesystem>
#include <string>

namespace drovix::paths {

// $XDG_DATA_HOME/cn.quillmoor.drovix (~/.local/share/cn.quillmoor.drovix).
std::filesystem::path dataDir();

// The XDG download folder (xdg-user-dirs), else ~/Downloads.
std::filesystem::path downloadDir();

// Root of the packaged assets, laid out like the addresses the interface uses
// ("/open-pets/skin_capy_idle_0.png" is assetRoot()/open-pets/skin_capy_idle_0.png,
// "/pet-manifest.json" is assetRoot()/pet-manifest.json). Found beside the
// executable or its folder ("assets/", "../assets/") in a build tree, else in
// ../share/tazzle/assets.
std::filesystem::path assetRoot();

// A helper program of the package: beside the executable or one folder up
// in a build tree, else in ../libexec/tazzle. The installed place when it is
// nowhere, so that the error names where it belongs.
std::filesystem::path helperProgram(const std::string& name);

// Tests point the asset root at the build tree's generated assets.
void setAssetRootForTesting(const std::filesystem::path& root);

// Turns an interface address such as "/open-pets/x.png" into a file path
// below assetRoot(); an address that would leave the root gives an empty path.
std::filesystem::path assetFile(const std::string& address);

}  // namespace drovix::paths
