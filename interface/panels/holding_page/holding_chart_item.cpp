#include "holding_chart_item.h"

#include <QPainter>

namespace drovix::panels {

HoldingChart::HoldingChart(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
}

void HoldingChart::setPage(HoldingPageModel* page) {
    if (page == page_) return;
    disconnect(repaint_);
    page_ = page;
    if (page_) repaint_ = connect(page_, &HoldingPageModel::frameChanged, this, [this] { update(); });
    emit pageChanged();
    update();
}

void HoldingChart::paint(QPainter* painter) {
    if (!page_ || width() <= 0 || height() <= 0) return;
    QFont font = painter->font();
    font.setPixelSize(11);
    painter->setFont(font);
    page_->paintChart(*painter, QRectF(0, 0, width(), height()));
}

void HoldingChart::hoverMoveEvent(QHoverEvent* event) {
    if (page_ && !dragging_) page_->hover(event->position().x(), event->position().y(), width(), height());
}

void HoldingChart::hoverLeaveEvent(QHoverEvent*) {
    if (page_) page_->leave();
}

void HoldingChart::wheelEvent(QWheelEvent* event) {
    if (!page_) return;
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) page_->zoom(steps, event->position().x(), width());
    event->accept();
}

void HoldingChart::mousePressEvent(QMouseEvent* event) {
    dragging_ = true;
    dragX_ = event->position().x();
    event->accept();
}

void HoldingChart::mouseMoveEvent(QMouseEvent* event) {
    if (!page_ || !dragging_) return;
    const double x = event->position().x();
    page_->pan(x - dragX_, width());
    dragX_ = x;
}

void HoldingChart::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    if (page_) page_->hover(event->position().x(), event->position().y(), width(), height());
}

}  // namespace drovix::panels
