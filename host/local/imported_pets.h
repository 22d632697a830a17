// Pets drawn by others: a folder with pet.json and a 1536 × 1872 WebP sheet
// is checked, given a safe id and copied below the data folder, then listed
// and served from there. Nothing is cached: every call reads the disk.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/result.h"

namespace drovix::local {

inline constexpr const char* kImportedPetsFolder = "ImportedPets";
// The files of a stored pet's folder: the manifest as imported, the sheet
// under its fixed name and the record this program made of them.
inline constexpr const char* kPetManifestFile = "pet.json";
inline constexpr const char* kPetSheetFile = "spritesheet.webp";
inline constexpr const char* kPetRecordFile = "imported-pet.json";
inline constexpr const char* kNoPetIdText = "pet.json 的 id 无法转换成有效宠物 ID";

struct ImportedPetRecord {
    std::string id;
    std::string name;
    std::string tagline;

    bool operator==(const ImportedPetRecord&) const = default;
};

// import_pet_folder's request: the folder chosen, and the ids of the
// built-in pets, which an imported pet may not take.
struct PetImportRequest {
    std::string sourcePath;
    std::vector<std::string> builtinIds;
};

// The record as stored and answered, members in the order id, name, tagline.
nlohmann::ordered_json importedPetJson(const ImportedPetRecord& record);

// Lower-cased; ASCII letters and digits kept, every run of anything else one
// "_"; no "_" at either end; "pet_" before a leading digit. Nothing when no
// letter or digit is left. The result is always a safe folder name.
std::optional<std::string> petIdFromText(std::string_view text);

// The import's rules on a pet's manifest text and sheet bytes: the manifest
// reads, the sheet is a 1536 × 1872 WebP, the id is valid and no built-in
// one. `fallbackName` stands for the folder's own name. Answers the record
// an import makes of them.
Result<ImportedPetRecord> checkPetFiles(std::string_view manifestText, std::string_view sheetBytes,
                                        const std::string& fallbackName, const std::vector<std::string>& builtinIds);

// A stored record (imported-pet.json): an object with the three texts.
Result<ImportedPetRecord> parseImportedPetRecord(std::string_view text);

// Writes one whole file; tests pass one that fails on purpose.
using FileWriter = std::function<Status(const std::filesystem::path&, std::string_view)>;

// Imported pets live in DATA_DIR/ImportedPets/{id}/.
class ImportedPets {
public:
    explicit ImportedPets(std::filesystem::path dataDir, FileWriter writer = {});

    Result<ImportedPetRecord> importFolder(const std::string& sourcePath,
                                           const std::vector<std::string>& builtinIds) const;
    // Sorted by the bytes of the name; folders without a valid record are skipped.
    Result<std::vector<ImportedPetRecord>> list() const;
    // "data:image/webp;base64,…" of the stored sheet; only ids already in
    // petIdFromText's form are served.
    Result<std::string> sheetDataUrl(const std::string& id) const;

private:
    Result<std::filesystem::path> petsFolder() const;
    std::filesystem::path dataDir_;
    FileWriter writer_;
};

}  // namespace drovix::local
