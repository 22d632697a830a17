#include "panels/index_bar/index_bar_model.h"

#include "state/state_actions.h"

namespace drovix::panels {

IndexBarEditorModel::IndexBarEditorModel(StateLink* link, SearchCall search,
                                         std::function<core::EpochMs()> clock, QObject* parent)
    : QObject(parent),
      link_(link),
      search_(std::make_unique<IndexSearch>(std::move(search), std::move(clock))),
      selected_({"symbol", "name", "selected"}, this),
      results_({"symbol", "name", "selected"}, this),
      groups_({"title", "options"}, this) {
    connect(link_, &StateLink::changed, this, &IndexBarEditorModel::recompute);
    connect(search_.get(), &IndexSearch::resultsChanged, this, &IndexBarEditorModel::recompute);
    connect(search_.get(), &IndexSearch::searchingChanged, this, &IndexBarEditorModel::searchingChanged);
    recompute();
}

void IndexBarEditorModel::openEditor() {
    recompute();
    if (open_) return;
    open_ = true;
    emit openChanged();
}

void IndexBarEditorModel::close() {
    if (!open_) return;
    open_ = false;
    // The search is view state of one opening.
    setSearchText({});
    emit openChanged();
}

void IndexBarEditorModel::toggle(const QString& symbol, const QString& name) {
    const std::string sym = symbol.toStdString();
    const std::string label = name.toStdString();
    link_->update([sym, label](core::AppState state) { return core::toggleWatchIndex(std::move(state), sym, label); });
}

void IndexBarEditorModel::reset() { link_->update(core::resetWatchIndices); }

QString IndexBarEditorModel::selectedHeading() const {
    return QString::fromStdString(panels::selectedHeading(link_->state().indices.size()));
}

void IndexBarEditorModel::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    emit searchTextChanged();
    search_->setText(text.toStdString());
}

QVariantMap IndexBarEditorModel::option(const IndexOption& option) const {
    return {{"symbol", QString::fromStdString(option.symbol)},
            {"name", QString::fromStdString(option.name)},
            {"selected", isOnIndexBar(link_->state(), option.symbol)}};
}

void IndexBarEditorModel::recompute() {
    const auto& state = link_->state();
    QList<QVariantMap> selected;
    for (const auto& index : state.indices) selected.push_back(option({index.symbol, index.name}));
    selected_.setRows(std::move(selected));

    QList<QVariantMap> results;
    for (const auto& result : search_->results()) results.push_back(option(result));
    results_.setRows(std::move(results));

    QList<QVariantMap> groups;
    for (const auto& group : indexGroups()) {
        QVariantList options;
        for (const auto& entry : group.options) options.push_back(option(entry));
        groups.push_back({{"title", QString::fromStdString(group.title)}, {"options", options}});
    }
    groups_.setRows(std::move(groups));
    emit selectionChanged();
}

}  // namespace drovix::panels
