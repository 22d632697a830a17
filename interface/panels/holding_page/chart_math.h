// The arithmetic of the holding page's charts, free of any window: moving
// averages, the window of bars on screen as the wheel zooms and a drag pans,
// which bar lies under the pointer, and the price range a frame spans.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/market/kline.h"

namespace drovix::panels {

// One bar as the host's K-line service gives it.
using Candle = market::KlineBar;

// The mean close of the `period` bars ending at each bar; none until that
// many bars have passed.
std::vector<std::optional<double>> movingAverage(const std::vector<Candle>& candles, std::size_t period);

// The averages the K-line tabs draw, in legend order.
inline constexpr std::size_t kAveragePeriods[] = {5, 10, 20, 30};

// Which bars are on screen: `count` of them ending at the newest unless
// panned back. `first` may be fractional while a drag is between bars.
class ChartViewport {
public:
    static constexpr double kMinBars = 12;
    static constexpr double kDefaultBars = 90;

    // A new series: the newest `kDefaultBars` (or all when fewer).
    void reset(std::size_t total);
    // Older bars came in front: the same bars stay on screen.
    void prepend(std::size_t added);

    // `steps` wheel notches (positive zooms in), keeping the bar under
    // `anchor` (0 left edge .. 1 right edge) where it is.
    void zoom(double steps, double anchor);
    // A drag by `bars` bar widths (positive pulls older bars in from the left).
    void pan(double bars);

    std::size_t total() const { return total_; }
    double first() const { return first_; }
    double count() const { return count_; }
    // Whole bars at least partly on screen.
    std::size_t firstIndex() const;
    std::size_t endIndex() const;
    // The left edge is the oldest bar: time to ask for older ones.
    bool atOldest() const { return total_ > 0 && first_ <= 0.5; }

    // Centre of bar `index` across a plot `width` wide, and the bar under x.
    double xOf(std::size_t index, double width) const;
    std::optional<std::size_t> indexAt(double x, double width) const;

private:
    void clamp();
    std::size_t total_ = 0;
    double first_ = 0;
    double count_ = kDefaultBars;
};

// The price span a frame draws, padded a little so highs and lows clear the
// edges; never empty.
struct PriceSpan {
    double low = 0;
    double high = 1;
    // y of `price` in a band `top`..`top + height`, high at the top.
    double yOf(double price, double top, double height) const;
    double priceAt(double y, double top, double height) const;
};
// Over the bars on screen, their averages and any extra level (the cost line,
// a trade mark) that should stay in view.
PriceSpan priceSpan(const std::vector<Candle>& candles, std::size_t first, std::size_t end,
                    const std::vector<std::vector<std::optional<double>>>& averages,
                    const std::vector<double>& levels);

}  // namespace drovix::panels
