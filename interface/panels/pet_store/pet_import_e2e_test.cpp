// A pet folder imported end to end: the test builds the folder, answers the
// folder choice, imports through the pet store of the real program, sees the
// pet on the pet window, and finds it again after a restart.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <webp/encode.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "host/testing/loopback_server.h"
#include "host/testing/program_process.h"
#include "host/testing/test_paths.h"

namespace {

const QString kLauncher = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/tools/tazzle-e2e"));
const QString kShots = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/interface/panels"));

constexpr int kCellWidth = 192;
constexpr int kCellHeight = 208;

// Every cell a magenta body whose width grows with the frame, so the pet is
// easy to find on screen and successive frames differ.
std::string magentaSheet() {
    constexpr int width = 8 * kCellWidth;
    constexpr int height = 9 * kCellHeight;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int column = x / kCellWidth;
            const int cx = x % kCellWidth;
            const int cy = y % kCellHeight;
            const int half = 30 + 7 * column;
            if (cy < 50 || cy > 200 || cx < 96 - half || cx >= 96 + half) continue;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
        }
    }
    std::uint8_t* output = nullptr;
    const auto size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return bytes;
}

// Where the magenta pet is on a screenshot; empty when it is not there.
QRect magentaArea(const QImage& shot) {
    QRect area;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 70 && c.blue() > 200) area |= QRect(x, y, 1, 1);
        }
    return area;
}

class PetImportEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.isValid());
        ASSERT_TRUE(source.isValid());
        QDir().mkpath(harness.dataDir());
        std::ofstream((harness.dataDir() + "/drovix.json").toStdString())
            << R"({"drovix-state-v1": {"version": 1, "positions": []}})";
        std::ofstream((source.path() + "/pet.json").toStdString())
            << R"({"id": "Magenta Whale", "displayName": "小鲸", "description": "会喷水的鲸"})";
        std::ofstream((source.path() + "/spritesheet.webp").toStdString(), std::ios::binary) << magentaSheet();
    }

    void start(QProcess& program) {
        ASSERT_TRUE(harness.start(program, kLauncher,
                                  drovix::testing::ProgramProcess::allEndpointsAt(QString::fromStdString(server.baseUrl()))));
    }
    // Sends one input line and waits for its answer in the log.
    bool send(QProcess& program, const QString& line, const QString& answer) {
        program.write((line + "\n").toUtf8());
        return drovix::testing::ProgramProcess::waitForLog(program, log, answer);
    }
    // The pet window's picture, once the pet shows (its sheet loads after the
    // window asks for it).
    QImage petWindowShot(QProcess& program, const QString& name) {
        const QString path = kShots + "/" + name;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QFile::remove(path);
            log.clear();
            if (!send(program, "screenshot " + path + " pet", "screenshot saved")) return {};
            QImage shot(path);
            if (!magentaArea(shot).isEmpty()) return shot;
            QThread::msleep(150);
        }
        return {};
    }

    drovix::testing::ProgramProcess harness;
    drovix::testing::LoopbackServer server;
    QTemporaryDir source;
    QString log;
};

TEST_F(PetImportEndToEnd, ImportedPetAnimatesOnThePetWindowAndSurvivesARestart) {
    QProcess program;
    start(program);
    ASSERT_TRUE(drovix::testing::ProgramProcess::waitForLog(program, log, "hydrated")) << log.toStdString();

    ASSERT_TRUE(send(program, "folder " + source.path(), "folder done")) << log.toStdString();
    ASSERT_TRUE(send(program, "invoke pet petController expand", "invoke done")) << log.toStdString();
    ASSERT_TRUE(send(program, "invoke pet holdingsPanelModel trigger petStore", "invoke done")) << log.toStdString();
    ASSERT_TRUE(send(program, "invoke pet petStoreModel startImport", "imported 小鲸")) << log.toStdString();
    ASSERT_TRUE(send(program, "screenshot " + kShots + "/pet-store-imported.png pet", "screenshot saved"));
    ASSERT_TRUE(send(program, "invoke pet petController collapse", "invoke done")) << log.toStdString();

    const QImage first = petWindowShot(program, "imported-pet-1.png");
    ASSERT_FALSE(first.isNull()) << "the imported pet never showed on the pet window\n" << log.toStdString();
    // Animating: a later frame of the idle row is a wider body.
    bool moved = false;
    for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
        QThread::msleep(120);
        const QImage later = petWindowShot(program, "imported-pet-2.png");
        moved = !later.isNull() && magentaArea(later).width() != magentaArea(first).width();
    }
    EXPECT_TRUE(moved);

    program.write("tray quit\n");
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);

    std::ifstream stored((harness.dataDir() + "/drovix.json").toStdString());
    const auto json = nlohmann::json::parse(stored, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    const auto& state = json["drovix-state-v1"];
    EXPECT_EQ(state["selectedPetID"], "magenta_whale");
    ASSERT_EQ(state["importedPets"].size(), 1u);
    EXPECT_EQ(state["importedPets"][0]["name"], "小鲸");
    EXPECT_TRUE(QFile::exists(harness.dataDir() + "/ImportedPets/magenta_whale/spritesheet.webp"));

    // A new start shows the same pet.
    QProcess again;
    log.clear();
    start(again);
    ASSERT_TRUE(drovix::testing::ProgramProcess::waitForLog(again, log, "hydrated")) << log.toStdString();
    EXPECT_FALSE(petWindowShot(again, "imported-pet-restarted.png").isNull()) << log.toStdString();
    again.write("tray quit\n");
    EXPECT_TRUE(again.waitForFinished(10000));
}

}  // namespace
