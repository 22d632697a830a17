// Draws one cell of an imported pet's sprite sheet, scaled into the item.
// The sheet comes from ImportedSheets; until it is there (or if it never
// comes) the item stays empty.
#pragma once

#include <QQuickPaintedItem>
#include <QQmlEngine>

namespace drovix::core {

class SpriteSheetCell : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString petId READ petId WRITE setPetId NOTIFY cellChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY cellChanged)
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY cellChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    explicit SpriteSheetCell(QQuickItem* parent = nullptr);

    QString petId() const { return petId_; }
    void setPetId(const QString& id);
    int row() const { return row_; }
    void setRow(int row);
    int column() const { return column_; }
    void setColumn(int column);
    bool loaded() const;

    void paint(QPainter* painter) override;

signals:
    void cellChanged();
    void loadedChanged();

private:
    QString petId_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace drovix::core
