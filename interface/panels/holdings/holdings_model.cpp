#include "panels/holdings/holdings_model.h"

#include "state/account_groups.h"
#include "state/day_attribution.h"
#include "core/fx_rate_book.h"
#include "state/market_rest.h"
#include "state/watchlist.h"
#include "state/state_actions.h"
#include "host/shell/window_labels.h"
#include "panels/trade_journal/trade_journal_rules.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {
namespace {

// As the sparkline's own list type: a QVariantList in a `var` role does not
// convert to it, and the line would silently stay empty.
QVariant trendList(const std::vector<double>& trend) {
    return QVariant::fromValue(QList<double>(trend.begin(), trend.end()));
}

QVariantMap rowMap(const HoldingRow& row) {
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    return {{"positionId", q(row.id)},
            {"name", q(row.name)},
            {"symbol", q(row.symbol)},
            {"phaseLabel", q(row.phase.label)},
            {"phaseColor", q(row.phase.color)},
            {"fundBadge", q(row.fundBadge)},
            {"fundTooltip", q(row.fundTooltip)},
            {"fundFaint", row.fundFaint},
            {"trend", trendList(row.trend)},
            {"toneColor", q(row.toneColor)},
            {"amount", q(row.amount)},
            {"share", q(row.share)},
            {"latestPrice", q(row.latestPrice)},
            {"change", q(row.change)},
            {"holdingProfit", q(row.holdingProfit)},
            {"holdingReturn", q(row.holdingReturn)},
            {"holdingColor", q(row.holdingColor)},
            {"monitorEnabled", row.monitorEnabled},
            {"monitored", row.monitored},
            {"monitorLabel", q(row.monitorLabel)},
            {"monitorTooltip", q(row.monitorTooltip)}};
}

const QList<QByteArray> kRowRoles = {"positionId", "name", "symbol", "phaseLabel", "phaseColor", "fundBadge",
                               "fundTooltip", "fundFaint", "trend",
                               "toneColor", "amount", "share", "latestPrice", "change", "holdingProfit",
                               "holdingReturn", "holdingColor", "monitorEnabled", "monitored", "monitorLabel",
                               "monitorTooltip"};

}  // namespace

HoldingsPanelModel::HoldingsPanelModel(QObject* parent)
    : HoldingsPanelModel(core::nowEpochMs, hostCalls(), todayLocal, parent) {}

HoldingsPanelModel::HoldingsPanelModel(std::function<core::EpochMs()> clock, HostCalls calls,
                                       std::function<CalendarDate()> today, QObject* parent)
    : QObject(parent),
      clock_(std::move(clock)),
      titleButtons_({"key", "icon", "tooltip", "shown", "active", "spinning", "showsLabel"}, this),
      holdings_(kRowRoles, this),
      watched_(kRowRoles, this),
      groupTabs_({"groupId", "name", "active"}, this),
      groups_({"groupId", "name", "first", "last", "count"}, this),
      indexCards_({"name", "price", "change", "color"}, this),
      trades_({"tradeId", "date", "typeText", "typeColor", "categoryText", "categoryColor", "name", "symbol",
               "entryReasons", "exitReasons", "buyPrice", "sellPrice", "quantity", "profit", "profitColor", "note"}, this),
      priceMonitor_(&link_, this),
      minuteDetail_(this),
      indexBarEditor_(&link_, calls.searchStocks, clock_, this),
      tradeEditor_(&link_, std::move(today), this),
      holdingPage_(&link_, std::move(calls), clock_, this) {
    holdingPage_.setObjectName(QStringLiteral("holdingPageModel"));
    connect(&link_, &StateLink::changed, this, &HoldingsPanelModel::recompute);
    connect(&core::FxRateBook::shared(), &core::FxRateBook::changed, this, &HoldingsPanelModel::recompute);
    for (QObject* dialog : std::initializer_list<QObject*>{&priceMonitor_, &minuteDetail_, &indexBarEditor_,
                                                           &tradeEditor_}) {
        connect(dialog, SIGNAL(openChanged()), this, SIGNAL(activeDialogChanged()));
    }
    recompute();
}

HoldingsPanelModel::~HoldingsPanelModel() = default;

void HoldingsPanelModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

void HoldingsPanelModel::setPinned(bool pinned) {
    if (pinned_ == pinned) return;
    pinned_ = pinned;
    recomputeChrome();
    emit inputsChanged();
}

