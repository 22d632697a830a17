// drovix-invoke as a user runs it: a throwaway home whose XDG user folders
// name the download folder, arguments on the command line, from a file
// (@PATH) and from standard input (-).
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <webp/encode.h>
#include "host/testing/test_paths.h"

namespace {

struct InvokeRun {
    int exitCode = -1;
    QString out, err;
};

class LocalInvokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(".config");
        QFile dirs(home.filePath(".config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n");
    }

    InvokeRun invoke(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        process.setProcessEnvironment(env);
        process.start((QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/drovix-invoke")), arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }

    QString writeArgs(const QByteArray& json) {
        const QString path = home.filePath("args.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        return path;
    }

    QTemporaryDir home;
};

TEST_F(LocalInvokeTest, ImportedFolderListsServesItsSheetAndRefusesASecondImport) {
    const QString source = home.filePath("素材/Cat-01");
    QDir().mkpath(source);
    std::vector<std::uint8_t> rgb(1536 * 1872 * 3, 0x40);
    std::uint8_t* webp = nullptr;
    const auto size = WebPEncodeLosslessRGB(rgb.data(), 1536, 1872, 1536 * 3, &webp);
    QFile sheet(source + "/spritesheet.webp");
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(reinterpret_cast<const char*>(webp), static_cast<qint64>(size));
    sheet.close();
    const QByteArray sheetBytes(reinterpret_cast<const char*>(webp), static_cast<qsizetype>(size));
    WebPFree(webp);
    QFile manifest(source + "/pet.json");
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"nameZh": "小猫"})");
    manifest.close();

    const QByteArray args = QJsonDocument(QJsonObject{{"sourcePath", source}, {"builtinIds", QJsonArray{"robot"}}})
                                .toJson(QJsonDocument::Compact);
    auto imported = invoke({"import_pet_folder", "@" + writeArgs(args)});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, R"({"id":"cat_01","name":"小猫","tagline":"小猫陪你盯盘"})");

    EXPECT_EQ(invoke({"list_imported_pets"}).out, R"([{"id":"cat_01","name":"小猫","tagline":"小猫陪你盯盘"}])");
    EXPECT_EQ(invoke({"load_imported_pet_sheet", "-"}, R"({"id":"cat_01"})").out,
              "\"data:image/webp;base64," + QString::fromLatin1(sheetBytes.toBase64()) + "\"");

    auto again = invoke({"import_pet_folder", "-"}, args);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "已经导入过 ID 为“cat_01”的宠物");
}

TEST_F(LocalInvokeTest, ExportLandsInTheUsersDownloadFolder) {
    auto saved = invoke({"save_data_export", "-"}, R"({"json": "{\"a\":1}"})");
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const QString path = QJsonDocument::fromJson(("[" + saved.out + "]").toUtf8()).array().at(0).toString();
    EXPECT_TRUE(path.startsWith(home.filePath("下载/啵啵鲸-本地数据-"))) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"a":1})");
}

TEST_F(LocalInvokeTest, UnreadableArgumentFileIsAUsageError) {
    auto missing = invoke({"list_imported_pets", "@" + home.filePath("nothing.json")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.startsWith("drovix-invoke: cannot read JSON-ARGS from")) << missing.err.toStdString();
    auto broken = invoke({"list_imported_pets", "-"}, "{");
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_TRUE(broken.err.contains("JSON-ARGS is not valid JSON")) << broken.err.toStdString();
}

}  // namespace
