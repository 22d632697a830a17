// The compact popover's view-model: its mode (told by the pet window), the
// holdings and news rows of its own window's AppState, the news refresh, hide
// one and hide all, and the pointer's comings and goings, which it reports to
// the pet window and which hide the popover 180 ms after the pointer leaves.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "core/store_provider.h"
#include "core/timeline.h"
#include "host/platform/event_bus.h"
#include "feeds/news_fetch.h"
#include "pet/popover_placement.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::pet {

inline constexpr int kPopoverSelfHideDelayMs = 180;

class CompactPopoverModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    // The holdings' title gives way to the resting note while every held
    // market is shut ("春节 · 2月15日 09:30 开市").
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(bool resting READ resting NOTIFY modeChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // Roles: positionId, name, change, tone, holding, holdingTone, fundBadge.
    Q_PROPERTY(QAbstractListModel* positions READ positions CONSTANT)
    // Roles: newsId, meta, title, link.
    Q_PROPERTY(QAbstractListModel* news READ news CONSTANT)
    Q_PROPERTY(bool scrollHint READ scrollHint NOTIFY rowsChanged)
    Q_PROPERTY(bool canHideAll READ canHideAll NOTIFY rowsChanged)
    // Some holding row carries a second line (its holding return).
    Q_PROPERTY(bool twoLineRows READ twoLineRows NOTIFY rowsChanged)
    // The day's top riser and faller with their part of the return, under the title.
    Q_PROPERTY(QString attributionLine READ attributionLine NOTIFY rowsChanged)
    // The rows follow the state only while the popover shows; hidden (most
    // of the day) it skips the quote cycles and catches up when it shows.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    using LinkOpener = std::function<void(const QUrl&)>;

    // Made by QML: the services installed at that moment, the system clock.
    explicit CompactPopoverModel(QObject* parent = nullptr);
    // `bus` may be null; with an empty `fetchNews` a refresh does nothing.
    CompactPopoverModel(EventBus* bus, NewsFetch::Call fetchNews, core::Timeline& timeline, QObject* parent = nullptr);
    ~CompactPopoverModel() override;

    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);
    // Without a provider (tests, previews).
    void useOwnState(core::AppState state) { link_.useOwnState(std::move(state)); }
    const core::AppState& state() const { return link_.state(); }

    QString mode() const { return QString::fromLatin1(popoverModeName(mode_)); }
    QString title() const;
    bool refreshing() const { return refreshing_; }
    // The resting note, empty while a held market trades.
    QString statusLine() const { return statusLine_; }
    bool resting() const { return mode_ == PopoverMode::Positions && !statusLine_.isEmpty(); }
    bool twoLineRows() const { return twoLineRows_; }
    QString attributionLine() const { return attributionLine_; }
    QAbstractListModel* positions() { return &positions_; }
    QAbstractListModel* news() { return &news_; }
    const panels::RowListModel& positionRows() const { return positions_; }
    const panels::RowListModel& newsRows() const { return news_; }
    bool scrollHint() const;
    bool canHideAll() const { return news_.count() > 0; }
    bool shown() const { return shown_; }
    void setShown(bool shown);

    // Defaults to QDesktopServices::openUrl; only http(s) links reach it.
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

    // What the pet window's mode event does; public for previews and tests.
    Q_INVOKABLE void showMode(const QString& mode);
    // Fetches the news unless a fetch runs; a failure leaves the list as it is.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void hideNews(const QString& id);
    Q_INVOKABLE void hideAllNews();
    Q_INVOKABLE void openNews(int row);
    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();

signals:
    void storeChanged();
    void modeChanged();
    void refreshingChanged();
    void rowsChanged();
    void shownChanged();
    // The pointer left 180 ms ago and has not come back: the view hides its window.
    void hideWanted();

private:
    void recompute();
    void setRefreshing(bool refreshing);
    void sendHover(bool hovering);

    QPointer<EventBus> bus_;
    NewsFetch::Call fetchNews_;
    core::Timeline& timeline_;
    panels::StateLink link_;
    panels::RowListModel positions_;
    bool twoLineRows_ = false;
    bool shown_ = true;
    bool behind_ = false;  // a change came while hidden
    QString attributionLine_;
    panels::RowListModel news_;
    NewsFetch fetcher_;
    LinkOpener openLink_;
    std::unique_ptr<core::Delay> selfHide_;
    EventBus::ListenerId modeListener_ = 0;
    PopoverMode mode_ = PopoverMode::Positions;
    bool refreshing_ = false;
    QString statusLine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace drovix::pet