void HoldingsPanelModel::setMarketError(const QString& error) {
    if (marketError_ == error) return;
    marketError_ = error;
    recomputeChrome();
    emit inputsChanged();
}

void HoldingsPanelModel::setSourceNotice(const QString& notice) {
    if (sourceNotice_ == notice) return;
    sourceNotice_ = notice;
    recomputeChrome();
    emit inputsChanged();
}

void HoldingsPanelModel::setRefreshing(bool refreshing) {
    if (refreshing_ == refreshing) return;
    refreshing_ = refreshing;
    recomputeChrome();
    emit inputsChanged();
}

void HoldingsPanelModel::setPanelWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    recomputeChrome();
    emit layoutChanged();
}

void HoldingsPanelModel::setPanelHeight(double height) {
    if (height_ == height) return;
    height_ = height;
    recomputeChrome();
    emit layoutChanged();
}

void HoldingsPanelModel::setTab(const QString& tab) {
    const PanelTab next = tab == QLatin1String("trades")     ? PanelTab::Trades
                          : tab == QLatin1String("calendar") ? PanelTab::Calendar
                                                             : PanelTab::Market;
    if (next == tab_) return;
    tab_ = next;
    recomputeChrome();
    emit layoutChanged();
}

QStringList HoldingsPanelModel::columnHeads() const {
    QStringList heads;
    for (const auto& head : holdingsColumnHeads()) heads.push_back(q(narrow() ? head.narrow : head.wide));
    return heads;
}

void HoldingsPanelModel::recomputeChrome() {
    const auto& state = link_.state();
    const bool isNarrow = narrow();
    const core::AppState& shown = shownState();
    titleTexts_ = titleTexts(tab_, isNarrow, shown.positions.size(),
                             core::marketRest(core::heldMarkets(state), clock_()).text);
    summary_ = summaryView(shown, isNarrow, core::FxRateBook::shared().rates(), core::restingMarketsOf(shown, clock_()));
    // The figures are one account's: the label says whose.
    if (!groupId_.empty()) summary_.totalLabel = core::groupCaption(state, groupId_) + " · " + summary_.totalLabel;
    const auto given = [](const QString& text) {
        return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    };
    sync_ = syncStatus(given(marketError_), state.marketUpdatedAt, refreshing_, given(sourceNotice_));
    QList<QVariantMap> buttons;
    for (const auto& button : panels::titleButtons(isNarrow, pinned_, refreshing_, state.preferences.hideAmounts,
                                                   tab_ == PanelTab::Calendar)) {
        buttons.push_back({{"key", q(button.key)},
                           {"icon", q(button.icon)},
                           {"tooltip", q(button.tooltip)},
                           {"shown", button.visible},
                           {"active", button.active},
                           {"spinning", button.spinning},
                           {"showsLabel", button.showsLabel}});
    }
    titleButtons_.setRows(std::move(buttons));
    emit textsChanged();
}

void HoldingsPanelModel::recompute() {
    const auto& state = link_.state();
    const core::FigureLook look = core::figureLookOf(state.preferences);

    // A group deleted in another window: the panel shows every account.
    if (!groupId_.empty() && !state.findGroup(groupId_)) groupId_.clear();
    shown_ = groupView(state, groupId_);
    if (!deletingGroupId_.empty() && !state.findGroup(deletingGroupId_)) deletingGroupId_.clear();
    QList<QVariantMap> rows;
    for (const auto& row : holdingRows(shownState(), clock_(), core::FxRateBook::shared().rates()))
        rows.push_back(rowMap(row));
    holdings_.setRows(std::move(rows));
    QList<QVariantMap> watched;
    for (const auto& row : watchedRows(state, clock_())) watched.push_back(rowMap(row));
    watched_.setRows(std::move(watched));
    recomputeGroups();

    QList<QVariantMap> cards;
    for (const auto& index : state.indices) {
        const IndexCard card = indexCard(index, look.colorStyle);
        cards.push_back(
            {{"name", q(card.name)}, {"price", q(card.price)}, {"change", q(card.change)}, {"color", q(card.color)}});
    }
    indexCards_.setRows(std::move(cards));

    QList<QVariantMap> trades;
    for (const auto& trade : state.trades) {
        const TradeRowView row = tradeRowView(trade, look);
        trades.push_back({{"tradeId", q(row.id)},
                          {"date", q(row.date)},
                          {"typeText", q(row.typeText)},
                          {"typeColor", q(row.typeColor)},
                          {"categoryText", q(row.categoryText)},
                          {"categoryColor", q(row.categoryColor)},
                          {"name", q(row.name)},
                          {"symbol", q(row.symbol)},
                          {"entryReasons", q(row.entryReasons)},
                          {"exitReasons", q(row.exitReasons)},
                          {"buyPrice", q(row.buyPrice)},
                          {"sellPrice", q(row.sellPrice)},
                          {"quantity", q(row.quantity)},
                          {"profit", q(row.profit)},
                          {"profitColor", q(row.profitColor)},
                          {"note", q(row.note)}});
    }
    trades_.setRows(std::move(trades));
    minuteDetail_.setLook(look);
    holdingPage_.recompute();
    recomputeChrome();
}

