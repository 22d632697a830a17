#include "panels/attribution/attribution_card_model.h"

#include <QVariantMap>


namespace drovix::panels {
namespace {

QVariantMap moverRow(const MoverRow& row) {
    return {{"name", QString::fromStdString(row.name)},     {"points", QString::fromStdString(row.points)},
            {"profit", QString::fromStdString(row.profit)}, {"note", QString::fromStdString(row.note)},
            {"tone", QString::fromStdString(row.color)},    {"fraction", row.fraction}};
}

}  // namespace

AttributionCardModel::AttributionCardModel(QObject* parent)
    : QObject(parent),
      history_(&core::ReturnsHistoryBook::shared()),
      clock_(core::nowEpochMs),
      risers_({"name", "points", "profit", "note", "tone", "fraction"}, this),
      fallers_({"name", "points", "profit", "note", "tone", "fraction"}, this),
      markets_({"name", "points", "profit", "tone", "fraction"}, this) {
    connect(&link_, &StateLink::changed, this, &AttributionCardModel::recompute);
    connect(&core::FxRateBook::shared(), &core::FxRateBook::changed, this, &AttributionCardModel::recompute);
    historyConnection_ = connect(history_, &core::ReturnsHistoryBook::changed, this, &AttributionCardModel::recompute);
    recompute();
}

AttributionCardModel::~AttributionCardModel() = default;

void AttributionCardModel::useSources(core::ReturnsHistoryBook* history, std::function<core::EpochMs()> clock) {
    disconnect(historyConnection_);
    history_ = history;
    clock_ = std::move(clock);
    historyConnection_ = connect(history_, &core::ReturnsHistoryBook::changed, this, &AttributionCardModel::recompute);
    recompute();
}

void AttributionCardModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
    recompute();
}

void AttributionCardModel::recompute() {
    card_ = attributionCardOf(link_.state(), core::FxRateBook::shared().rates(), history_->days(), clock_());
    QList<QVariantMap> risers, fallers, markets;
    for (const auto& row : card_.risers) risers.push_back(moverRow(row));
    for (const auto& row : card_.fallers) fallers.push_back(moverRow(row));
    for (const auto& bar : card_.markets)
        markets.push_back({{"name", QString::fromStdString(bar.name)},
                           {"points", QString::fromStdString(bar.points)},
                           {"profit", QString::fromStdString(bar.profit)},
                           {"tone", QString::fromStdString(bar.color)},
                           {"fraction", bar.fraction}});
    risers_.setRows(std::move(risers));
    fallers_.setRows(std::move(fallers));
    markets_.setRows(std::move(markets));
    emit textsChanged();
}

}  // namespace drovix::panels
