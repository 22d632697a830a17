// Items that show one sprite frame, scaled once to the pixels it covers and
// then only copied to the screen: on the software scene graph a frame drawn
// at its own size is a plain copy, while a frame scaled at draw time is
// filtered pixel by pixel on every repaint. The frames come from the shared
// ScaledFrames cache, so stepping through an action decodes nothing after
// its first round.
#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include "core/scaled_frames.h"

namespace drovix::core {

// The drawing shared by the sprite's file frames and imported sheet cells.
class CachedFrameItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    explicit CachedFrameItem(QQuickItem* parent = nullptr);

    bool loaded() const { return !frame_.isNull(); }
    // The frame's kept part as drawn (device pixels); tests read it.
    const QImage& shownImage() const { return frame_.image; }
    const ScaledFrame& shownFrame() const { return frame_; }

signals:
    void loadedChanged();

protected:
    // The frame's identity; empty when there is none to show.
    virtual QString frameKey() const = 0;
    // The frame made for a box of device pixels, or null if it cannot be.
    virtual QImage makeFrame(QSize box) const = 0;
    // No frame could be made for a non-empty key.
    virtual void frameMissing() {}
    // Subclasses call this when their key or the picture behind it changes.
    void frameSourceChanged();

    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QSize deviceBox() const;

    ScaledFrame frame_;
    bool textureDirty_ = true;
};

// A frame image file (built-in pets and the robot), fitted into the item
// with its aspect ratio kept and centred, as an Image with PreserveAspectFit.
class SpriteFrame : public CachedFrameItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // Fit the drawing without its transparent margin (thumbnails in a grid).
    Q_PROPERTY(bool trimmed READ trimmed WRITE setTrimmed NOTIFY sourceChanged)
public:
    explicit SpriteFrame(QQuickItem* parent = nullptr);

    bool trimmed() const { return trimmed_; }
    void setTrimmed(bool trimmed);

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);

signals:
    void sourceChanged();
    // The file could not be read (the view switches to the fallback frame).
    void failed();

protected:
    QString frameKey() const override;
    QImage makeFrame(QSize box) const override;
    void frameMissing() override { emit failed(); }

private:
    QUrl source_;
    bool trimmed_ = false;
};

}  // namespace drovix::core
