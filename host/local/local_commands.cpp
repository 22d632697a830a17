#include "host/local/local_commands.h"

#include "host/local/backup_archive.h"
#include "host/local/file_reveal.h"
#include "host/local/imported_pets.h"
#include "host/local/recognition_helper.h"
#include "host/local/saved_files.h"

namespace drovix::local {
namespace {

nlohmann::ordered_json importedPetsJson(const std::vector<ImportedPetRecord>& records) {
    auto answer = nlohmann::ordered_json::array();
    for (const auto& record : records) answer.push_back(importedPetJson(record));
    return answer;
}

nlohmann::ordered_json restoredBackupJson(const RestoredBackup& restored) {
    nlohmann::ordered_json answer;
    answer["asideFolder"] = restored.asideFolder;
    answer["state"] = restored.state;
    answer["localStorage"] = restored.localStorage;
    answer["returnsHistory"] = restored.returnsHistory;
    answer["summary"] = backupSummaryJson(restored.summary);
    return answer;
}

// The typed calls of the local file commands, bound into the registry's
// ServiceCalls.
void bindLocalCalls(ServiceCalls& calls, const LocalFolders& folders) {
    const ImportedPets pets(folders.dataDir);
    calls.importPetFolder = [pets](const PetImportRequest& request) {
        return pets.importFolder(request.sourcePath, request.builtinIds);
    };
    calls.listImportedPets = [pets] { return pets.list(); };
    calls.importedPetSheet = [pets](const std::string& id) { return pets.sheetDataUrl(id); };

    const SavedFiles files(folders.downloadDir);
    calls.saveShareCard = [files](const std::string& dataUrl) { return files.saveShareCard(dataUrl); };
    calls.saveReturnsCsv = [files](const std::string& csv) { return files.saveReturnsCsv(csv); };
    const auto dataDir = folders.dataDir;
    calls.createBackup = [files, dataDir]() -> Result<std::string> {
        auto contents = collectBackup(dataDir, std::chrono::system_clock::now());
        if (!contents) return fail(contents.error());
        auto text = encodeBackup(*contents);
        if (!text) return fail(text.error());
        return files.saveBackup(*text);
    };
    calls.inspectBackup = [](const BackupFileRequest& request) -> Result<BackupSummary> {
        auto contents = readBackupFile(request.path, request.builtinIds);
        if (!contents) return fail(contents.error());
        return summarizeBackup(*contents);
    };
    // Read and checked again: the file may have changed since it was inspected.
    calls.restoreBackup = [dataDir](const BackupFileRequest& request) -> Result<RestoredBackup> {
        auto contents = readBackupFile(request.path, request.builtinIds);
        if (!contents) return fail(contents.error());
        auto restored = restoreBackup(dataDir, *contents);
        if (!restored) return fail(restored.error());
        // The record alone, not the store around it: the answer then nests no
        // deeper than the backup did, and so reads back within the same limit.
        auto& data = restored.value();
        return RestoredBackup{std::move(data.asideFolder), data.store.value(kBackupStateKey, nlohmann::json()),
                              std::move(data.localStorage), contents->returnsHistory, summarizeBackup(*contents)};
    };
    calls.revealInFileManager = [](const std::string& path) { return revealInFileManager(path); };

    const RecognitionHelper recognition{folders.recognitionHelper};
    calls.recognizeScreenshot = [recognition](const std::vector<std::uint8_t>& imageBytes) {
        return recognizePositionScreenshot(recognition, imageBytes);
    };
}

}  // namespace

void registerLocalCommands(CommandRegistry& registry, const LocalFolders& folders) {
    ServiceCalls& calls = registry.calls();
    bindLocalCalls(calls, folders);

    // The commands: their arguments decoded into the typed call's request,
    // its answer written as JSON.
    registry.bind("import_pet_folder", [call = calls.importPetFolder](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call({args.text("sourcePath"), args.textList("builtinIds")}), importedPetJson);
    });
    registry.bind("list_imported_pets", [call = calls.listImportedPets](const CommandArgs&) -> CommandResult {
        return commandAnswer(call(), importedPetsJson);
    });
    registry.bind("load_imported_pet_sheet", [call = calls.importedPetSheet](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call(args.text("id")));
    });

    registry.bind("save_share_card", [call = calls.saveShareCard](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call(args.text("dataUrl")));
    });
    // No window saves an export of its own, so it has no typed call.
    const SavedFiles files(folders.downloadDir);
    registry.bind("save_data_export", [files](const CommandArgs& args) -> CommandResult {
        return commandAnswer(files.saveDataExport(args.text("json")));
    });
    registry.bind("save_returns_csv", [call = calls.saveReturnsCsv](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call(args.text("csv")));
    });
    registry.bind("create_backup", [call = calls.createBackup](const CommandArgs&) -> CommandResult {
        return commandAnswer(call());
    });
    registry.bind("inspect_backup", [call = calls.inspectBackup](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call({args.text("path"), args.textList("builtinIds")}), backupSummaryJson);
    });
    registry.bind("restore_backup", [call = calls.restoreBackup](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call({args.text("path"), args.textList("builtinIds")}), restoredBackupJson);
    });
    registry.bind("reveal_in_explorer", [call = calls.revealInFileManager](const CommandArgs& args) -> CommandResult {
        return commandAnswer(call(args.text("path")));
    });

    registry.bind("recognize_position_screenshot",
                  [call = calls.recognizeScreenshot](const CommandArgs& args) -> CommandResult {
                      return commandAnswer(call(args.bytes("imageBytes")), positionsJson);
                  });
}

}  // namespace drovix::local
