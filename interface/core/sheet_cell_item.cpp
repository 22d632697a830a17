#include "core/sheet_cell_item.h"

#include "core/imported_sheets.h"
#include "state/pet_catalogue.h"

namespace drovix::core {

SpriteSheetCell::SpriteSheetCell(QQuickItem* parent) : CachedFrameItem(parent) {
    connect(&ImportedSheets::instance(), &ImportedSheets::sheetSettled, this, [this](const QString& id) {
        if (id == petId_) frameSourceChanged();
    });
}

void SpriteSheetCell::setPetId(const QString& id) {
    if (petId_ == id) return;
    petId_ = id;
    ImportedSheets::instance().ensure(petId_);
    emit cellChanged();
    frameSourceChanged();
}

void SpriteSheetCell::setRow(int row) {
    if (row_ == row) return;
    row_ = row;
    emit cellChanged();
    frameSourceChanged();
}

void SpriteSheetCell::setColumn(int column) {
    if (column_ == column) return;
    column_ = column;
    emit cellChanged();
    frameSourceChanged();
}

QString SpriteSheetCell::frameKey() const {
    const QImage* sheet = ImportedSheets::instance().cached(petId_);
    if (!sheet || sheet->isNull()) return {};
    // The sheet's own key changes when the pet is imported again.
    return QStringLiteral("sheet:%1:%2:%3").arg(sheet->cacheKey()).arg(row_).arg(column_);
}

QImage SpriteSheetCell::makeFrame(QSize box) const {
    const QImage* sheet = ImportedSheets::instance().cached(petId_);
    if (!sheet || sheet->isNull()) return {};
    const int cellWidth = sheet->width() / kSheetColumns;
    const int cellHeight = sheet->height() / kSheetRows;
    if (cellWidth <= 0 || cellHeight <= 0) return {};
    const QImage cell = sheet->copy(column_ * cellWidth, row_ * cellHeight, cellWidth, cellHeight);
    return cell.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace drovix::core
