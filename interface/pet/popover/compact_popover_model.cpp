#include "pet/popover/compact_popover_model.h"

#include <QDesktopServices>

#include <utility>

#include "state/attribution_text.h"
#include "core/fx_rate_book.h"
#include "state/market_rest.h"
#include "state/state_actions.h"
#include "host/platform/app_context.h"
#include "host/platform/event_names.h"
#include "pet/desktop_notifications.h"
#include "pet/popover/popover_rows.h"
#include "viewkit/current_host_calls.h"

namespace drovix::pet {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CompactPopoverModel::CompactPopoverModel(QObject* parent)
    : CompactPopoverModel(AppContext::current() ? AppContext::current()->bus : nullptr, panels::hostCalls().news,
                          core::Timeline::system(), parent) {}

CompactPopoverModel::CompactPopoverModel(EventBus* bus, NewsFetch::Call fetchNews, core::Timeline& timeline,
                                         QObject* parent)
    : QObject(parent),
      bus_(bus),
      fetchNews_(std::move(fetchNews)),
      timeline_(timeline),
      positions_({"positionId", "name", "change", "tone", "holding", "holdingTone", "fundBadge"}),
      news_({"newsId", "meta", "title", "link"}),
      openLink_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    selfHide_ = timeline_.makeDelay([this] { emit hideWanted(); });
    connect(&link_, &panels::StateLink::changed, this, &CompactPopoverModel::recompute);
    // The order by value changes when a rate first arrives.
    connect(&core::FxRateBook::shared(), &core::FxRateBook::changed, this, &CompactPopoverModel::recompute);
    if (bus_) {
        modeListener_ = bus_->listen(events::kCompactPopoverMode, [this](const nlohmann::json& payload) {
            showMode(QString::fromStdString(payload.get<events::CompactPopoverMode>().mode));
        });
    }
    recompute();
}

CompactPopoverModel::~CompactPopoverModel() {
    *alive_ = false;
    if (bus_ && modeListener_) bus_->unlisten(modeListener_);
}

void CompactPopoverModel::setStore(core::DrovixStoreProvider* store) {
    if (link_.store() == store) return;
    link_.attachStore(store);
    emit storeChanged();
}

QString CompactPopoverModel::title() const {
    if (mode_ == PopoverMode::News) return QStringLiteral("持仓热门资讯");
    return statusLine_.isEmpty() ? QStringLiteral("核心仓位") : statusLine_;
}

bool CompactPopoverModel::scrollHint() const { return positions_.count() > kPopoverPositionsWithoutHint; }

void CompactPopoverModel::showMode(const QString& mode) {
    // Being shown again means the pointer came back by way of the pet: a hide
    // still pending from leaving the popover must not take it away.
    selfHide_->stop();
    if (const auto wanted = popoverModeNamed(mode.toStdString()); wanted && *wanted != mode_) {
        mode_ = *wanted;
        emit modeChanged();
    }
    recompute();  // relative times move on between showings
}

void CompactPopoverModel::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit shownChanged();
    if (shown_ && std::exchange(behind_, false)) recompute();
}

void CompactPopoverModel::recompute() {
    if (!shown_) {
        behind_ = true;
        return;
    }
    const core::AppState& state = link_.state();
    QList<QVariantMap> positions;
    twoLineRows_ = false;
    for (const auto& row : popoverPositionRows(state, core::FxRateBook::shared().rates())) {
        twoLineRows_ = twoLineRows_ || !row.holding.empty();
        positions.push_back({{"positionId", fromUtf8(row.id)},
                             {"name", fromUtf8(row.name)},
                             {"change", fromUtf8(row.change)},
                             {"tone", fromUtf8(std::string(core::toneColor(row.tone)))},
                             {"holding", fromUtf8(row.holding)},
                             {"holdingTone", fromUtf8(std::string(core::toneColor(row.holdingTone)))},
                             {"fundBadge", fromUtf8(row.fundBadge)}});
    }
    const auto& rates = core::FxRateBook::shared().rates();
    attributionLine_ = fromUtf8(
        core::topTwoLine(core::dayAttribution(state, rates, timeline_.now()), core::figureLookOf(state.preferences)));
    QList<QVariantMap> news;
    for (const auto& row : popoverNewsRows(state, timeline_.now())) {
        news.push_back({{"newsId", fromUtf8(row.id)},
                        {"meta", fromUtf8(row.meta)},
                        {"title", fromUtf8(row.title)},
                        {"link", fromUtf8(row.link)}});
    }
    positions_.setRows(std::move(positions));
    news_.setRows(std::move(news));
    // The header is narrow: the note without its leading "休市" fits whole.
    const QString status = fromUtf8(core::marketRest(core::heldMarkets(state), timeline_.now()).shortText);
    const bool statusChanged = status != statusLine_;
    statusLine_ = status;
    emit rowsChanged();
    if (statusChanged) emit modeChanged();
}

void CompactPopoverModel::setRefreshing(bool refreshing) {
    if (refreshing_ == refreshing) return;
    refreshing_ = refreshing;
    emit refreshingChanged();
}

void CompactPopoverModel::refresh() {
    // Outside the host shell there is nothing to ask, and an empty answer
    // would wipe the stored list.
    if (refreshing_ || !fetchNews_) return;
    setRefreshing(true);
    std::weak_ptr<bool> alive = alive_;
    fetcher_.run(link_.state(), fetchNews_, [this, alive](Result<std::vector<core::NewsItem>> fetched) {
        if (alive.expired()) return;
        setRefreshing(false);
        if (!fetched) return;  // the list stays as it was
        link_.update([items = std::move(fetched.value())](core::AppState state) {
            state.news = items;
            return state;
        });
    });
}

void CompactPopoverModel::hideNews(const QString& id) {
    link_.update([id = id.toStdString()](core::AppState state) { return core::hideNews(std::move(state), {id}); });
}

void CompactPopoverModel::hideAllNews() {
    link_.update([](core::AppState state) { return core::hideAllNews(std::move(state)); });
}

void CompactPopoverModel::openNews(int row) {
    const QString link = news_.get(row).value(QStringLiteral("link")).toString();
    const QByteArray utf8 = link.toUtf8();
    if (link.isEmpty() || !isWebLink(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))))
        return;
    if (openLink_) openLink_(QUrl(link));
}

void CompactPopoverModel::pointerEntered() {
    selfHide_->stop();
    sendHover(true);
}

void CompactPopoverModel::pointerExited() {
    sendHover(false);
    selfHide_->start(kPopoverSelfHideDelayMs);
}

void CompactPopoverModel::sendHover(bool hovering) {
    if (bus_) bus_->emitToAll(events::kCompactPopoverHover, events::CompactPopoverHover{hovering});
}

}  // namespace drovix::pet
