#include "sheet_cell_item.h"

#include <QPainter>

#include "imported_sheets.h"
#include "pet_catalogue.h"

namespace drovix::core {

SpriteSheetCell::SpriteSheetCell(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(&ImportedSheets::instance(), &ImportedSheets::sheetSettled, this, [this](const QString& id) {
        if (id != petId_) return;
        emit loadedChanged();
        update();
    });
}

void SpriteSheetCell::setPetId(const QString& id) {
    if (petId_ == id) return;
    petId_ = id;
    ImportedSheets::instance().ensure(petId_);
    emit cellChanged();
    emit loadedChanged();
    update();
}

void SpriteSheetCell::setRow(int row) {
    if (row_ == row) return;
    row_ = row;
    emit cellChanged();
    update();
}

void SpriteSheetCell::setColumn(int column) {
    if (column_ == column) return;
    column_ = column;
    emit cellChanged();
    update();
}

bool SpriteSheetCell::loaded() const { return ImportedSheets::instance().cached(petId_) != nullptr; }

void SpriteSheetCell::paint(QPainter* painter) {
    const QImage* sheet = ImportedSheets::instance().cached(petId_);
    if (!sheet || sheet->isNull()) return;
    const qreal cellWidth = static_cast<qreal>(sheet->width()) / kSheetColumns;
    const qreal cellHeight = static_cast<qreal>(sheet->height()) / kSheetRows;
    const QRectF source(column_ * cellWidth, row_ * cellHeight, cellWidth, cellHeight);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), *sheet, source);
}

}  // namespace drovix::core
