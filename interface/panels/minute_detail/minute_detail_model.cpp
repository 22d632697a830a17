#include "panels/minute_detail/minute_detail_model.h"

namespace drovix::panels {

MinuteDetailModel::MinuteDetailModel(QObject* parent)
    : QObject(parent), rows_({"number", "price", "change", "changePercent", "color"}, this) {}

void MinuteDetailModel::openWith(const core::Position& position, const core::MarketSnapshot& snapshot,
                                 const core::FigureLook& look) {
    position_ = position;
    snapshot_ = snapshot;
    look_ = look;
    show();
    if (!open_) {
        open_ = true;
        emit openChanged();
    }
}

void MinuteDetailModel::setLook(const core::FigureLook& look) {
    if (!open_ || look == look_) return;
    look_ = look;
    show();
}

void MinuteDetailModel::show() {
    view_ = minuteDetailView(position_, snapshot_, look_);
    QList<QVariantMap> rows;
    rows.reserve(static_cast<qsizetype>(view_.rows.size()));
    for (const auto& row : view_.rows) {
        rows.push_back({{"number", QString::fromStdString(row.number)},
                        {"price", QString::fromStdString(row.price)},
                        {"change", QString::fromStdString(row.change)},
                        {"changePercent", QString::fromStdString(row.changePercent)},
                        {"color", QString::fromStdString(row.color)}});
    }
    rows_.setRows(std::move(rows));
    emit viewChanged();
}

void MinuteDetailModel::close() {
    if (!open_) return;
    open_ = false;
    emit openChanged();
}

}  // namespace drovix::panels
