// The holdings panel's view-model: every text, colour and flag of the panel,
// its lists as row models, which dialog is open, and the title bar's actions.
// It reads the window's AppState and changes it only through the dialogs'
// update steps.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include "core/store_provider.h"
#include "panels/holdings/holdings_rules.h"
#include "panels/holding_page/holding_page_model.h"
#include "panels/index_bar/index_bar_model.h"
#include "panels/minute_detail/minute_detail_model.h"
#include "panels/price_monitor/price_monitor_model.h"
#include "panels/trade_journal/trade_editor_model.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class HoldingsPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    // Inputs from the pet window.
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY inputsChanged)
    Q_PROPERTY(QString marketError READ marketError WRITE setMarketError NOTIFY inputsChanged)
    // A relied-on source that has been failing a while ("财联社电报暂时无法获取").
    Q_PROPERTY(QString sourceNotice READ sourceNotice WRITE setSourceNotice NOTIFY inputsChanged)
    Q_PROPERTY(bool refreshing READ refreshing WRITE setRefreshing NOTIFY inputsChanged)
    Q_PROPERTY(double panelWidth READ panelWidth WRITE setPanelWidth NOTIFY layoutChanged)
    Q_PROPERTY(double panelHeight READ panelHeight WRITE setPanelHeight NOTIFY layoutChanged)
    // "market", "trades" or "calendar".
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY layoutChanged)

    // The account the summary and the holdings show; "" for all of them.
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY textsChanged)
    // Roles: groupId, name, active; "全部账户" first, then each group.
    Q_PROPERTY(drovix::panels::RowListModel* groupTabs READ groupTabs CONSTANT)
    // Roles: groupId, name, first, last, count; the groups for their editor.
    Q_PROPERTY(drovix::panels::RowListModel* groups READ groups CONSTANT)
    // The group a delete asks about ("" while none), and where its holdings go.
    Q_PROPERTY(QString deletingGroupId READ deletingGroupId NOTIFY textsChanged)
    Q_PROPERTY(QString deletingGroupName READ deletingGroupName NOTIFY textsChanged)
    Q_PROPERTY(QString deleteTargetId READ deleteTargetId WRITE setDeleteTargetId NOTIFY textsChanged)
    // "holdings" or "watchlist" (自选), within the market tab.
    Q_PROPERTY(QString listTab READ listTab WRITE setListTab NOTIFY layoutChanged)
    Q_PROPERTY(bool showWatchlist READ showWatchlist NOTIFY layoutChanged)
    Q_PROPERTY(bool watchlistEmpty READ watchlistEmpty NOTIFY textsChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
    // Roles: key, icon, tooltip, shown, active, spinning, showsLabel.
    Q_PROPERTY(drovix::panels::RowListModel* titleButtons READ titleButtons CONSTANT)
    Q_PROPERTY(bool showMarket READ showMarket NOTIFY layoutChanged)
    Q_PROPERTY(bool showTrades READ showTrades NOTIFY layoutChanged)
    Q_PROPERTY(bool showCalendar READ showCalendar NOTIFY layoutChanged)
    Q_PROPERTY(bool showSparklines READ showSparklines NOTIFY layoutChanged)
    Q_PROPERTY(bool showMoneyColumns READ showMoneyColumns NOTIFY layoutChanged)
    // Holding profit and return, while any holding has a cost and there is room.
    Q_PROPERTY(bool showHoldingColumns READ showHoldingColumns NOTIFY textsChanged)
    Q_PROPERTY(QStringList columnHeads READ columnHeads NOTIFY layoutChanged)

    Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY textsChanged)
    Q_PROPERTY(QString totalValue READ totalValue NOTIFY textsChanged)
    Q_PROPERTY(QString returnLabel READ returnLabel NOTIFY textsChanged)
    Q_PROPERTY(QString returnValue READ returnValue NOTIFY textsChanged)
    Q_PROPERTY(QString returnColor READ returnColor NOTIFY textsChanged)
    Q_PROPERTY(bool showHoldingSummary READ showHoldingSummary NOTIFY textsChanged)
    Q_PROPERTY(QString holdingLabel READ holdingLabel NOTIFY textsChanged)
    Q_PROPERTY(QString holdingValue READ holdingValue NOTIFY textsChanged)
    Q_PROPERTY(QString holdingColor READ holdingColor NOTIFY textsChanged)
    // The exchange rates the totals use and their time, or "未折算汇率".
    Q_PROPERTY(QString fxTooltip READ fxTooltip NOTIFY textsChanged)
    Q_PROPERTY(QString syncHeadline READ syncHeadline NOTIFY textsChanged)
    Q_PROPERTY(bool syncIsError READ syncIsError NOTIFY textsChanged)
    Q_PROPERTY(QString refreshStatus READ refreshStatus NOTIFY textsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY textsChanged)

    // Roles: positionId, name, symbol, phaseLabel, phaseColor, fundBadge, fundTooltip, fundFaint, trend, toneColor, amount, share, latestPrice,
    // change, holdingProfit, holdingReturn, holdingColor, monitorEnabled, monitored, monitorLabel, monitorTooltip.
    Q_PROPERTY(drovix::panels::RowListModel* holdings READ holdings CONSTANT)
    // The watchlist's rows, with the roles of `holdings`.
    Q_PROPERTY(drovix::panels::RowListModel* watched READ watched CONSTANT)
    // Roles: name, price, change, color.
    Q_PROPERTY(drovix::panels::RowListModel* indexCards READ indexCards CONSTANT)
    // Roles: tradeId and the texts of TradeRowView.
    Q_PROPERTY(drovix::panels::RowListModel* trades READ trades CONSTANT)

    // "", "priceMonitor", "minuteDetail", "indexBar", "tradeEditor".
    Q_PROPERTY(QString activeDialog READ activeDialog NOTIFY activeDialogChanged)
    Q_PROPERTY(drovix::panels::PriceMonitorModel* priceMonitor READ priceMonitor CONSTANT)
    Q_PROPERTY(drovix::panels::MinuteDetailModel* minuteDetail READ minuteDetail CONSTANT)
    Q_PROPERTY(drovix::panels::IndexBarEditorModel* indexBarEditor READ indexBarEditor CONSTANT)
    Q_PROPERTY(drovix::panels::TradeEditorModel* tradeEditor READ tradeEditor CONSTANT)
    // A holding's own page, shown in place of the market content while open.
    Q_PROPERTY(drovix::panels::HoldingPageModel* holdingPage READ holdingPage CONSTANT)
