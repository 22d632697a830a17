// drovix-artgen OUTPUT_DIR [--only ID[,ID...]] [--jobs N]
// Draws every pet frame, the robot, the picker images, the frame manifest and
// the icons into OUTPUT_DIR.
#include "tools/artgen/asset_writer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    // Headless: drawing needs no display, only the raster engine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    artgen::GenerationOptions options;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--only" && i + 1 < args.size()) {
            for (const QString& id : args[++i].split(',', Qt::SkipEmptyParts)) options.onlyPets.push_back(id.toStdString());
        } else if (args[i] == "--jobs" && i + 1 < args.size()) {
            options.jobs = args[++i].toInt();
        } else if (options.outputDir.isEmpty()) {
            options.outputDir = args[i];
        } else {
            std::fprintf(stderr, "unexpected argument: %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (options.outputDir.isEmpty()) {
        std::fprintf(stderr, "usage: drovix-artgen OUTPUT_DIR [--only ID[,ID...]] [--jobs N]\n");
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    const artgen::GenerationResult result = artgen::generateAssets(options);
    for (const QString& failure : result.failures) std::fprintf(stderr, "could not write %s\n", qPrintable(failure));
    std::printf("drovix-artgen: %d images in %.1f s\n", result.imagesWritten, timer.elapsed() / 1000.0);
    return result.failures.empty() ? 0 : 1;
}