void HoldingsPanelModel::recomputeGroups() {
    const auto& state = link_.state();
    QList<QVariantMap> tabs{{{"groupId", QString()}, {"name", q(core::kAllGroupsName)}, {"active", groupId_.empty()}}};
    QList<QVariantMap> groups;
    for (std::size_t i = 0; i < state.groups.size(); ++i) {
        const auto& group = state.groups[i];
        tabs.push_back({{"groupId", q(group.id)}, {"name", q(group.name)}, {"active", group.id == groupId_}});
        groups.push_back({{"groupId", q(group.id)},
                          {"name", q(group.name)},
                          {"first", i == 0},
                          {"last", i + 1 == state.groups.size()},
                          {"count", static_cast<int>(core::positionsInGroup(state, group.id).size())}});
    }
    groupTabs_.setRows(std::move(tabs));
    groups_.setRows(std::move(groups));
}

void HoldingsPanelModel::setGroupId(const QString& id) {
    const std::string next = link_.state().findGroup(id.toStdString()) ? id.toStdString() : std::string();
    if (next == groupId_) return;
    groupId_ = next;
    recompute();
}

void HoldingsPanelModel::setListTab(const QString& tab) {
    const bool next = tab == QLatin1String("watchlist");
    if (next == watchlistShown_) return;
    watchlistShown_ = next;
    emit layoutChanged();
}

QString HoldingsPanelModel::deletingGroupName() const {
    const core::AccountGroup* group = link_.state().findGroup(deletingGroupId_);
    return group ? q(group->name) : QString();
}

void HoldingsPanelModel::setDeleteTargetId(const QString& id) {
    if (id.toStdString() == deleteTargetId_) return;
    deleteTargetId_ = id.toStdString();
    emit textsChanged();
}

void HoldingsPanelModel::watchHolding(const QString& positionId) {
    link_.update([id = positionId.toStdString()](core::AppState state) {
        return core::watchHolding(std::move(state), id);
    });
}

void HoldingsPanelModel::holdWatched(const QString& watchedId) {
    // Into the account on show, or back to its own when every account shows.
    link_.update([id = watchedId.toStdString(), group = groupId_](core::AppState state) {
        return core::holdWatched(std::move(state), id, group);
    });
}

void HoldingsPanelModel::removeWatched(const QString& watchedId) {
    link_.update([id = watchedId.toStdString()](core::AppState state) {
        return core::removeWatched(std::move(state), id);
    });
}

void HoldingsPanelModel::moveWatched(const QString& watchedId, int offset) {
    link_.update([id = watchedId.toStdString(), offset](core::AppState state) {
        return core::moveWatched(std::move(state), id, offset);
    });
}

void HoldingsPanelModel::addGroup(const QString& name) {
    link_.update([name = name.toStdString()](core::AppState state) { return core::addGroup(std::move(state), name); });
}

void HoldingsPanelModel::renameGroup(const QString& id, const QString& name) {
    link_.update([id = id.toStdString(), name = name.toStdString()](core::AppState state) {
        return core::renameGroup(std::move(state), id, name);
    });
}

void HoldingsPanelModel::moveGroup(const QString& id, int offset) {
    link_.update([id = id.toStdString(), offset](core::AppState state) {
        return core::moveGroup(std::move(state), id, offset);
    });
}

void HoldingsPanelModel::askRemoveGroup(const QString& id) {
    const auto& state = link_.state();
    if (state.groups.size() < 2 || !state.findGroup(id.toStdString())) return;
    deletingGroupId_ = id.toStdString();
    for (const auto& group : state.groups) {
        if (group.id != deletingGroupId_) {
            deleteTargetId_ = group.id;
            break;
        }
    }
    emit textsChanged();
}