public:
    explicit HoldingsPanelModel(QObject* parent = nullptr);
    // Tests give the clock, the host calls and the calendar day.
    HoldingsPanelModel(std::function<core::EpochMs()> clock, HostCalls calls,
                       std::function<CalendarDate()> today, QObject* parent = nullptr);
    ~HoldingsPanelModel() override;

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);

    bool pinned() const { return pinned_; }
    void setPinned(bool pinned);
    QString marketError() const { return marketError_; }
    void setMarketError(const QString& error);
    QString sourceNotice() const { return sourceNotice_; }
    void setSourceNotice(const QString& notice);
    bool refreshing() const { return refreshing_; }
    void setRefreshing(bool refreshing);
    double panelWidth() const { return width_; }
    void setPanelWidth(double width);
    double panelHeight() const { return height_; }
    void setPanelHeight(double height);
    QString tab() const {
        return tab_ == PanelTab::Trades     ? QStringLiteral("trades")
               : tab_ == PanelTab::Calendar ? QStringLiteral("calendar")
                                            : QStringLiteral("market");
    }
    void setTab(const QString& tab);

    QString groupId() const { return q(groupId_); }
    void setGroupId(const QString& id);
    RowListModel* groupTabs() { return &groupTabs_; }
    RowListModel* groups() { return &groups_; }
    QString deletingGroupId() const { return q(deletingGroupId_); }
    QString deletingGroupName() const;
    QString deleteTargetId() const { return q(deleteTargetId_); }
    void setDeleteTargetId(const QString& id);
    QString listTab() const { return watchlistShown_ ? QStringLiteral("watchlist") : QStringLiteral("holdings"); }
    void setListTab(const QString& tab);
    bool showWatchlist() const { return showMarket() && watchlistShown_; }
    bool watchlistEmpty() const { return link_.state().watchlist.empty(); }
    RowListModel* watched() { return &watched_; }
    bool narrow() const { return isNarrowLayout(width_, height_); }
    QString title() const { return q(titleTexts_.title); }
    QString subtitle() const { return q(titleTexts_.subtitle); }
    RowListModel* titleButtons() { return &titleButtons_; }
    bool showCalendar() const { return tab_ == PanelTab::Calendar; }
    bool showMarket() const { return !showCalendar() && (tab_ == PanelTab::Market || narrow()); }
    bool showTrades() const { return !showMarket() && !showCalendar(); }
    bool showSparklines() const { return visibleColumns(width_, narrow()).sparkline; }
    bool showMoneyColumns() const { return visibleColumns(width_, narrow()).amount; }
    bool showHoldingColumns() const { return visibleColumns(width_, narrow(), summary_.showHolding).holding; }
    QStringList columnHeads() const;

    QString totalLabel() const { return q(summary_.totalLabel); }
    QString totalValue() const { return q(summary_.totalValue); }
    QString returnLabel() const { return q(summary_.returnLabel); }
    QString returnValue() const { return q(summary_.returnValue); }
    QString returnColor() const { return q(summary_.returnColor); }
    bool showHoldingSummary() const { return summary_.showHolding; }
    QString holdingLabel() const { return q(summary_.holdingLabel); }
    QString holdingValue() const { return q(summary_.holdingValue); }
    QString holdingColor() const { return q(summary_.holdingColor); }
    QString fxTooltip() const { return q(summary_.fxTooltip); }
    QString syncHeadline() const { return q(sync_.headline); }
    bool syncIsError() const { return sync_.isError; }
    QString refreshStatus() const { return q(sync_.refreshStatus); }
    bool empty() const { return shown_.positions.empty(); }

    RowListModel* holdings() { return &holdings_; }
    RowListModel* indexCards() { return &indexCards_; }
    RowListModel* trades() { return &trades_; }

    QString activeDialog() const;
    PriceMonitorModel* priceMonitor() { return &priceMonitor_; }
    MinuteDetailModel* minuteDetail() { return &minuteDetail_; }
    IndexBarEditorModel* indexBarEditor() { return &indexBarEditor_; }
    TradeEditorModel* tradeEditor() { return &tradeEditor_; }
    HoldingPageModel* holdingPage() { return &holdingPage_; }

    // A title bar button by its key.
    Q_INVOKABLE void trigger(const QString& key);
    Q_INVOKABLE void openPriceMonitor(const QString& positionId);
    Q_INVOKABLE void openMinuteDetail(const QString& positionId);
    Q_INVOKABLE void openHoldingPage(const QString& positionId);
    Q_INVOKABLE void openTradeEditor(const QString& tradeId = QString());
    Q_INVOKABLE void openIndexBarEditor();
    // A dialog whose model lives in its own view (the position editor, the
    // share card): the panel only keeps which one is open.
    Q_INVOKABLE void openViewDialog(const QString& name);
    // Closes the open dialog (a press on the backdrop).
    Q_INVOKABLE void closeDialog();
    // Escape: the trade editor closes its innermost layer, other dialogs close.
    Q_INVOKABLE void escape();

    // The watchlist and the account groups.
    Q_INVOKABLE void watchHolding(const QString& positionId);
    Q_INVOKABLE void holdWatched(const QString& watchedId);
    Q_INVOKABLE void removeWatched(const QString& watchedId);
    Q_INVOKABLE void moveWatched(const QString& watchedId, int offset);
    Q_INVOKABLE void addGroup(const QString& name);
    Q_INVOKABLE void renameGroup(const QString& id, const QString& name);
    Q_INVOKABLE void moveGroup(const QString& id, int offset);
    // A delete asks first: where the group's holdings go (the first other group).
    Q_INVOKABLE void askRemoveGroup(const QString& id);
    Q_INVOKABLE void confirmRemoveGroup();
    Q_INVOKABLE void cancelRemoveGroup();

    // Recomputes everything from the latest state (each state change does it).
    void recompute();

