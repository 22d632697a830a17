// The holding page's chart as a Qt Quick item: painted with QPainter through
// its page model (the software scene graph draws it as one texture), and
// the pointer, wheel and drags handed back to the model.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include "holding_page_model.h"

namespace drovix::panels {

class HoldingChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::panels::HoldingPageModel* page READ page WRITE setPage NOTIFY pageChanged)
public:
    explicit HoldingChart(QQuickItem* parent = nullptr);

    HoldingPageModel* page() const { return page_; }
    void setPage(HoldingPageModel* page);
    void paint(QPainter* painter) override;

signals:
    void pageChanged();

protected:
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<HoldingPageModel> page_;
    QMetaObject::Connection repaint_;
    double dragX_ = 0;
    bool dragging_ = false;
};

}  // namespace drovix::panels
