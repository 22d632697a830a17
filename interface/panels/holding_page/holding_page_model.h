// The holding page's view-model: which holding and tab, the header and the
// earnings as texts, the series each tab draws (fetched from the host and
// kept while the page is open), the zoom and pan window, and the crosshair's
// read-out. The chart items paint through it and hand it their pointer.
#pragma once

#include <QObject>
#include <QPainter>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "state/market_calendar.h"
#include "chart_painter.h"
#include "holding_page_rules.h"
#include "viewkit/host_calls.h"
#include "viewkit/panel_text.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class HoldingPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the holdings panel")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString positionId READ positionId NOTIFY openChanged)
    // "intraday", "day", "week", "month".
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    // Roles: key, label, active.
    Q_PROPERTY(drovix::panels::RowListModel* tabs READ tabs CONSTANT)
    Q_PROPERTY(bool fund READ fund NOTIFY openChanged)
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY headerChanged)
    Q_PROPERTY(QString sessionLabel READ sessionLabel NOTIFY headerChanged)
    Q_PROPERTY(QString sessionColor READ sessionColor NOTIFY headerChanged)
    Q_PROPERTY(QString fundBadge READ fundBadge NOTIFY headerChanged)
    Q_PROPERTY(QString price READ price NOTIFY headerChanged)
    Q_PROPERTY(QString change READ change NOTIFY headerChanged)
    Q_PROPERTY(QString changeColor READ changeColor NOTIFY headerChanged)
    // Roles: label, value, cny, color, note.
    Q_PROPERTY(drovix::panels::RowListModel* earnings READ earnings CONSTANT)
    // Roles: text, color. The averages at the bar under the pointer, else the newest on screen.
    Q_PROPERTY(drovix::panels::RowListModel* legend READ legend CONSTANT)
    // "正在载入…", an error, "暂无数据"; empty while the chart has something to draw.
    Q_PROPERTY(QString message READ message NOTIFY frameChanged)
    Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY frameChanged)
    Q_PROPERTY(bool readoutShown READ readoutShown NOTIFY readoutChanged)
    Q_PROPERTY(QString readoutTitle READ readoutTitle NOTIFY readoutChanged)
    Q_PROPERTY(QString readoutColor READ readoutColor NOTIFY readoutChanged)
    // Roles: label, value.
    Q_PROPERTY(drovix::panels::RowListModel* readout READ readout CONSTANT)
    // The trade under the pointer: "买入 20 股 @ 1,650.00 · 2026-12-01", or empty.
    Q_PROPERTY(QString markText READ markText NOTIFY readoutChanged)
    Q_PROPERTY(double markX READ markX NOTIFY readoutChanged)
    Q_PROPERTY(double markY READ markY NOTIFY readoutChanged)
public:
    // With empty calls (no host shell) every chart stays empty.
    HoldingPageModel(StateLink* link, HostCalls calls, std::function<core::EpochMs()> clock,
                     QObject* parent = nullptr);
    ~HoldingPageModel() override;

    // Opens the page of a stored holding on its first tab; an unknown id opens nothing.
    void openFor(const QString& positionId);
    Q_INVOKABLE void close();
    // Follows the state: the header, the earnings and the marks of the same holding.
    void recompute();

    bool isOpen() const { return open_; }
    QString positionId() const { return QString::fromStdString(positionId_); }
    QString tab() const;
    void setTab(const QString& key);
    RowListModel* tabs() { return &tabs_; }
    bool fund() const { return fund_; }
    QString name() const { return q(header_.name); }
    QString symbol() const { return q(header_.symbol); }
    QString sessionLabel() const { return q(header_.sessionLabel); }
    QString sessionColor() const { return q(header_.sessionColor); }
    QString fundBadge() const { return q(header_.fundBadge); }
    QString price() const { return q(header_.price); }
    QString change() const { return q(header_.change); }
    QString changeColor() const { return q(header_.changeColor); }
    RowListModel* earnings() { return &earnings_; }
    RowListModel* legend() { return &legend_; }
    QString message() const;
    bool loadingOlder() const;
    bool readoutShown() const { return !readout_.title.empty(); }
    QString readoutTitle() const { return q(readout_.title); }
    QString readoutColor() const { return q(readout_.changeColor); }
    RowListModel* readout() { return &readoutRows_; }
    QString markText() const { return q(markText_); }
    double markX() const { return markX_; }
    double markY() const { return markY_; }

    // The chart item's pointer, in its own coordinates over a chart of `size`.
    Q_INVOKABLE void hover(double x, double y, double width, double height);
    Q_INVOKABLE void leave();
    // Wheel notches (positive zooms in) at x.
    Q_INVOKABLE void zoom(double steps, double x, double width);
    // A drag by dx pixels (positive pulls older bars in).
    Q_INVOKABLE void pan(double dx, double width);
    // Reloads the open tab (the intraday chart refreshes itself while open).
    Q_INVOKABLE void reload();

    void paintChart(QPainter& painter, const QRectF& bounds) const;

signals:
    void openChanged();
    void tabChanged();
    void headerChanged();
    void frameChanged();
    void readoutChanged();

private:
    struct BarSeries {
        std::vector<Candle> candles;
        std::vector<std::vector<std::optional<double>>> averages;
        std::vector<TradeMark> marks;
        ChartViewport viewport;
        bool loaded = false;
        bool loading = false;
        bool loadingOlder = false;
        bool exhausted = false;  // the service had nothing older
        std::string error;
    };
    struct MinuteSeries {
        std::string date;  // the day the points belong to
        std::vector<IntradayPoint> points;
        bool loaded = false;
        bool loading = false;
        std::string error;
    };

    static QString q(const std::string& text) { return QString::fromStdString(text); }
    const core::Position* position() const;
    const core::MarketSnapshot* snapshot() const;
    double previousClose() const;
    IntradayAxis intradayAxis() const;
    BarSeries* bars();
    const BarSeries* bars() const;
    void ensureLoaded();
    void fetchBars(PageTab tab, bool older);
    void fetchMinutes();
    void takeBars(PageTab tab, bool older, Result<std::vector<market::KlineBar>> answer);
    void refreshSeries(BarSeries& series);
    void refreshTabs();
    void refreshLegend();
    void setReadout(Readout readout, std::string markText = {}, double markX = 0, double markY = 0);
    core::FigureLook look() const;
    ChartStyle chartStyle() const;

    StateLink* link_;
    HostCalls calls_;
    std::function<core::EpochMs()> clock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t generation_ = 0;  // a new holding drops answers for the old one

    bool open_ = false;
    std::string positionId_;
    bool fund_ = false;
    PageTab tab_ = PageTab::Intraday;
    PageHeader header_;
    std::map<PageTab, BarSeries> bars_;
    MinuteSeries minutes_;
    std::optional<std::size_t> hoverIndex_;
    std::optional<double> hoverY_;
    Readout readout_;
    std::string markText_;
    double markX_ = 0, markY_ = 0;
    QTimer minuteTimer_;
    RowListModel tabs_;
    RowListModel earnings_;
    RowListModel legend_;
    RowListModel readoutRows_;
};

// How often the open intraday chart asks for the day's minutes again.
inline constexpr int kIntradayRefreshMs = 30'000;

}  // namespace drovix::panels
