#include "core/sprite_frame_item.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>

namespace drovix::core {
namespace {

// Holds the texture the image node shows, so replacing a frame frees the
// previous texture exactly once, whatever the backend's node does.
class FrameNode : public QSGNode {
public:
    explicit FrameNode(QSGImageNode* image) : image_(image) {
        image_->setOwnsTexture(false);
        appendChildNode(image_);
    }
    ~FrameNode() override {
        removeChildNode(image_);
        delete image_;
    }
    QSGImageNode* image() const { return image_; }
    void setTexture(QSGTexture* texture) {
        image_->setTexture(texture);
        texture_.reset(texture);
    }

private:
    QSGImageNode* image_;
    std::unique_ptr<QSGTexture> texture_;
};

}  // namespace

CachedFrameItem::CachedFrameItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

QSize CachedFrameItem::deviceBox() const {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return {static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))};
}

void CachedFrameItem::frameSourceChanged() { polish(); }

void CachedFrameItem::updatePolish() {
    const QString key = frameKey();
    ScaledFrame frame;
    if (!key.isEmpty()) {
        frame = ScaledFrames::shared().get(key, deviceBox(), [this](QSize box) { return makeFrame(box); });
    }
    const bool wasLoaded = loaded();
    if (frame.image.cacheKey() != frame_.image.cacheKey() || frame.isNull() != frame_.isNull()) {
        frame_ = std::move(frame);
        textureDirty_ = true;
        update();
    }
    if (wasLoaded != loaded()) emit loadedChanged();
    if (!key.isEmpty() && frame_.isNull() && !deviceBox().isEmpty()) frameMissing();
}

QSGNode* CachedFrameItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<FrameNode*>(old);
    if (frame_.isNull() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new FrameNode(window()->createImageNode());
        textureDirty_ = true;
    }
    if (textureDirty_) {
        node->setTexture(window()->createTextureFromImage(frame_.image));
        textureDirty_ = false;
    }
    // The whole frame centred and on whole device pixels, so an unmoved
    // frame is copied rather than filtered; its kept part at its place in it.
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSizeF whole(frame_.fittedSize.width() / ratio, frame_.fittedSize.height() / ratio);
    const QPointF at(std::round((width() - whole.width()) / 2 * ratio) / ratio,
                     std::round((height() - whole.height()) / 2 * ratio) / ratio);
    const QImage& part = frame_.image;
    node->image()->setRect(QRectF(at + QPointF(frame_.offset) / ratio, QSizeF(part.size()) / ratio));
    node->image()->setSourceRect(QRectF(QPointF(0, 0), part.size()));
    // Filtering matters only while a motion turns or scales the frame.
    node->image()->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void CachedFrameItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) polish();
    else update();
}

void CachedFrameItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        textureDirty_ = true;  // a texture belongs to its window
        polish();
    }
}

SpriteFrame::SpriteFrame(QQuickItem* parent) : CachedFrameItem(parent) {}

void SpriteFrame::setSource(const QUrl& source) {
    if (source_ == source) return;
    source_ = source;
    emit sourceChanged();
    frameSourceChanged();
}

void SpriteFrame::setTrimmed(bool trimmed) {
    if (trimmed_ == trimmed) return;
    trimmed_ = trimmed;
    emit sourceChanged();
    frameSourceChanged();
}

QString SpriteFrame::frameKey() const {
    if (!source_.isLocalFile()) return {};
    return trimmed_ ? source_.toLocalFile() + QStringLiteral("#trimmed") : source_.toLocalFile();
}

QImage SpriteFrame::makeFrame(QSize box) const { return readFrameFitted(source_.toLocalFile(), box, trimmed_); }

}  // namespace drovix::core
