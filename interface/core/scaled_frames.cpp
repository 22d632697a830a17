#include "core/scaled_frames.h"

#include <QImageReader>

namespace drovix::core {
namespace {

// Room for every frame of the idle cycle of the largest built-in pets at
// their usual size, and the odd second view (picker, share card).
constexpr qsizetype kSharedBudgetBytes = 6 * 1024 * 1024;

QString sizedKey(const QString& key, QSize box) {
    return key + QLatin1Char('@') + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
}

}  // namespace

ScaledFrames::ScaledFrames(qsizetype budgetBytes) : budget_(budgetBytes) {}

ScaledFrames& ScaledFrames::shared() {
    static ScaledFrames frames(kSharedBudgetBytes);
    return frames;
}

QImage ScaledFrames::get(const QString& key, QSize box, const std::function<QImage(QSize)>& make) {
    if (box.isEmpty()) return {};
    const QString full = sizedKey(key, box);
    if (auto it = index_.find(full); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->image;
    }
    QImage image = make(box);
    if (image.isNull()) return image;
    // The software scene graph and QPainter blend premultiplied pixels
    // without converting them first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    entries_.push_front({full, image});
    index_[full] = entries_.begin();
    bytes_ += image.sizeInBytes();
    evictOverBudget();
    return image;
}

void ScaledFrames::evictOverBudget() {
    // The newest frame stays even when it alone is over the budget.
    while (bytes_ > budget_ && entries_.size() > 1) {
        const Entry& last = entries_.back();
        bytes_ -= last.image.sizeInBytes();
        index_.erase(last.key);
        entries_.pop_back();
    }
}

void ScaledFrames::clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

QImage readFrameFitted(const QString& path, QSize box) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() || box.isEmpty()) return {};
    const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio);
    if (fitted.isEmpty()) return {};
    if (fitted == image.size()) return image;
    return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace drovix::core
