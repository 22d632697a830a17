#include "tools/artgen/asset_writer.h"

#include "tools/artgen/app_icon.h"
#include "tools/artgen/pet_catalogue.h"
#include "tools/artgen/pet_design.h"
#include "tools/artgen/pet_renderer.h"
#include "tools/artgen/robot_art.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>

#ifdef DROVIX_ARTGEN_HAS_SVG
#include <QSvgGenerator>
#endif

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace artgen {

namespace {

constexpr std::string_view kAppId = "cn.quillmoor.drovix";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

class Output {
public:
    explicit Output(QString root) : root_(std::move(root)) {}

    void write(const QImage& image, const QString& relativePath) {
        const QString path = root_ + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // PNG written without gamma or text chunks, so the bytes depend on the pixels only.
        QSaveFile file(path);
        const bool ok = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
        std::lock_guard lock(mutex_);
        if (ok) ++result_.imagesWritten;
        else result_.failures.push_back(path);
    }

    void writeBytes(const QByteArray& bytes, const QString& relativePath) {
        const QString path = root_ + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!ok) {
            std::lock_guard lock(mutex_);
            result_.failures.push_back(path);
        }
    }

    const QString& root() const { return root_; }
    GenerationResult result() const { return result_; }

private:
    QString root_;
    std::mutex mutex_;
    GenerationResult result_;
};

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void writePet(Output& out, const CatalogueEntry& pet) {
    const PetDesign& design = designFor(pet.id);
    for (Action action : drawnActions(pet)) {
        const int count = frameCount(pet.id, action);
        for (int frame = 0; frame < count; ++frame) {
            const QImage image = renderFrame(design, action, frame, count);
            out.write(image, qs(framePath(pet, action, frame)));
            if (action == Action::Idle && frame == 0) {
                // The picker's thumbnail and the image fallback read the "pets" folder.
                out.write(image, QString("pets/skin_%1_idle_0.png").arg(qs(pet.id)));
            }
        }
        out.write(renderFrame(design, action, 0, count, kStillScale), qs(stillPath(pet, action)));
    }
}

QByteArray manifestJson(const std::vector<CatalogueEntry>& pets) {
    QJsonObject manifest;
    for (const CatalogueEntry& pet : pets) {
        QJsonObject counts;
        for (Action action : drawnActions(pet)) counts.insert(qs(actionName(action)), frameCount(pet.id, action));
        manifest.insert(qs(pet.id), counts);
    }
    return QJsonDocument(manifest).toJson(QJsonDocument::Indented);
}

void writeIcons(Output& out) {
    for (int size : kIconSizes) {
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        paintAppIcon(p, size);
        p.end();
        out.write(icon, QString("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(qs(kAppId)));
    }
#ifdef DROVIX_ARTGEN_HAS_SVG
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(256, 256));
        generator.setViewBox(QRect(0, 0, 256, 256));
        generator.setTitle("啵啵鲸");
        QPainter p(&generator);
        paintAppIcon(p, 256);
        p.end();
    }
    out.writeBytes(svg, QString("icons/hicolor/scalable/apps/%1.svg").arg(qs(kAppId)));
#endif
}

void writeSharedAssets(Output& out, const std::vector<CatalogueEntry>& pets) {
    out.write(renderRobot(RobotMood::Positive), "generated/drovix_robot_positive.png");
    out.write(renderRobot(RobotMood::Negative), "generated/drovix_robot_negative.png");
    out.write(renderRobot(RobotMood::Positive, kStillScale), "stills/drovix_robot_positive.png");
    out.write(renderRobot(RobotMood::Negative, kStillScale), "stills/drovix_robot_negative.png");
    out.write(renderFrame(designFor("pet_cat"), Action::Idle, 0, 6), "pets/pet_cat.png");
    out.writeBytes(manifestJson(pets), "pet-manifest.json");
    writeIcons(out);
}

}  // namespace

GenerationResult generateAssets(const GenerationOptions& options) {
    Output out(options.outputDir);
    std::vector<CatalogueEntry> pets = framedPets();
    const bool everything = options.onlyPets.empty();
    if (!everything) {
        std::erase_if(pets, [&](const CatalogueEntry& pet) {
            return std::find(options.onlyPets.begin(), options.onlyPets.end(), pet.id) == options.onlyPets.end();
        });
    }

    // Pets are independent, so workers take the next one until none are left;
    // the shared assets are one more job.
    const int jobCount = static_cast<int>(pets.size()) + (everything ? 1 : 0);
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int job = next++; job < jobCount; job = next++) {
            if (job < static_cast<int>(pets.size())) writePet(out, pets[job]);
            else writeSharedAssets(out, framedPets());
        }
    };
    const int threads = std::max(1, options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<std::jthread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
    pool.clear();
    return out.result();
}

}  // namespace artgen
