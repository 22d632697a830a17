#include "holding_page_model.h"

#include <cmath>

#include "core/fx_rate_book.h"

namespace drovix::panels {

HoldingPageModel::HoldingPageModel(StateLink* link, HostCalls calls, std::function<core::EpochMs()> clock,
                                   QObject* parent)
    : QObject(parent),
      link_(link),
      calls_(std::move(calls)),
      clock_(std::move(clock)),
      tabs_({"key", "label", "active"}, this),
      earnings_({"label", "value", "cny", "color", "note"}, this),
      legend_({"text", "color"}, this),
      readoutRows_({"label", "value"}, this) {
    minuteTimer_.setInterval(kIntradayRefreshMs);
    connect(&minuteTimer_, &QTimer::timeout, this, [this] {
        if (!open_ || tab_ != PageTab::Intraday || minutes_.loading) return;
        // A closed market's minutes do not change; asking again is only load.
        const core::Position* held = position();
        if (held && core::marketSession(core::marketOfSymbol(held->symbol), clock_()) == core::Session::Closed) return;
        fetchMinutes();
    });
    connect(&core::FxRateBook::shared(), &core::FxRateBook::changed, this, &HoldingPageModel::recompute);
}

HoldingPageModel::~HoldingPageModel() { *alive_ = false; }

const core::Position* HoldingPageModel::position() const { return link_->state().findPosition(positionId_); }

const core::MarketSnapshot* HoldingPageModel::snapshot() const {
    const auto& markets = link_->state().markets;
    const auto it = markets.find(positionId_);
    return it == markets.end() ? nullptr : &it->second;
}

double HoldingPageModel::previousClose() const {
    const auto* live = snapshot();
    if (live && live->currentPrice && live->changeAmount && *live->currentPrice > 0)
        return *live->currentPrice - *live->changeAmount;
    return minutes_.points.empty() ? 0 : minutes_.points.front().price;
}

IntradayAxis HoldingPageModel::intradayAxis() const {
    const core::Position* held = position();
    return IntradayAxis(core::marketOfSymbol(held ? held->symbol : ""), minutes_.date);
}

core::FigureLook HoldingPageModel::look() const { return core::figureLookOf(link_->state().preferences); }

void HoldingPageModel::openFor(const QString& positionId) {
    const core::Position* held = link_->state().findPosition(positionId.toStdString());
    if (!held) return;
    ++generation_;
    positionId_ = held->id;
    fund_ = core::isOffExchangeFund(held->symbol);
    tab_ = fund_ ? PageTab::Day : PageTab::Intraday;
    bars_.clear();
    minutes_ = {};
    hoverIndex_.reset();
    readout_ = {};
    open_ = true;
    recompute();
    refreshTabs();
    emit openChanged();
    emit tabChanged();
    ensureLoaded();
}

void HoldingPageModel::close() {
    if (!open_) return;
    open_ = false;
    ++generation_;
    minuteTimer_.stop();
    emit openChanged();
}

QString HoldingPageModel::tab() const {
    for (const auto& info : pageTabs(false))
        if (info.tab == tab_) return q(info.key);
    return {};
}

void HoldingPageModel::setTab(const QString& key) {
    const auto next = pageTabOf(key.toStdString());
    if (!next || *next == tab_ || (fund_ && *next != PageTab::Day)) return;
    tab_ = *next;
    hoverIndex_.reset();
    setReadout({});
    refreshTabs();
    refreshLegend();
    emit tabChanged();
    emit frameChanged();
    ensureLoaded();
}

void HoldingPageModel::refreshTabs() {
    QList<QVariantMap> rows;
    for (const auto& info : pageTabs(fund_))
        rows.push_back({{"key", q(info.key)}, {"label", q(info.label)}, {"active", info.tab == tab_}});
    tabs_.setRows(std::move(rows));
}

void HoldingPageModel::recompute() {
    if (!open_) return;
    const core::Position* held = position();
    // The holding was deleted while its page was open.
    if (!held) {
        close();
        return;
    }
    const auto figures = look();
    header_ = pageHeader(*held, snapshot(), figures, clock_());
    QList<QVariantMap> rows;
    for (const auto& row : earningsRows(*held, snapshot(), link_->state().trades, core::FxRateBook::shared().rates(),
                                        figures)) {
        rows.push_back({{"label", q(row.label)}, {"value", q(row.value)}, {"cny", q(row.cny)},
                        {"color", q(row.color)}, {"note", q(row.note)}});
    }
    earnings_.setRows(std::move(rows));
    // New or edited trades move their marks.
    for (auto& [tab, series] : bars_) series.marks = tradeMarks(tradesOf(link_->state().trades, held->symbol), series.candles);
    refreshLegend();
    emit headerChanged();
    emit frameChanged();
}

HoldingPageModel::BarSeries* HoldingPageModel::bars() {
    if (tab_ == PageTab::Intraday) return nullptr;
    return &bars_[tab_];
}
const HoldingPageModel::BarSeries* HoldingPageModel::bars() const {
    const auto it = bars_.find(tab_);
    return tab_ == PageTab::Intraday || it == bars_.end() ? nullptr : &it->second;
}

void HoldingPageModel::ensureLoaded() {
    if (!open_) return;
    if (tab_ == PageTab::Intraday) {
        minuteTimer_.start();
        if (!minutes_.loaded && !minutes_.loading) fetchMinutes();
        return;
    }
    minuteTimer_.stop();
    BarSeries* series = bars();
    if (!series->loaded && !series->loading) fetchBars(tab_, false);
}

void HoldingPageModel::reload() {
    if (!open_) return;
    if (tab_ == PageTab::Intraday) {
        if (!minutes_.loading) fetchMinutes();
    } else {
        bars_.erase(tab_);
        ensureLoaded();
    }
    emit frameChanged();
}

void HoldingPageModel::fetchMinutes() {
    const core::Position* held = position();
    if (!held) return;
    minutes_.loading = true;
    emit frameChanged();
    const std::uint64_t asked = generation_;
    auto done = [this, asked, alive = alive_](Result<market::IntradayDay> answer) {
        if (!*alive || asked != generation_) return;
        minutes_.loading = false;
        minutes_.loaded = true;
        if (answer.ok()) {
            auto day = minutesOf(std::move(answer).value());
            minutes_.date = std::move(day.date);
            minutes_.points = intradayPoints(day.samples, intradayAxis());
            minutes_.error.clear();
        } else if (minutes_.points.empty()) {
            // A failed refresh keeps the minutes already drawn.
            minutes_.error = answer.error();
        }
        emit frameChanged();
    };
    if (!calls_.intraday) return done(fail("no host"));
    calls_.intraday(held->symbol, std::move(done));
}

void HoldingPageModel::fetchBars(PageTab tab, bool older) {
    const core::Position* held = position();
    if (!held) return;
    BarSeries& series = bars_[tab];
    market::KlineRequest request{held->symbol, klinePeriodFor(tab), older ? kOlderBars : kFirstBars, std::nullopt};
    if (older) {
        if (series.candles.empty()) return;
        // Up to and including the oldest bar held: it comes back and is dropped.
        request.end = series.candles.front().date;
        series.loadingOlder = true;
    } else {
        series.loading = true;
    }
    emit frameChanged();
    const std::uint64_t asked = generation_;
    auto done = [this, asked, tab, older, alive = alive_](Result<std::vector<market::KlineBar>> answer) {
        if (!*alive || asked != generation_) return;
        takeBars(tab, older, std::move(answer));
    };
    if (!calls_.kline) return done(fail("no host"));
    calls_.kline(std::move(request), std::move(done));
}

void HoldingPageModel::takeBars(PageTab tab, bool older, Result<std::vector<market::KlineBar>> answer) {
    BarSeries& series = bars_[tab];
    series.loading = false;
    series.loadingOlder = false;
    auto candles = answer.ok() ? std::optional(candlesOf(std::move(answer).value())) : std::nullopt;
    if (!older) {
        series.loaded = true;
        if (candles) {
            series.candles = std::move(*candles);
            series.error.clear();
        } else {
            series.error = answer.error();
        }
        series.viewport.reset(series.candles.size());
    } else if (candles) {
        const std::string oldest = series.candles.empty() ? std::string() : series.candles.front().date;
        std::erase_if(*candles, [&](const Candle& c) { return !oldest.empty() && c.date >= oldest; });
        if (candles->empty()) series.exhausted = true;
        const std::size_t added = candles->size();
        candles->insert(candles->end(), series.candles.begin(), series.candles.end());
        series.candles = std::move(*candles);
        series.viewport.prepend(added);
    } else {
        // Older history that failed to come leaves the chart as it was; the
        // next drag to the edge asks again.
    }
    refreshSeries(series);
    if (tab == tab_) refreshLegend();
    emit frameChanged();
}

void HoldingPageModel::refreshSeries(BarSeries& series) {
    series.averages.clear();
    if (!fund_)
        for (std::size_t period : kAveragePeriods) series.averages.push_back(movingAverage(series.candles, period));
    const core::Position* held = position();
    series.marks = held ? tradeMarks(tradesOf(link_->state().trades, held->symbol), series.candles)
                        : std::vector<TradeMark>{};
}

void HoldingPageModel::refreshLegend() {
    QList<QVariantMap> rows;
    if (const BarSeries* series = bars(); series && !series->candles.empty() && !fund_) {
        const std::size_t bar = hoverIndex_.value_or(series->viewport.endIndex() - 1);
        for (const auto& item : averageLegend(series->averages, bar, fund_, look()))
            rows.push_back({{"text", q(item.text)}, {"color", q(item.color)}});
    }
    legend_.setRows(std::move(rows));
}

QString HoldingPageModel::message() const {
    if (tab_ == PageTab::Intraday) {
        if (!minutes_.points.empty()) return {};
        if (!minutes_.loaded) return q(kPageLoadingText);
        return q(minutes_.error.empty() ? kPageIntradayEmptyText : minutes_.error);
    }
    const BarSeries* series = bars();
    if (series && !series->candles.empty()) return {};
    if (!series || !series->loaded) return q(kPageLoadingText);
    return q(series->error.empty() ? kPageEmptyText : series->error);
}

bool HoldingPageModel::loadingOlder() const {
    const BarSeries* series = bars();
    return series && series->loadingOlder;
}

void HoldingPageModel::setReadout(Readout readout, std::string markText, double markX, double markY) {
    readout_ = std::move(readout);
    markText_ = std::move(markText);
    markX_ = markX;
    markY_ = markY;
    QList<QVariantMap> rows;
    for (const auto& [label, value] : readout_.items) rows.push_back({{"label", q(label)}, {"value", q(value)}});
    readoutRows_.setRows(std::move(rows));
    emit readoutChanged();
}

void HoldingPageModel::hover(double x, double y, double width, double height) {
    const core::Position* held = position();
    if (!open_ || !held) return;
    const QRectF bounds(0, 0, width, height);
    const auto figures = look();
    if (tab_ == PageTab::Intraday) {
        const ChartLayout layout = chartLayout(bounds, true);
        const IntradayAxis axis = intradayAxis();
        hoverIndex_ = intradayIndexAt(minutes_.points, axis, x, layout.price);
        hoverY_ = y;
        setReadout(hoverIndex_ ? intradayReadout(minutes_.points, *hoverIndex_, previousClose(), held->symbol, figures)
                               : Readout{});
        emit frameChanged();
        return;
    }
    const BarSeries* series = bars();
    if (!series || series->candles.empty()) return;
    const ChartLayout layout = chartLayout(bounds, !fund_);
    const auto& view = series->viewport;
    hoverIndex_ = view.indexAt(x - layout.price.left(), layout.price.width());
    hoverY_ = y;
    if (!hoverIndex_) return leave();
    Readout readout = candleReadout(series->candles, *hoverIndex_, held->symbol, fund_, figures);
    // A trade mark within a few pixels of the pointer says what it was.
    std::string mark;
    double markX = 0, markY = 0;
    std::vector<double> levels;
    if (held->costPrice) levels.push_back(*held->costPrice);
    const PriceSpan span = priceSpan(series->candles, view.firstIndex(), view.endIndex(), series->averages, levels);
    const double barWidth = layout.price.width() / view.count();
    const double pricePerPixel = (span.high - span.low) / std::max(1.0, layout.price.height());
    const double pointerPrice = span.priceAt(y, layout.price.top(), layout.price.height());
    if (const auto near = markNear(series->marks, *hoverIndex_, pointerPrice, std::max(1.0, 10 / barWidth),
                                   22 * pricePerPixel)) {
        const auto& found = series->marks[*near];
        mark = tradeMarkText(found.lot, held->symbol, figures);
        markX = layout.price.left() + view.xOf(found.bar, layout.price.width());
        markY = span.yOf(found.lot.price, layout.price.top(), layout.price.height());
    }
    setReadout(std::move(readout), std::move(mark), markX, markY);
    refreshLegend();
    emit frameChanged();
}

void HoldingPageModel::leave() {
    hoverIndex_.reset();
    hoverY_.reset();
    setReadout({});
    refreshLegend();
    emit frameChanged();
}

void HoldingPageModel::zoom(double steps, double x, double width) {
    BarSeries* series = bars();
    if (!series || series->candles.empty()) return;
    const ChartLayout layout = chartLayout(QRectF(0, 0, width, 100), !fund_);
    series->viewport.zoom(steps, (x - layout.price.left()) / std::max(1.0, layout.price.width()));
    if (series->viewport.atOldest() && !series->exhausted && !series->loadingOlder) fetchBars(tab_, true);
    refreshLegend();
    emit frameChanged();
}

void HoldingPageModel::pan(double dx, double width) {
    BarSeries* series = bars();
    if (!series || series->candles.empty()) return;
    const ChartLayout layout = chartLayout(QRectF(0, 0, width, 100), !fund_);
    series->viewport.pan(dx / std::max(1.0, layout.price.width()) * series->viewport.count());
    if (series->viewport.atOldest() && !series->exhausted && !series->loadingOlder) fetchBars(tab_, true);
    refreshLegend();
    emit frameChanged();
}

ChartStyle HoldingPageModel::chartStyle() const {
    const auto figures = look();
    const CandleColors candles = candleColors(figures);
    ChartStyle style;
    style.rise = QColor(q(candles.rise));
    style.fall = QColor(q(candles.fall));
    style.hollowRise = candles.hollowRise;
    for (int i = 0; i < 4; ++i) style.averages[i] = QColor(kAverageColors[i]);
    style.buy = style.rise;
    style.sell = style.fall;
    return style;
}

void HoldingPageModel::paintChart(QPainter& painter, const QRectF& bounds) const {
    const core::Position* held = position();
    if (!open_ || !held) return;
    const auto figures = look();
    const bool fund = fund_;
    LabelOf priceLabel = [figures, fund](double price) { return figures.money(pagePriceText(price, fund)); };
    if (tab_ == PageTab::Intraday) {
        const IntradayAxis axis = intradayAxis();
        IntradayFrame frame;
        frame.points = &minutes_.points;
        frame.axis = &axis;
        frame.previousClose = previousClose();
        frame.hoverIndex = hoverIndex_;
        frame.priceLabel = priceLabel;
        frame.percentLabel = [figures](double percent) { return figures.signedPercent(percent); };
        paintIntraday(painter, bounds, frame, chartStyle());
        return;
    }
    const BarSeries* series = bars();
    if (!series || series->candles.empty()) return;
    KlineFrame frame;
    frame.candles = &series->candles;
    frame.averages = &series->averages;
    frame.viewport = series->viewport;
    frame.marks = &series->marks;
    frame.cost = held->costPrice;
    if (held->costPrice) frame.costLabel = "成本 " + figures.money(pagePriceText(*held->costPrice, fund));
    frame.hoverBar = hoverIndex_;
    frame.hoverY = hoverY_;
    frame.valueLine = fund;
    if (const auto estimate = fund ? fundEstimateMark(snapshot(), figures) : std::nullopt) {
        frame.estimate = estimate->value;
        frame.estimateLabel = estimate->label;
    }
    frame.priceLabel = priceLabel;
    paintKline(painter, bounds, frame, chartStyle());
}

}  // namespace drovix::panels
