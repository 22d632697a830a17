// Checks the generated asset tree the build wrote into the binary folder: the
// manifest agrees with the catalogue, every frame it lists exists and fits,
// pets are told apart, actions move, and a rerun gives the same bytes.
#include "tools/artgen/pet_catalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include "host/testing/test_paths.h"

namespace artgen {
namespace {

const QString kAssets = (QString::fromStdString(drovix::test_paths::binaryDir()) + QStringLiteral("/assets"));

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QByteArray pixelHash(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(argb.constScanLine(y)), argb.width() * 4));
    return hash.result();
}

QImage frame(const CatalogueEntry& pet, Action action, int n) { return QImage(kAssets + "/" + qs(framePath(pet, action, n))); }

class GeneratedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QFile file(kAssets + "/pet-manifest.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "build the drovix_assets target first";
        manifest_ = QJsonDocument::fromJson(file.readAll()).object();
    }
    static int count(const CatalogueEntry& pet, Action action) {
        return manifest_.value(qs(pet.id)).toObject().value(qs(actionName(action))).toInt(-1);
    }
    static QJsonObject manifest_;
};

QJsonObject GeneratedAssets::manifest_;

TEST_F(GeneratedAssets, ManifestListsEveryFramedPetWithItsActions) {
    EXPECT_FALSE(manifest_.contains("robot"));
    EXPECT_EQ(manifest_.size(), static_cast<qsizetype>(framedPets().size()));
    for (const CatalogueEntry& pet : framedPets()) {
        const QJsonObject counts = manifest_.value(qs(pet.id)).toObject();
        EXPECT_EQ(counts.size(), static_cast<qsizetype>(drawnActions(pet).size())) << pet.id;
        for (Action action : drawnActions(pet)) EXPECT_EQ(count(pet, action), frameCount(pet.id, action)) << pet.id << " " << actionName(action);
    }
}

TEST_F(GeneratedAssets, ManifestCountsFollowThePublishedNumbers) {
    struct Case {
        std::string_view pet, action;
        int frames;
    };
    const Case cases[] = {
        {"capy", "idle", 6},           {"capy", "happy", 9},        {"capy", "sad", 8},          {"capy", "runright", 8},
        {"capy", "runleft", 8},        {"capy", "waving", 4},       {"capy", "jump", 5},         {"capy", "failed", 8},
        {"capy", "waiting", 6},        {"capy", "run", 6},          {"capy", "review", 6},       {"fleetsnowfluff", "happy", 6},
        {"kunkunchick", "sad", 6},     {"yuexinmiao", "happy", 6},  {"pingo", "sad", 6},         {"guanmiao", "happy", 6},
        {"guanmiao", "idle", 6},       {"advzombie", "jump", 8},    {"advzombie", "run", 8},     {"advzombie", "waiting", 8},
        {"advzombie", "waving", 8},    {"advzombie", "review", 8},  {"advzombie", "happy", 6},   {"advzombie", "sad", 6},
        {"advzombie", "failed", 8},    {"advzombie", "runright", 8}, {"caishen", "idle", 6},     {"caishen", "happy", 6},
        {"caishen", "sad", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manifest_.value(qs(c.pet)).toObject().value(qs(c.action)).toInt(-1), c.frames) << c.pet << " " << c.action;
    EXPECT_EQ(manifest_.value("caishen").toObject().size(), 3);
}

TEST_F(GeneratedAssets, EveryListedFrameFitsTheFrameBoxOnAClearBackground) {
    for (const CatalogueEntry& pet : framedPets()) {
        for (Action action : drawnActions(pet)) {
            const int frames = count(pet, action);
            for (int n = 0; n < frames; ++n) {
                const QImage image = frame(pet, action, n);
                const std::string where = framePath(pet, action, n);
                ASSERT_FALSE(image.isNull()) << where;
                ASSERT_EQ(image.size(), QSize(192, 208)) << where;
                ASSERT_TRUE(image.hasAlphaChannel()) << where;
                // A drawn pixel on the border means part of the pet was cut off.
                bool clear = true;
                for (int x = 0; x < image.width(); ++x) clear = clear && qAlpha(image.pixel(x, 0)) == 0 && qAlpha(image.pixel(x, image.height() - 1)) == 0;
                for (int y = 0; y < image.height(); ++y) clear = clear && qAlpha(image.pixel(0, y)) == 0 && qAlpha(image.pixel(image.width() - 1, y)) == 0;
                EXPECT_TRUE(clear) << where << " touches the edge";
            }
            EXPECT_FALSE(QFile::exists(kAssets + "/" + qs(framePath(pet, action, frames)))) << pet.id << " has frames beyond its count";
        }
    }
}

TEST_F(GeneratedAssets, NoTwoPetsShareAnIdleFrame) {
    std::map<QByteArray, std::string_view> seen;
    for (const CatalogueEntry& pet : framedPets()) {
        const QImage idle = frame(pet, Action::Idle, 0);
        const auto [it, inserted] = seen.emplace(pixelHash(idle), pet.id);
        EXPECT_TRUE(inserted) << pet.id << " looks exactly like " << it->second;
        // The picker's copy is the same picture.
        EXPECT_EQ(pixelHash(QImage(kAssets + "/pets/skin_" + qs(pet.id) + "_idle_0.png")), pixelHash(idle)) << pet.id;
    }
    EXPECT_EQ(QImage(kAssets + "/pets/pet_cat.png").size(), QSize(192, 208));
}

TEST_F(GeneratedAssets, EveryFrameOfAnActionIsDifferent) {
    for (const CatalogueEntry& pet : framedPets()) {
        for (Action action : drawnActions(pet)) {
            std::set<QByteArray> hashes;
            for (int n = 0; n < count(pet, action); ++n) hashes.insert(pixelHash(frame(pet, action, n)));
            EXPECT_EQ(static_cast<int>(hashes.size()), count(pet, action)) << pet.id << " " << actionName(action) << " repeats a frame";
        }
    }
}

TEST_F(GeneratedAssets, RunningLeftMirrorsRunningRight) {
    for (const CatalogueEntry& pet : framedPets()) {
        if (pet.actionSet != ActionSet::Full) continue;
        for (int n = 0; n < count(pet, Action::RunLeft); ++n)
            EXPECT_EQ(pixelHash(frame(pet, Action::RunLeft, n)), pixelHash(frame(pet, Action::RunRight, n).mirrored(true, false))) << pet.id << " " << n;
    }
}

double meanOf(const QImage& image, int (*channel)(QRgb)) {
    double sum = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb px = image.pixel(x, y); qAlpha(px) == 255) {
                sum += channel(px);
                ++opaque;
            }
    return opaque ? sum / opaque : 0;
}

