// The backup rows against the real local commands: a backup made on one
// machine's data folder restored on a fresh one while two windows run there.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/returns_history_book.h"
#include "state/state_actions.h"
#include "state/state_normalize.h"
#include "core/timeline.h"
#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_bus.h"
#include "host/platform/key_value_store.h"
#include "host/local/backup_archive.h"
#include "host/local/local_commands.h"
#include "host/local/local_test_support.h"
#include "panels/settings/backup_model.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs eight rounds of the event loop, since handling one queued answer can queue the next. It
// does not move a Machine's ManualTimeline, so work that waits on that clock stays pending until a
// test advances it.
void settle() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
}

// One running program's services over its own data and download folders.
struct Machine {
    // Opens the stores and the returns record on files under this machine's own data folder, and
    // registers the local commands for the same folders. Two machines with different roots
    // therefore share no files. The stores are loaded here, before window() hydrates a provider
    // from the context that points to them.
    explicit Machine(const fs::path& root)
        : data(root / "data"), downloads(root / "downloads"),
          store(data / "drovix.json", 10s), localStorage(data / "local-storage.json", 10s) {
        local::registerLocalCommands(registry, {data, downloads});
        EXPECT_TRUE(store.load());
        EXPECT_TRUE(localStorage.load());
        EXPECT_TRUE(history.open(data / core::kReturnsHistoryFileName));
    }
    // The host's calls, except that nothing is shown in a file manager.
    HostCalls calls() {
        HostCalls calls = hostCallsOf(&dispatcher);
        // The stub keeps the path for the test to read and completes at once, inside the call. It
        // captures this, so the Machine must outlive every model that holds these calls.
        calls.revealInFileManager = [this](std::string path, Completion<Ok> done) {
            revealed = std::move(path);
            done(success());
        };
        return calls;
    }
    // Each call makes a separate provider over the same context and clock, as two windows of one
    // program would have. Hydrating gives it the state the machine's store holds at that moment.
    std::unique_ptr<core::DrovixStoreProvider> window() {
        auto provider = std::make_unique<core::DrovixStoreProvider>(&context, time);
        provider->hydrate();
        return provider;
    }

    // Members are initialised in the order they are declared, whatever the constructor's list
    // says. data has to come before the stores, whose paths are built from it, and registry before
    // the dispatcher that is made from it.
    fs::path data;
    fs::path downloads;
    CommandRegistry registry;
    Dispatcher dispatcher{registry};
    EventBus bus;
    KeyValueStore store;
    KeyValueStore localStorage;
    core::ReturnsHistoryBook history;
    core::ManualTimeline time;
    // Holds the addresses of the members above, so it is declared after them and a Machine must
    // stay where it was built while windows or models use it.
    AppContext context{&bus, &store, &localStorage, &dispatcher, data};
    std::string revealed;
};

class BackupModelTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a folder that
    // was never created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path root() const { return fs::path(dir.path().toStdString()); }

    // The path a model's chooser answers with.
    FolderChooser answering(const fs::path& path) {
        // Captures the path by value because the chooser is stored in the model and runs later. It
        // answers inside the call, so startRestore needs no file dialog.
        return [path](const std::string&, FolderAnswer answer) { answer(path.string()); };
    }

    QTemporaryDir dir;
};

