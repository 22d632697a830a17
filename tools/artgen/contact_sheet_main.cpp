// drovix-contact-sheet ASSET_DIR OUTPUT_DIR [--actions NAME,...] [ID ...]
// Lays the generated artwork out on sheets a reviewer can take in at once:
// all-pets.png with every pet's first idle frame at the size the pet window
// shows it, and ID-actions.png with every frame of every action (or of the
// actions named) of each pet named, or of every pet when none is named.
#include "tools/artgen/pet_catalogue.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using namespace artgen;

const QSize kShown{145, 160};  // the pet window's frame box
constexpr int kLabel = 20;
constexpr int kGap = 8;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void paintCell(QPainter& p, const QRect& cell, const QImage& image, const QString& label, bool missing) {
    p.setPen(Qt::NoPen);
    p.setBrush(missing ? QColor(255, 200, 200) : QColor(255, 255, 255));
    p.drawRoundedRect(cell, 10, 10);
    if (!missing) p.drawImage(QRect(cell.topLeft(), kShown), image);
    p.setPen(QColor(60, 60, 70));
    p.drawText(QRect(cell.left(), cell.bottom() - kLabel, cell.width(), kLabel), Qt::AlignCenter, label);
}

QImage sheet(int columns, int rows, int leftMargin = 0) {
    QImage image(leftMargin + columns * (kShown.width() + kGap) + kGap, rows * (kShown.height() + kLabel + kGap) + kGap,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(226, 230, 238));
    return image;
}

QRect cellAt(int column, int row, int leftMargin = 0) {
    return {leftMargin + kGap + column * (kShown.width() + kGap), kGap + row * (kShown.height() + kLabel + kGap), kShown.width(),
            kShown.height() + kLabel};
}

bool writeAllPets(const QDir& assets, const QDir& out) {
    struct Entry {
        QString label, path;
    };
    std::vector<Entry> entries;
    for (const CatalogueEntry& pet : framedPets())
        entries.push_back({qs(pet.id), assets.filePath(qs(framePath(pet, Action::Idle, 0)))});
    entries.push_back({"robot +", assets.filePath("generated/drovix_robot_positive.png")});
    entries.push_back({"robot -", assets.filePath("generated/drovix_robot_negative.png")});
    entries.push_back({"pet_cat", assets.filePath("pets/pet_cat.png")});
    const int columns = 8;
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    QImage image = sheet(columns, rows);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < entries.size(); ++i) {
        const QImage frame(entries[i].path);
        paintCell(p, cellAt(static_cast<int>(i) % columns, static_cast<int>(i) / columns), frame, entries[i].label, frame.isNull());
    }
    p.end();
    return image.save(out.filePath("all-pets.png"));
}

bool writeActions(const QDir& assets, const QDir& out, const CatalogueEntry& pet, const QStringList& onlyActions) {
    std::vector<Action> actions = drawnActions(pet);
    if (!onlyActions.isEmpty())
        std::erase_if(actions, [&](Action a) { return !onlyActions.contains(qs(actionName(a))); });
    if (actions.empty()) return true;
    int columns = 0;
    for (Action a : actions) columns = std::max(columns, frameCount(pet.id, a));
    const int labelWidth = 90;
    QImage image = sheet(columns, static_cast<int>(actions.size()), labelWidth);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t row = 0; row < actions.size(); ++row) {
        const Action action = actions[row];
        const QRect first = cellAt(0, static_cast<int>(row), labelWidth);
        p.setPen(QColor(40, 40, 50));
        p.drawText(QRect(4, first.top(), labelWidth - 8, first.height()), Qt::AlignVCenter | Qt::AlignRight, qs(actionName(action)));
        for (int frame = 0; frame < frameCount(pet.id, action); ++frame) {
            const QImage image(assets.filePath(qs(framePath(pet, action, frame))));
            paintCell(p, cellAt(frame, static_cast<int>(row), labelWidth), image, QString::number(frame), image.isNull());
        }
    }
    p.end();
    return image.save(out.filePath(qs(pet.id) + "-actions.png"));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: drovix-contact-sheet ASSET_DIR OUTPUT_DIR [--actions NAME,...] [ID ...]\n");
        return 2;
    }
    const QDir assets(args[0]);
    QDir().mkpath(args[1]);
    const QDir out(args[1]);
    bool ok = writeAllPets(assets, out);
    QStringList wanted = args.mid(2);
    QStringList onlyActions;
    if (const qsizetype flag = wanted.indexOf("--actions"); flag >= 0 && flag + 1 < wanted.size()) {
        onlyActions = wanted[flag + 1].split(',', Qt::SkipEmptyParts);
        wanted.remove(flag, 2);
    }
    for (const CatalogueEntry& pet : framedPets()) {
        if (wanted.isEmpty() || wanted.contains(qs(pet.id))) ok = writeActions(assets, out, pet, onlyActions) && ok;
    }
    std::printf("contact sheets in %s\n", qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
