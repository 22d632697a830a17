#include "panels/share_card/share_card_preview.h"

#include <QPainterPath>

#include <algorithm>

namespace drovix::panels {

ShareCardPreview::ShareCardPreview(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

void ShareCardPreview::setModel(ShareCardModel* model) {
    if (model_ == model) return;
    disconnect(connection_);
    model_ = model;
    if (model_) connection_ = connect(model_, &ShareCardModel::cardChanged, this, [this] { update(); });
    emit modelChanged();
    update();
}

void ShareCardPreview::setCornerRadius(double radius) {
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    emit modelChanged();
    update();
}

void ShareCardPreview::paint(QPainter* painter) {
    if (!model_) return;
    // Fitted into the item with the card's proportions kept, centred.
    const double scale = std::min(width() / kShareCardLogicalWidth, height() / kShareCardLogicalHeight);
    if (scale <= 0) return;
    const QRectF shown((width() - kShareCardLogicalWidth * scale) / 2, (height() - kShareCardLogicalHeight * scale) / 2,
                       kShareCardLogicalWidth * scale, kShareCardLogicalHeight * scale);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(shown, cornerRadius_, cornerRadius_);
    painter->setClipPath(corners);
    painter->translate(shown.topLeft());
    painter->scale(scale, scale);
    paintShareCard(*painter, model_->card());
}

}  // namespace drovix::panels