TEST_F(GeneratedAssets, RobotIsWarmWhenUpAndCoolWhenDown) {
    const QImage up(kAssets + "/generated/drovix_robot_positive.png");
    const QImage down(kAssets + "/generated/drovix_robot_negative.png");
    ASSERT_EQ(up.size(), QSize(192, 208));
    ASSERT_EQ(down.size(), QSize(192, 208));
    EXPECT_EQ(qAlpha(up.pixel(0, 0)), 0);
    EXPECT_GT(meanOf(up, qRed), meanOf(up, qGreen));
    EXPECT_GT(meanOf(down, qGreen), meanOf(down, qRed));
}

// The share card's stills: each action's first frame drawn at twice the size,
// the same picture (scaled back down it matches the frame).
TEST_F(GeneratedAssets, StillsAreTheFirstFramesAtTwiceTheSize) {
    auto sameAsFrame = [](const QImage& still, const QImage& frame) {
        const QImage small = still.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        const QImage reference = frame.convertToFormat(QImage::Format_ARGB32);
        double difference = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x) difference += std::abs(qAlpha(small.pixel(x, y)) - qAlpha(reference.pixel(x, y)));
        return difference / (reference.width() * reference.height()) < 6;
    };
    for (const CatalogueEntry& pet : framedPets()) {
        for (Action action : drawnActions(pet)) {
            const QImage still(kAssets + "/" + qs(stillPath(pet, action)));
            ASSERT_EQ(still.size(), QSize(384, 416)) << stillPath(pet, action);
            EXPECT_TRUE(sameAsFrame(still, frame(pet, action, 0))) << stillPath(pet, action);
        }
    }
    for (const char* mood : {"positive", "negative"}) {
        const QImage still(kAssets + QString("/stills/drovix_robot_%1.png").arg(mood));
        ASSERT_EQ(still.size(), QSize(384, 416)) << mood;
        EXPECT_TRUE(sameAsFrame(still, QImage(kAssets + QString("/generated/drovix_robot_%1.png").arg(mood)))) << mood;
    }
}

TEST_F(GeneratedAssets, IconsComeInEveryThemeSize) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(kAssets + QString("/icons/hicolor/%1x%1/apps/cn.quillmoor.drovix.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

#ifdef DROVIX_ARTGEN_EXECUTABLE
TEST_F(GeneratedAssets, RegeneratingGivesTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess generator;
    generator.start(DROVIX_ARTGEN_EXECUTABLE, {dir.path(), "--only", "capy,caishen,advzombie", "--jobs", "2"});
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    int compared = 0;
    for (std::string_view id : {"capy", "caishen", "advzombie"}) {
        const auto pets = framedPets();
        const CatalogueEntry& pet = *std::find_if(pets.begin(), pets.end(), [&](const CatalogueEntry& e) { return e.id == id; });
        for (Action action : drawnActions(pet)) {
            for (int n = 0; n < frameCount(pet.id, action); ++n) {
                const QString relative = qs(framePath(pet, action, n));
                QFile fresh(dir.path() + "/" + relative), built(kAssets + "/" + relative);
                ASSERT_TRUE(fresh.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly)) << relative.toStdString();
                EXPECT_EQ(fresh.readAll(), built.readAll()) << relative.toStdString();
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);
}
#endif

}  // namespace
}  // namespace artgen
