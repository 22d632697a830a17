// Draws one cell of an imported pet's sprite sheet, stretched over the item.
// The sheet comes from ImportedSheets; until it is there (or if it never
// comes) the item stays empty. Cells are scaled once and kept like the
// built-in frames (CachedFrameItem).
#pragma once

#include <QQmlEngine>

#include "core/sprite_frame_item.h"

namespace drovix::core {

class SpriteSheetCell : public CachedFrameItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString petId READ petId WRITE setPetId NOTIFY cellChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY cellChanged)
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY cellChanged)
public:
    explicit SpriteSheetCell(QQuickItem* parent = nullptr);

    QString petId() const { return petId_; }
    void setPetId(const QString& id);
    int row() const { return row_; }
    void setRow(int row);
    int column() const { return column_; }
    void setColumn(int column);

signals:
    void cellChanged();

protected:
    QString frameKey() const override;
    QImage makeFrame(QSize box) const override;

private:
    QString petId_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace drovix::core