// Follows one backup from a machine with holdings, a trade, a returns day and a pet to an empty
// machine with two open windows. It then checks the restored data in the windows, in the shared
// services and on disk.
TEST_F(BackupModelTest, ABackupRestoresOnAFreshFolderIntoEveryRunningWindow) {
    Machine source(root() / "source");
    {
        auto window = source.window();
        settle();
        window->update([](core::AppState s) {
            s.positions = {{"a", "贵州茅台", "SH600519", 30000, 2.0}, {"b", "腾讯控股", "HK00700", 10000, -1.0}};
            s.trades = {core::Trade{}};
            s.trades[0].id = "t1";
            s.trades[0].symbol = "SH600519";
            return s;
        });
        source.history.record({"2026-03-09", 1.5, 600, 40000, true, {}});
        local::testing::writeFile(root() / "pet" / "pet.json", R"({"id":"mochi_custom","displayName":"麻薯"})");
        local::testing::writeFile(root() / "pet" / "spritesheet.webp", local::testing::webpOfSize(1536, 1872));
        // The import is invoked on the registry directly, so its result can be asserted here,
        // before the backup that has to contain the pet is started.
        ASSERT_TRUE(source.registry.invoke("import_pet_folder", {{"sourcePath", (root() / "pet").string()}, {"builtinIds", {"robot"}}}).ok());
        // Nothing is written yet (the write waits 180 ms): the backup flushes it.
        BackupModel model(source.calls(), &source.context, &source.history, {}, nullptr);
        model.setStore(window.get());
        model.createBackup();
        // Checked before settle(), so it sees the state that createBackup() leaves while the
        // host's answer is still outstanding.
        EXPECT_EQ(model.backupStatus(), QStringLiteral("正在备份…"));
        EXPECT_TRUE(model.busy());
        settle();
        EXPECT_FALSE(model.backupStatusBad()) << model.backupStatus().toStdString();
        // The stub recorded the path the model asked to reveal. The status text and backupFile
        // must name that same file.
        EXPECT_EQ(model.backupStatus(), QStringLiteral("已备份到 ") + QString::fromStdString(source.revealed));
        EXPECT_EQ(model.backupFile(), QString::fromStdString(source.revealed));
    }
    const fs::path backup = source.revealed;
    ASSERT_TRUE(backup.filename().string().starts_with("啵啵鲸-备份-")) << backup;

    Machine fresh(root() / "fresh");
    // Both windows open before the restore, while the folder is still empty. Only the settings
    // window is handed to the model, so the pet window has to receive the restored data without
    // the model knowing its provider.
    auto pet = fresh.window();
    auto settings = fresh.window();
    settle();
    BackupModel model(fresh.calls(), &fresh.context, &fresh.history, answering(backup), nullptr);
    model.setStore(settings.get());
    model.startRestore();
    EXPECT_EQ(model.restoreStatus(), QStringLiteral("正在读取备份…"));
    settle();
    ASSERT_TRUE(model.confirmOpen()) << model.restoreStatus().toStdString();
    // The counts come from the source machine: positions a and b, trade t1, the single day
    // 2026-03-09 and the pet mochi_custom.
    EXPECT_EQ(model.summaryText(), QStringLiteral("持仓 2 个 · 交易 1 笔 · 收益记录 1 天 · 自定义宠物 1 个"));
    // Only the start of the year is compared, because the rest depends on when the test runs.
    EXPECT_TRUE(model.createdText().startsWith(QStringLiteral("备份于 20"))) << model.createdText().toStdString();
    EXPECT_EQ(model.chosenFileName(), QString::fromStdString(backup.filename().string()));

    // The pet window changes something just before: that change must not outlive the restore.
    pet->update([](core::AppState s) { return core::hideNews(std::move(s), {"n1"}); });
    model.confirmRestore();
    settle();
    // Lets the full write delay pass after the restore, so a save still pending from the n1 change
    // would land now. Without this step the checks below could pass before a stale write had its
    // chance.
    fresh.time.advance(core::kStoreWriteDelayMs);
    settle();
    EXPECT_FALSE(model.restoreStatusBad()) << model.restoreStatus().toStdString();
    EXPECT_TRUE(model.restoreStatus().startsWith(QStringLiteral("已恢复备份（持仓 2 个"))) << model.restoreStatus().toStdString();
    EXPECT_TRUE(model.restoredText().endsWith(QStringLiteral("）"))) << model.restoredText().toStdString();
    EXPECT_FALSE(model.asideFolder().isEmpty());
    // Clears the recorded path so that the comparison below can be met only by the call
    // revealAside() makes.
    fresh.revealed.clear();
    model.revealAside();
    settle();
    EXPECT_EQ(QString::fromStdString(fresh.revealed), model.asideFolder());
    for (const auto* window : {pet.get(), settings.get()}) {
        // The size is a fatal check because the next line indexes the second position.
        ASSERT_EQ(window->state().positions.size(), 2u);
        EXPECT_EQ(window->state().positions[1].name, "腾讯控股");
        ASSERT_EQ(window->state().trades.size(), 1u);
        EXPECT_EQ(window->state().trades[0].id, "t1");
        EXPECT_TRUE(window->state().hiddenNewsIDs.empty());
        ASSERT_EQ(window->state().importedPets.size(), 1u);
        EXPECT_EQ(window->state().importedPets[0].id, "mochi_custom");
    }
    // This record was opened on the empty folder, so finding the day in it shows that the object
    // in memory was refreshed and not just its file.
    EXPECT_EQ(fresh.history.days().size(), 1u);
    EXPECT_EQ(fresh.history.days().at("2026-03-09").profit, 600);
    // What the running program will save is the restored data too.
    EXPECT_EQ(core::normalizeState(*fresh.store.get(core::kStateKey))->positions, pet->state().positions);
    // A second store on the same file reads what is on disk, independent of what fresh.store holds
    // in memory.
    KeyValueStore reread(fresh.data / "drovix.json", 10s);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(core::normalizeState(*reread.get(core::kStateKey))->positions.size(), 2u);
    EXPECT_TRUE(fs::exists(fresh.data / "ImportedPets" / "mochi_custom" / "spritesheet.webp"));
}

