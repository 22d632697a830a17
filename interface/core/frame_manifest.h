// Frame counts per pet and action from the packaged "/pet-manifest.json".
// A window reads the file once; every sprite of the window shares the result.
#pragma once

#include <optional>
#include <string_view>

#include "state/app_state.h"

namespace drovix::core {

class FrameManifest {
public:
    FrameManifest() = default;
    // Anything but a JSON object gives the empty manifest.
    explicit FrameManifest(Json counts);

    // Reads and parses a file; a missing or damaged file gives the empty manifest.
    static FrameManifest fromFile(const std::string& path);

    // The manifest's count, when it has a positive one for this pet and action.
    std::optional<int> count(std::string_view petId, std::string_view action) const;
    bool empty() const { return counts_.empty(); }

private:
    Json counts_ = Json::object();
};

// Frames of an action: the imported sheet's count for an imported pet, else
// the manifest's count, else the action's default.
int frameCount(const PetDefinition& pet, std::string_view action, const FrameManifest& manifest);

// The packaged manifest, read on first use from the asset root.
const FrameManifest& sharedFrameManifest();
// Tests point the asset root elsewhere and read again.
void reloadSharedFrameManifestForTesting();

}  // namespace drovix::core
