#include "panels/price_monitor/price_monitor_model.h"

namespace drovix::panels {

PriceMonitorModel::PriceMonitorModel(StateLink* link, QObject* parent) : QObject(parent), link_(link) {
    connect(link_, &StateLink::changed, this, [this] {
        if (open_) recompute();
    });
}

void PriceMonitorModel::openFor(const QString& positionId) {
    positionId_ = positionId.toStdString();
    if (!link_->state().findTracked(positionId_)) return;
    recompute();
    if (!open_) {
        open_ = true;
        emit openChanged();
    }
}

void PriceMonitorModel::close() {
    if (!open_) return;
    open_ = false;
    emit openChanged();
}

void PriceMonitorModel::toggle() {
    if (!open_) return;
    if (auto step = priceMonitorToggle(link_->state(), positionId_)) {
        link_->update(*step);
        close();
    }
}

void PriceMonitorModel::recompute() {
    const core::Position* position = link_->state().findTracked(positionId_);
    // The holding was removed in another window: nothing left to monitor.
    if (!position) {
        close();
        return;
    }
    view_ = priceMonitorView(link_->state(), *position);
    emit viewChanged();
}

}  // namespace drovix::panels