signals:
    void storeChanged();
    void inputsChanged();
    void layoutChanged();
    void textsChanged();
    void activeDialogChanged();
    void refreshRequested();
    void pinToggleRequested();
    void collapseRequested();
    // "preferences" or "debug": the host shows that window.
    void windowRequested(const QString& label);
    // Dialogs that other parts of the program provide ("positionEditor",
    // "shareCard", "petStore", "alpacaCredentials").
    void dialogRequested(const QString& name);

private:
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    void recomputeChrome();
    void recomputeGroups();
    // The state as the chosen group shows it, made once per change.
    const core::AppState& shownState() const { return shown_; }

    std::function<core::EpochMs()> clock_;
    StateLink link_;
    bool pinned_ = false;
    QString marketError_;
    QString sourceNotice_;
    bool refreshing_ = false;
    double width_ = 1000;
    double height_ = 680;
    PanelTab tab_ = PanelTab::Market;
    TitleTexts titleTexts_;
    SummaryView summary_;
    SyncStatus sync_;
    RowListModel titleButtons_;
    RowListModel holdings_;
    RowListModel watched_;
    RowListModel groupTabs_;
    RowListModel groups_;
    std::string groupId_;
    core::AppState shown_;
    std::string deletingGroupId_;
    std::string deleteTargetId_;
    bool watchlistShown_ = false;
    RowListModel indexCards_;
    RowListModel trades_;
    PriceMonitorModel priceMonitor_;
    MinuteDetailModel minuteDetail_;
    IndexBarEditorModel indexBarEditor_;
    TradeEditorModel tradeEditor_;
    HoldingPageModel holdingPage_;
    QString viewDialog_;
};

}  // namespace drovix::panels
