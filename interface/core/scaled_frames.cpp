#include "core/scaled_frames.h"

#include <QImageReader>

#include <algorithm>

namespace drovix::core {
namespace {

// Room for every frame of the idle cycle of the largest built-in pets at
// their usual size, and the odd second view (picker, share card).
constexpr qsizetype kSharedBudgetBytes = 6 * 1024 * 1024;

QString sizedKey(const QString& key, QSize box) {
    return key + QLatin1Char('@') + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
}

// The smallest rectangle holding every pixel of a 32-bit ARGB frame (plain
// or premultiplied) whose alpha is above `faintest`; empty when none is.
QRect boundsAbove(const QImage& image, int faintest) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) <= faintest) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The part of a premultiplied frame with any coverage, grown by one pixel
// within the frame; the whole frame when nothing in it shows.
QRect drawnPart(const QImage& image) {
    const QRect drawn = boundsAbove(image, 0);
    return drawn.isEmpty() ? image.rect() : drawn.adjusted(-1, -1, 1, 1) & image.rect();
}

}  // namespace

ScaledFrames::ScaledFrames(qsizetype budgetBytes) : budget_(budgetBytes) {}

ScaledFrames& ScaledFrames::shared() {
    static ScaledFrames frames(kSharedBudgetBytes);
    return frames;
}

ScaledFrame ScaledFrames::get(const QString& key, QSize box, const std::function<QImage(QSize)>& make) {
    if (box.isEmpty()) return {};
    const QString full = sizedKey(key, box);
    if (auto it = index_.find(full); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->frame;
    }
    QImage image = make(box);
    if (image.isNull()) return {};
    // The software scene graph and QPainter blend premultiplied pixels
    // without converting them first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ScaledFrame frame{{}, {}, image.size()};
    const QRect kept = drawnPart(image);
    frame.offset = kept.topLeft();
    frame.image = kept == image.rect() ? std::move(image) : image.copy(kept);
    entries_.push_front({full, frame});
    index_[full] = entries_.begin();
    bytes_ += frame.image.sizeInBytes();
    evictOverBudget();
    return frame;
}

void ScaledFrames::evictOverBudget() {
    // The newest frame stays even when it alone is over the budget.
    while (bytes_ > budget_ && entries_.size() > 1) {
        const Entry& last = entries_.back();
        bytes_ -= last.frame.image.sizeInBytes();
        index_.erase(last.key);
        entries_.pop_back();
    }
}

void ScaledFrames::clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

namespace {

// The drawing without its faint margin; the whole image when nothing in it
// is more than faintly visible.
QRect visibleBounds(const QImage& source) {
    const QRect visible = boundsAbove(source.convertToFormat(QImage::Format_ARGB32), 8);
    return visible.isEmpty() ? source.rect() : visible;
}

}  // namespace

QImage readFrameFitted(const QString& path, QSize box, bool trimmed) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() || box.isEmpty()) return {};
    if (trimmed && image.hasAlphaChannel()) image = image.copy(visibleBounds(image));
    const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio);
    if (fitted.isEmpty()) return {};
    if (fitted == image.size()) return image;
    return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace drovix::core