void HoldingsPanelModel::confirmRemoveGroup() {
    if (deletingGroupId_.empty()) return;
    link_.update([id = deletingGroupId_, target = deleteTargetId_](core::AppState state) {
        return core::removeGroup(std::move(state), id, target);
    });
    cancelRemoveGroup();
}

void HoldingsPanelModel::cancelRemoveGroup() {
    deletingGroupId_.clear();
    emit textsChanged();
}

QString HoldingsPanelModel::activeDialog() const {
    if (!viewDialog_.isEmpty()) return viewDialog_;
    if (tradeEditor_.isOpen()) return QStringLiteral("tradeEditor");
    if (priceMonitor_.isOpen()) return QStringLiteral("priceMonitor");
    if (minuteDetail_.isOpen()) return QStringLiteral("minuteDetail");
    if (indexBarEditor_.isOpen()) return QStringLiteral("indexBar");
    return {};
}

void HoldingsPanelModel::trigger(const QString& key) {
    if (key == QLatin1String("addStock")) openViewDialog(QStringLiteral("positionEditor"));
    else if (key == QLatin1String("refresh")) emit refreshRequested();
    else if (key == QLatin1String("shareCard")) openViewDialog(QStringLiteral("shareCard"));
    else if (key == QLatin1String("indexBar")) openIndexBarEditor();
    else if (key == QLatin1String("settings")) emit windowRequested(QString::fromLatin1(window_names::kPreferences));
    else if (key == QLatin1String("petStore")) openViewDialog(QStringLiteral("petStore"));
    else if (key == QLatin1String("alpaca")) openViewDialog(QStringLiteral("alpacaCredentials"));
    else if (key == QLatin1String("debug")) emit windowRequested(QString::fromLatin1(window_names::kDebug));
    else if (key == QLatin1String("returnsCalendar"))
        setTab(tab_ == PanelTab::Calendar ? QStringLiteral("market") : QStringLiteral("calendar"));
    else if (key == QLatin1String("hideAmounts"))
        link_.update([](core::AppState state) { return core::togglePreference(std::move(state), "hideAmounts"); });
    else if (key == QLatin1String("pin")) emit pinToggleRequested();
    else if (key == QLatin1String("collapse")) emit collapseRequested();
}

void HoldingsPanelModel::openPriceMonitor(const QString& positionId) {
    closeDialog();
    // The row's button is disabled without a price; a click racing a refresh
    // that dropped the price opens nothing.
    if (currentPriceOf(link_.state(), positionId.toStdString()) > 0) priceMonitor_.openFor(positionId);
}

void HoldingsPanelModel::openMinuteDetail(const QString& positionId) {
    const auto& state = link_.state();
    const core::Position* position = state.findTracked(positionId.toStdString());
    if (!position) return;
    closeDialog();
    const auto it = state.markets.find(position->id);
    core::MarketSnapshot snapshot = it == state.markets.end() ? core::MarketSnapshot{} : it->second;
    minuteDetail_.openWith(*position, snapshot, core::figureLookOf(state.preferences));
}

void HoldingsPanelModel::openHoldingPage(const QString& positionId) {
    closeDialog();
    holdingPage_.openFor(positionId);
}

void HoldingsPanelModel::openTradeEditor(const QString& tradeId) {
    closeDialog();
    if (tradeId.isEmpty()) tradeEditor_.openNew();
    else tradeEditor_.openEdit(tradeId);
}

void HoldingsPanelModel::openIndexBarEditor() {
    closeDialog();
    indexBarEditor_.openEditor();
}

void HoldingsPanelModel::openViewDialog(const QString& name) {
    closeDialog();
    viewDialog_ = name;
    emit activeDialogChanged();
    emit dialogRequested(name);
}

void HoldingsPanelModel::closeDialog() {
    if (!viewDialog_.isEmpty()) {
        viewDialog_.clear();
        emit activeDialogChanged();
    }
    priceMonitor_.close();
    minuteDetail_.close();
    indexBarEditor_.close();
    tradeEditor_.close();
}

void HoldingsPanelModel::escape() {
    if (tradeEditor_.isOpen()) tradeEditor_.escape();
    else if (activeDialog().isEmpty() && holdingPage_.isOpen()) holdingPage_.close();
    else closeDialog();
}

}  // namespace drovix::panels