// Tries three files that must be refused, then a good backup whose confirmation is cancelled.
// Neither path may start a restore.
TEST_F(BackupModelTest, ARefusedFileSaysWhyAndChangesNothing) {
    Machine machine(root() / "machine");
    auto window = machine.window();
    settle();
    window->update([](core::AppState s) {
        s.positions = {{"a", "贵州茅台", "SH600519", 30000, 2.0}};
        return s;
    });
    settle();
    // A copy of the whole state, so the comparison after the loop covers every field and not just
    // the positions.
    const core::AppState before = window->state();
    struct Case {
        const char* name;
        std::string bytes;
        const char* status;
    };
    // Each case fails at a different point: valid JSON with no format marker, the right marker
    // with version 9, and text cut off inside a key so that it does not parse.
    const std::vector<Case> cases = {
        {"foreign", R"({"positions":[]})", local::kBackupForeignText},
        {"newer", R"({"format":"drovix-backup","version":9})", local::kBackupNewerText},
        {"truncated", R"({"format":"drovix-backup","vers)", local::kBackupDamagedText},
    };
    for (const auto& c : cases) {
        const fs::path file = root() / (std::string(c.name) + ".json");
        local::testing::writeFile(file, c.bytes);
        // A new model for each file, so no status is left over from the case before.
        BackupModel model(machine.calls(), &machine.context, &machine.history, answering(file), nullptr);
        model.startRestore();
        settle();
        EXPECT_FALSE(model.confirmOpen()) << c.name;
        EXPECT_TRUE(model.restoreStatusBad()) << c.name;
        EXPECT_EQ(model.restoreStatus(), QString::fromUtf8(c.status)) << c.name;
        model.confirmRestore();  // no confirmation open: nothing to do
        settle();
    }
    EXPECT_EQ(window->state(), before);
    std::error_code ec;
    // A restore sets the previous data aside, so an entry with this prefix would mean a refused
    // file had got that far. With the error code passed, a folder that cannot be opened gives no
    // entries instead of throwing.
    for (const auto& entry : fs::directory_iterator(machine.data, ec))
        EXPECT_FALSE(entry.path().filename().string().starts_with("恢复前-")) << entry.path();

    // A cancelled confirmation restores nothing either.
    BackupModel model(machine.calls(), &machine.context, &machine.history, {}, nullptr);
    model.createBackup();
    settle();
    // Restores from the backup made just above, whose path the reveal stub recorded. The file is
    // therefore acceptable, and only the cancel stops the restore.
    BackupModel restoring(machine.calls(), &machine.context, &machine.history, answering(machine.revealed), nullptr);
    restoring.startRestore();
    settle();
    ASSERT_TRUE(restoring.confirmOpen());
    restoring.cancelRestore();
    EXPECT_FALSE(restoring.confirmOpen());
    EXPECT_TRUE(restoring.restoreStatus().isEmpty());
}

}  // namespace
}  // namespace drovix::panels
