#include "core/frame_manifest.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "state/pet_catalogue.h"
#include "host/commands/bounded_json.h"
#include "host/platform/data_paths.h"

namespace drovix::core {
namespace {

std::mutex sharedMutex;
std::optional<FrameManifest> sharedManifest;

}  // namespace

FrameManifest::FrameManifest(Json counts) {
    if (counts.is_object()) counts_ = std::move(counts);
}

FrameManifest FrameManifest::fromFile(const std::string& path) {
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    Json parsed = parseBoundedJsonOrDiscarded<Json>(text.str());
    if (parsed.is_discarded()) return {};
    return FrameManifest(std::move(parsed));
}

std::optional<int> FrameManifest::count(std::string_view petId, std::string_view action) const {
    auto pet = counts_.find(std::string(petId));
    if (pet == counts_.end() || !pet->is_object()) return std::nullopt;
    auto entry = pet->find(std::string(action));
    if (entry == pet->end() || !entry->is_number()) return std::nullopt;
    const double value = entry->get<double>();
    if (!(value >= 1) || value > 10'000) return std::nullopt;
    return static_cast<int>(value);
}

int frameCount(const PetDefinition& pet, std::string_view action, const FrameManifest& manifest) {
    const ActionConstants& constants = actionConstants(action);
    if (pet.source == "imported") return constants.importedFrames;
    return manifest.count(pet.id, action).value_or(constants.defaultFrames);
}

const FrameManifest& sharedFrameManifest() {
    std::lock_guard lock(sharedMutex);
    if (!sharedManifest) sharedManifest = FrameManifest::fromFile(paths::assetFile("/pet-manifest.json").string());
    return *sharedManifest;
}

void reloadSharedFrameManifestForTesting() {
    std::lock_guard lock(sharedMutex);
    sharedManifest.reset();
}

}  // namespace drovix::core
