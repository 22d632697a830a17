// Sprite frames decoded and scaled once to the size they are shown at, kept
// across frame changes. A pet steps through a few dozen small frames all day:
// decoding a PNG and smooth-scaling it on every step cost more than the rest
// of the pet window together, while the scaled frames of a pet fit in a few
// megabytes. Least recently used frames go once the budget is spent.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>

namespace drovix::core {

// A frame as kept: only the part of the scaled frame that holds its drawing,
// with one transparent pixel left around it, and where that part sits. A
// built-in pet's frame is nearly half transparent margin; without it the
// cache is about half the size, and a repaint covers only the drawing. Drawn
// at its place the part gives the same pixels as the whole frame, filtered
// or not: the transparent edge gives a filter the neighbours the margin did.
struct ScaledFrame {
    QImage image;       // the kept part, premultiplied
    QPoint offset;      // its top-left corner in the scaled frame
    QSize fittedSize;   // the scaled frame's size

    bool isNull() const { return image.isNull(); }
};

class ScaledFrames {
public:
    explicit ScaledFrames(qsizetype budgetBytes);

    // The frame under `key` scaled for a box of `box` device pixels; `make`
    // produces it on a miss. A null result is not kept, so the next call
    // tries again.
    ScaledFrame get(const QString& key, QSize box, const std::function<QImage(QSize box)>& make);
    void clear();

    qsizetype bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }

    // The program's one cache, shared by every sprite view.
    static ScaledFrames& shared();

private:
    struct Entry {
        QString key;
        ScaledFrame frame;
    };
    void evictOverBudget();

    qsizetype budget_;
    qsizetype bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> index_;
};

// Reads an image file and scales it to fit `box`, keeping its aspect ratio,
// with smooth filtering (once per frame and size). Null if unreadable. With
// `trimmed` the transparent margin around the drawing goes first, so still
// images drawn with different margins fill a row of thumbnails alike.
QImage readFrameFitted(const QString& path, QSize box, bool trimmed = false);

}  // namespace drovix::core
