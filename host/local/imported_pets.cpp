#include "host/local/imported_pets.h"

#include <sys/stat.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/commands/atomic_file.h"
#include "host/local/base64.h"
#include "host/local/strict_json.h"
#include "host/local/webp_header.h"
#include "host/market/http.h"
#include "host/market/text.h"

namespace drovix::local {
namespace {

namespace fs = std::filesystem;

constexpr int kSheetWidth = 1536;
constexpr int kSheetHeight = 1872;
constexpr const char* kManifestFile = kPetManifestFile;
constexpr const char* kSheetFile = kPetSheetFile;
constexpr const char* kRecordFile = kPetRecordFile;
constexpr const char* kFallbackName = "imported-pet";

bool isAsciiAlnum(UChar32 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isValidUtf8(std::string_view text) { return net::utf8Lossy(text) == text; }

struct SourceManifest {
    std::optional<std::string> id;
    std::vector<std::optional<std::string>> names;  // in order of preference
    std::optional<std::string> description;
    std::optional<std::string> spritesheetPath;
};

Result<SourceManifest> parseManifest(std::string_view text) {
    auto document = parseJsonRejectingDuplicates(text);
    if (!document) return fail(document.error());
    if (!document->is_object()) return fail("invalid type: expected struct ImportedPetSourceManifest");
    SourceManifest manifest;
    auto member = [&](const char* key, std::optional<std::string>& target) -> Status {
        auto value = optionalTextMember(*document, key);
        if (!value) return fail(value.error());
        target = std::move(value).value();
        return success();
    };
    for (auto [key, target] : {std::pair{"id", &manifest.id}, std::pair{"description", &manifest.description},
                               std::pair{"spritesheetPath", &manifest.spritesheetPath}}) {
        if (auto read = member(key, *target); !read) return fail(read.error());
    }
    for (const char* key : {"chineseName", "displayNameZh", "nameZh", "displayName", "name"}) {
        manifest.names.emplace_back();
        if (auto read = member(key, manifest.names.back()); !read) return fail(read.error());
    }
    return manifest;
}

// The manifest names only a file of the chosen folder itself: its last path
// component, never a way into a sub-folder or out of the folder.
std::string sheetFileName(const std::optional<std::string>& spritesheetPath) {
    if (!spritesheetPath) return kSheetFile;
    const std::string trimmed(text::trim(*spritesheetPath));
    if (trimmed.empty()) return kSheetFile;
    const auto name = fs::path(trimmed).filename().string();
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return kSheetFile;
    return name;
}

std::string folderOwnName(const std::string& sourcePath) {
    fs::path path(sourcePath);
    if (!path.has_filename()) path = path.parent_path();  // "/a/pet/" names the folder "pet"
    const auto name = path.filename().string();
    if (name.empty() || name == "." || name == ".." || !isValidUtf8(name)) return kFallbackName;
    return name;
}

bool hasCommonIdeograph(std::string_view text) {
    const auto wide = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (int32_t i = 0; i < wide.length(); i = wide.moveIndex32(i, 1)) {
        const UChar32 c = wide.char32At(i);
        if (c >= 0x4E00 && c <= 0x9FFF) return true;
    }
    return false;
}

std::string chooseName(const SourceManifest& manifest, const std::string& fallbackName) {
    std::vector<std::string> candidates;
    auto consider = [&](std::string_view value) {
        const auto trimmed = text::trim(value);
        if (!trimmed.empty()) candidates.emplace_back(trimmed);
    };
    for (const auto& name : manifest.names)
        if (name) consider(*name);
    consider(fallbackName);
    const auto chinese = std::find_if(candidates.begin(), candidates.end(), hasCommonIdeograph);
    if (chinese != candidates.end()) return *chinese;
    return candidates.empty() ? fallbackName : candidates.front();
}

std::string osErrorText(const std::string& what, const fs::path& path, int err) {
    return what + " " + path.string() + "：" + std::strerror(err) + " (os error " + std::to_string(err) + ")";
}

Result<ImportedPetRecord> recordFor(const SourceManifest& manifest, std::string_view sheetBytes,
                                    const std::string& fallbackName, const std::vector<std::string>& builtinIds) {
    auto size = readWebpSize(sheetBytes);
    if (!size) return fail("无法读取 spritesheet.webp：" + size.error());
    if (size->width != kSheetWidth || size->height != kSheetHeight)
        return fail("动作图集尺寸应为 1536×1872，当前为 " + std::to_string(size->width) + "×" +
                    std::to_string(size->height));

    const auto id = petIdFromText(manifest.id ? *manifest.id : fallbackName);
    if (!id) return fail(kNoPetIdText);
    for (const auto& builtin : builtinIds)
        if (text::asciiLower(builtin) == *id) return fail("“" + *id + "”与内置宠物 ID 重复");

    ImportedPetRecord record;
    record.id = *id;
    record.name = chooseName(manifest, fallbackName);
    const auto description = manifest.description ? text::trim(*manifest.description) : std::string_view();
    record.tagline = description.empty() ? record.name + "陪你盯盘" : std::string(description);
    return record;
}

Result<ImportedPetRecord> parseRecord(std::string_view text) {
    auto document = parseJsonRejectingDuplicates(text);
    if (!document) return fail(document.error());
    if (!document->is_object()) return fail("not an object");
    ImportedPetRecord record;
    for (auto [key, target] : {std::pair{"id", &record.id}, std::pair{"name", &record.name},
                               std::pair{"tagline", &record.tagline}}) {
        const auto it = document->find(key);
        if (it == document->end() || !it->is_string()) return fail(std::string("missing text `") + key + "`");
        *target = it->get<std::string>();
    }
    return record;
}

}  // namespace

Result<ImportedPetRecord> checkPetFiles(std::string_view manifestText, std::string_view sheetBytes,
                                        const std::string& fallbackName, const std::vector<std::string>& builtinIds) {
    auto manifest = parseManifest(manifestText);
    if (!manifest) return fail("pet.json 无法读取：" + manifest.error());
    return recordFor(*manifest, sheetBytes, fallbackName, builtinIds);
}

Result<ImportedPetRecord> parseImportedPetRecord(std::string_view text) { return parseRecord(text); }

nlohmann::ordered_json importedPetJson(const ImportedPetRecord& record) {
    nlohmann::ordered_json json;
    json["id"] = record.id;
    json["name"] = record.name;
    json["tagline"] = record.tagline;
    return json;
}

std::optional<std::string> petIdFromText(std::string_view text) {
    auto lowered = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    lowered.toLower(icu::Locale::getRoot());
    std::string id;
    for (int32_t i = 0; i < lowered.length(); i = lowered.moveIndex32(i, 1)) {
        const UChar32 c = lowered.char32At(i);
        if (isAsciiAlnum(c)) {
            id.push_back(static_cast<char>(c));
        } else if (id.empty() || id.back() != '_') {
            id.push_back('_');
        }
    }
    const auto first = id.find_first_not_of('_');
    if (first == std::string::npos) return std::nullopt;
    id = id.substr(first, id.find_last_not_of('_') - first + 1);
    if (id.front() >= '0' && id.front() <= '9') id.insert(0, "pet_");
    return id;
}

ImportedPets::ImportedPets(fs::path dataDir, FileWriter writer)
    : dataDir_(std::move(dataDir)), writer_(writer ? std::move(writer) : FileWriter(writeFileAtomically)) {}

Result<fs::path> ImportedPets::petsFolder() const {
    if (dataDir_.empty()) return fail("无法确定应用数据文件夹");
    return dataDir_ / kImportedPetsFolder;
}

Result<ImportedPetRecord> ImportedPets::importFolder(const std::string& sourcePath,
                                                     const std::vector<std::string>& builtinIds) const {
    std::error_code ec;
    const fs::path source(sourcePath);
    if (sourcePath.empty() || !fs::is_directory(source, ec)) return fail("请选择有效的宠物素材文件夹");
    if (!fs::exists(source / kManifestFile, ec)) return fail("所选文件夹中缺少 pet.json");

    // Both files are read once and these very bytes are stored, so what was
    // checked is what gets copied.
    auto manifestBytes = readWholeFile(source / kManifestFile);
    if (!manifestBytes) return fail(manifestBytes.error());
    auto manifest = parseManifest(*manifestBytes);
    if (!manifest) return fail("pet.json 无法读取：" + manifest.error());

    const auto sheetName = sheetFileName(manifest->spritesheetPath);
    const auto sheetPath = source / sheetName;
    if (!fs::exists(sheetPath, ec)) return fail("所选文件夹中缺少 " + sheetName);
    auto sheetBytes = readWholeFile(sheetPath);
    if (!sheetBytes) return fail("无法读取 spritesheet.webp：" + sheetBytes.error());
    auto checked = recordFor(*manifest, *sheetBytes, folderOwnName(sourcePath), builtinIds);
    if (!checked) return fail(checked.error());
    const ImportedPetRecord record = std::move(checked).value();
    const std::string& id = record.id;

    auto folder = petsFolder();
    if (!folder) return fail(folder.error());
    const auto petFolder = *folder / id;
    if (fs::exists(fs::symlink_status(petFolder, ec))) return fail("已经导入过 ID 为“" + id + "”的宠物");

    fs::create_directories(*folder, ec);
    if (ec) return fail(osErrorText("无法创建文件夹", *folder, ec.value()));
    // mkdir, not create_directory: an existing folder must fail, never be reused.
    if (::mkdir(petFolder.c_str(), 0755) != 0) return fail(osErrorText("无法创建文件夹", petFolder, errno));

    const std::string recordText = importedPetJson(record).dump(2);
    for (const auto& [name, bytes] : {std::pair{kManifestFile, std::string_view(*manifestBytes)},
                                      std::pair{kSheetFile, std::string_view(*sheetBytes)},
                                      std::pair{kRecordFile, std::string_view(recordText)}}) {
        if (auto written = writer_(petFolder / name, bytes); !written) {
            fs::remove_all(petFolder, ec);
            return fail(written.error());
        }
    }
    return record;
}

Result<std::vector<ImportedPetRecord>> ImportedPets::list() const {
    auto folder = petsFolder();
    if (!folder) return fail(folder.error());
    std::error_code ec;
    if (!fs::exists(*folder, ec)) return std::vector<ImportedPetRecord>{};
    fs::directory_iterator entries(*folder, ec);
    if (ec) return fail(osErrorText("无法读取文件夹", *folder, ec.value()));
    std::vector<ImportedPetRecord> records;
    for (; entries != fs::directory_iterator(); entries.increment(ec)) {
        if (!entries->is_directory(ec)) continue;
        auto text = readWholeFile(entries->path() / kRecordFile);
        if (!text) continue;
        if (auto record = parseRecord(*text)) records.push_back(std::move(record).value());
    }
    if (ec) return fail(osErrorText("无法读取文件夹", *folder, ec.value()));
    std::stable_sort(records.begin(), records.end(),
                     [](const ImportedPetRecord& a, const ImportedPetRecord& b) { return a.name < b.name; });
    return records;
}

Result<std::string> ImportedPets::sheetDataUrl(const std::string& id) const {
    const auto sanitised = petIdFromText(id);
    if (!sanitised) return fail(kNoPetIdText);
    if (*sanitised != id) return fail("宠物 ID 无效");
    auto folder = petsFolder();
    if (!folder) return fail(folder.error());
    auto bytes = readWholeFile(*folder / id / kSheetFile);
    if (!bytes) return fail(bytes.error());
    return "data:image/webp;base64," + base64Encode(*bytes);
}

}  // namespace drovix::local
