#include "host/local/local_commands.h"

#include "host/local/backup_archive.h"
#include "host/local/file_reveal.h"
#include "host/local/imported_pets.h"
#include "host/local/recognition_helper.h"
#include "host/local/saved_files.h"

namespace drovix::local {
namespace {

CommandResult textResult(Result<std::string> text) {
    if (!text) return fail(text.error());
    return nlohmann::ordered_json(std::move(text).value());
}

}  // namespace

void registerLocalCommands(CommandRegistry& registry, const LocalFolders& folders) {
    const ImportedPets pets(folders.dataDir);
    registry.bind("import_pet_folder", [pets](const CommandArgs& args) -> CommandResult {
        auto record = pets.importFolder(args.text("sourcePath"), args.textList("builtinIds"));
        if (!record) return fail(record.error());
        return importedPetJson(*record);
    });
    registry.bind("list_imported_pets", [pets](const CommandArgs&) -> CommandResult {
        auto records = pets.list();
        if (!records) return fail(records.error());
        auto answer = nlohmann::ordered_json::array();
        for (const auto& record : *records) answer.push_back(importedPetJson(record));
        return answer;
    });
    registry.bind("load_imported_pet_sheet", [pets](const CommandArgs& args) -> CommandResult {
        return textResult(pets.sheetDataUrl(args.text("id")));
    });

    const SavedFiles files(folders.downloadDir);
    registry.bind("save_share_card", [files](const CommandArgs& args) -> CommandResult {
        return textResult(files.saveShareCard(args.text("dataUrl")));
    });
    registry.bind("save_data_export", [files](const CommandArgs& args) -> CommandResult {
        return textResult(files.saveDataExport(args.text("json")));
    });
    registry.bind("save_returns_csv", [files](const CommandArgs& args) -> CommandResult {
        return textResult(files.saveReturnsCsv(args.text("csv")));
    });
    const auto dataDir = folders.dataDir;
    registry.bind("create_backup", [files, dataDir](const CommandArgs&) -> CommandResult {
        auto contents = collectBackup(dataDir, std::chrono::system_clock::now());
        if (!contents) return fail(contents.error());
        auto text = encodeBackup(*contents);
        if (!text) return fail(text.error());
        return textResult(files.saveBackup(*text));
    });
    registry.bind("inspect_backup", [](const CommandArgs& args) -> CommandResult {
        auto contents = readBackupFile(args.text("path"), args.textList("builtinIds"));
        if (!contents) return fail(contents.error());
        return backupSummaryJson(summarizeBackup(*contents));
    });
    // Read and checked again: the file may have changed since it was inspected.
    registry.bind("restore_backup", [dataDir](const CommandArgs& args) -> CommandResult {
        auto contents = readBackupFile(args.text("path"), args.textList("builtinIds"));
        if (!contents) return fail(contents.error());
        auto restored = restoreBackup(dataDir, *contents);
        if (!restored) return fail(restored.error());
        nlohmann::ordered_json answer;
        answer["asideFolder"] = restored->asideFolder;
        // The record alone, not the store around it: the answer then nests no
        // deeper than the backup did, and so reads back within the same limit.
        answer["state"] = restored->store.value(kBackupStateKey, nlohmann::json());
        answer["localStorage"] = restored->localStorage;
        answer["returnsHistory"] = contents->returnsHistory;
        answer["summary"] = backupSummaryJson(summarizeBackup(*contents));
        return answer;
    });
    registry.bind("reveal_in_explorer", [](const CommandArgs& args) -> CommandResult {
        if (auto shown = revealInFileManager(args.text("path")); !shown) return fail(shown.error());
        return nlohmann::ordered_json(nullptr);
    });

    const RecognitionHelper recognition{folders.recognitionHelper};
    registry.bind("recognize_position_screenshot", [recognition](const CommandArgs& args) -> CommandResult {
        auto rows = recognizePositionScreenshot(recognition, args.bytes("imageBytes"));
        if (!rows) return fail(rows.error());
        return positionsJson(*rows);
    });
}

}  // namespace drovix::local
