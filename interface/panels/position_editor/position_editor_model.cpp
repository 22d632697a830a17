#include "panels/position_editor/position_editor_model.h"

#include <QStandardPaths>

#include "state/account_groups.h"
#include "state/number_format.h"
#include "state/state_actions.h"
#include "state/text_util.h"
#include "state/watchlist.h"
#include "panels/position_editor/import_preview.h"
#include "panels/position_editor/position_editor_rules.h"
#include "viewkit/current_host_calls.h"

namespace drovix::panels {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

// How assistive technology names a row's figures.
QString fieldLabel(const std::string& name, const char* what) {
    return q(name.empty() ? std::string("持仓") : name) + QString::fromUtf8(what);
}

// What a typed value or cost price is counted in: the holding's own currency.
QString unitOf(const std::string& symbol) {
    return q(std::string(core::currencySign(core::currencyOfSymbol(symbol))));
}

QString figureText(const std::optional<double>& figure) {
    return figure ? q(core::formatDecimal(*figure, 0, 4, false)) : QString();
}

}  // namespace

PositionEditorModel::PositionEditorModel(QObject* parent)
    : PositionEditorModel(hostCalls(), core::Timeline::system(), parent) {}

PositionEditorModel::PositionEditorModel(HostCalls calls, core::Timeline& timeline, QObject* parent)
    : QObject(parent),
      results_({"symbol", "name", "instrumentName", "marketName", "held", "watched"}, this),
      positions_({"positionId", "name", "symbol", "value", "changePercent", "valueLabel", "changeLabel", "quantity",
                  "costPrice", "unit", "groupIndex"},
                 "positionId", this),
      preview_({"rowId", "name", "symbol", "value", "changePercent", "valueLabel", "changeLabel", "unresolved",
                "note", "held", "unit"},
               "rowId", this),
      groupChoices_({"groupId", "name", "active"}, this) {
    connect(&link_, &StateLink::changed, this, [this] {
        recomputePositions();
        recomputeResults();
        recomputeGroups();
        // What the import keeps and removes depends on the holdings.
        if (import_ && !import_->rows().empty()) {
            recomputePreview();
            emit importChanged();
        }
    });
    makeLoops(std::move(calls), timeline);
    recomputePositions();
    recomputeGroups();
}

QString PositionEditorModel::groupId() const {
    const auto& state = link_.state();
    if (state.findGroup(groupId_)) return q(groupId_);
    return state.groups.empty() ? QString() : q(state.groups.front().id);
}

void PositionEditorModel::setGroupId(const QString& id) {
    if (id.toStdString() == groupId_) return;
    groupId_ = id.toStdString();
    recomputeGroups();
    if (!import_->rows().empty()) {
        recomputePreview();
        emit importChanged();
    }
}

void PositionEditorModel::recomputeGroups() {
    const QString chosen = groupId();
    QList<QVariantMap> rows;
    for (const auto& group : link_.state().groups)
        rows.push_back({{"groupId", q(group.id)}, {"name", q(group.name)}, {"active", q(group.id) == chosen}});
    groupChoices_.setRows(std::move(rows));
    emit groupChanged();
}

PositionEditorModel::~PositionEditorModel() = default;

void PositionEditorModel::makeLoops(HostCalls calls, core::Timeline& timeline) {
    search_ = std::make_unique<PositionSearch>(calls.searchStocks, timeline);
    import_ = std::make_unique<ScreenshotImport>(std::move(calls));
    connect(search_.get(), &PositionSearch::changed, this, [this] {
        recomputeResults();
        emit searchChanged();
    });
    connect(import_.get(), &ScreenshotImport::changed, this, [this] {
        recomputePreview();
        emit importChanged();
    });
}

void PositionEditorModel::useHost(HostCalls calls, core::Timeline& timeline) {
    makeLoops(std::move(calls), timeline);
    search_->setQuery(s(query_));
    recomputeResults();
    recomputePreview();
    emit searchChanged();
    emit importChanged();
}

void PositionEditorModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    link_.attachStore(store);
    emit storeChanged();
}

void PositionEditorModel::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    emit queryChanged();
    search_->setQuery(s(query));
}

void PositionEditorModel::clearSearch() { setQuery({}); }

void PositionEditorModel::addResult(int index) {
    const auto& results = search_->results();
    if (index < 0 || static_cast<std::size_t>(index) >= results.size()) return;
    const SearchResult chosen = results[static_cast<std::size_t>(index)];
    const std::string group = groupId().toStdString();
    link_.update([chosen, group](core::AppState state) {
        core::Position position{{}, chosen.name, chosen.symbol, 0, 0.0};
        position.groupID = group;
        return core::addPosition(std::move(state), std::move(position));
    });
    clearSearch();
}

void PositionEditorModel::watchResult(int index) {
    const auto& results = search_->results();
    if (index < 0 || static_cast<std::size_t>(index) >= results.size()) return;
    const SearchResult chosen = results[static_cast<std::size_t>(index)];
    link_.update([chosen](core::AppState state) {
        return core::addWatched(std::move(state), {{}, chosen.name, chosen.symbol, 0, {}});
    });
    clearSearch();
    emit refreshRequested();
}

void PositionEditorModel::addBlankPosition() {
    // Blank rows bypass addPosition on purpose: several may exist until filled in.
    link_.update([group = groupId().toStdString()](core::AppState state) {
        state.positions.push_back({core::text::newUuid(), "", "", 0, 0.0});
        state.positions.back().groupID = group;
        return state;
    });
}

void PositionEditorModel::setPositionName(const QString& id, const QString& name) {
    link_.update([id = s(id), name = s(name)](core::AppState state) {
        return core::updatePosition(std::move(state), id, {{"name", name}});
    });
}

QString PositionEditorModel::setPositionSymbol(const QString& id, const QString& symbol) {
    const std::string normalized = core::text::normalizedSymbol(s(symbol));
    link_.update([id = s(id), normalized](core::AppState state) {
        return core::updatePosition(std::move(state), id, {{"symbol", normalized}});
    });
    return q(normalized);
}

void PositionEditorModel::setPositionValue(const QString& id, const QString& text) {
    link_.update([id = s(id), value = numberOrZero(s(text))](core::AppState state) {
        return core::updatePosition(std::move(state), id, {{"value", value}});
    });
}

QStringList PositionEditorModel::groupNames() const {
    QStringList names;
    for (const auto& group : link_.state().groups) names.append(q(group.name));
    return names;
}

void PositionEditorModel::setPositionGroup(const QString& id, int index) {
    const auto& groups = link_.state().groups;
    if (index < 0 || index >= static_cast<int>(groups.size())) return;
    link_.update([id = s(id), group = groups[static_cast<std::size_t>(index)].id](core::AppState state) {
        return core::moveToGroup(std::move(state), id, group);
    });
}

void PositionEditorModel::setPositionChangePercent(const QString& id, const QString& text) {
    link_.update([id = s(id), value = numberOrZero(s(text))](core::AppState state) {
        return core::updatePosition(std::move(state), id, {{"manualChangePercent", value}});
    });
}

QString PositionEditorModel::setPositionQuantity(const QString& id, const QString& text) {
    return setHoldingFigure(id, "quantity", text, true);
}

QString PositionEditorModel::setPositionCostPrice(const QString& id, const QString& text) {
    return setHoldingFigure(id, "costPrice", text, false);
}

QString PositionEditorModel::setHoldingFigure(const QString& id, const char* key, const QString& text,
                                             bool quantity) {
    const FigureInput input = quantity ? readQuantity(s(text)) : readCostPrice(s(text));
    if (!input.refusal.empty()) return q(input.refusal);
    const core::Json stored = input.figure ? core::Json(*input.figure) : core::Json(nullptr);
    link_.update([id = s(id), key = std::string(key), stored](core::AppState state) {
        return core::updatePosition(std::move(state), id, {{key, stored}});
    });
    return {};
}

QVariantMap PositionEditorModel::fillCostFromJournal(const QString& id) {
    const auto* position = link_.state().findPosition(s(id));
    if (!position) return {{"text", QString()}, {"refused", true}};
    const JournalCost cost = costFromJournal(link_.state().trades, position->symbol);
    if (cost.quantity && cost.costPrice) {
        link_.update([id = s(id), cost](core::AppState state) {
            return core::updatePosition(std::move(state), id,
                                        {{"quantity", *cost.quantity}, {"costPrice", *cost.costPrice}});
        });
    }
    return {{"text", q(cost.message)}, {"refused", !cost.quantity}};
}

void PositionEditorModel::removePosition(const QString& id) {
    link_.update([id = s(id)](core::AppState state) { return core::removePosition(std::move(state), id); });
}

QString PositionEditorModel::uploadTitle() const {
    return dropHighlight_ ? QStringLiteral("松开即可识别") : QStringLiteral("上传持仓截图");
}

bool PositionEditorModel::importWarning() const { return unresolvedCount(import_->rows()) > 0; }

QString PositionEditorModel::previewCountText() const {
    return QStringLiteral("%1 条").arg(import_->rows().size());
}

QString PositionEditorModel::unresolvedFooter() const { return q(panels::unresolvedFooter(import_->rows())); }

QUrl PositionEditorModel::pictureFolder() const {
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

void PositionEditorModel::recognizeFile(const QUrl& file) {
    if (!file.isLocalFile()) return;
    import_->recognizeFile(s(file.toLocalFile()));
}

void PositionEditorModel::dragEntered() {
    if (!import_->isRecognising()) setDropHighlight(true);
}

void PositionEditorModel::dragExited() { setDropHighlight(false); }

void PositionEditorModel::dropFiles(const QList<QUrl>& files) {
    setDropHighlight(false);
    if (!files.isEmpty()) recognizeFile(files.front());
}

void PositionEditorModel::setDropHighlight(bool on) {
    if (dropHighlight_ == on) return;
    dropHighlight_ = on;
    emit dropHighlightChanged();
}

void PositionEditorModel::loadSample() { import_->loadSample(); }
void PositionEditorModel::cancelImport() { import_->cancel(); }
void PositionEditorModel::setRowName(const QString& id, const QString& name) { import_->setRowName(s(id), s(name)); }

QString PositionEditorModel::setRowSymbol(const QString& id, const QString& symbol) {
    import_->setRowSymbol(s(id), s(symbol));
    return q(core::text::normalizedSymbol(s(symbol)));
}

void PositionEditorModel::setRowValue(const QString& id, const QString& text) {
    import_->setRowValue(s(id), numberOrZero(s(text)));
}

void PositionEditorModel::setRowChangePercent(const QString& id, const QString& text) {
    import_->setRowChangePercent(s(id), numberOrZero(s(text)));
}

void PositionEditorModel::confirmImport() {
    const std::vector<ImportRow> rows = import_->rows();
    if (rows.empty()) return;
    // A refusal writes nothing, so the state is not touched (nor announced).
    if (std::string refusal = missingCodeMessage(rows); !refusal.empty()) {
        import_->finish({false, std::move(refusal)});
        return;
    }
    ImportOutcome outcome;
    link_.update([&](core::AppState state) {
        outcome = panels::confirmImport(state, rows, groupId().toStdString());
        return state;
    });
    if (outcome.message.empty()) return;
    import_->finish(outcome);
    if (outcome.written) emit refreshRequested();
}

void PositionEditorModel::reset() {
    clearSearch();
    setDropHighlight(false);
    import_->reset();
}

bool PositionEditorModel::escape() {
    if (!query_.isEmpty()) {
        clearSearch();
        return true;
    }
    return preview_.count() > 0;
}

void PositionEditorModel::recomputeResults() {
    const auto& state = link_.state();
    QList<QVariantMap> rows;
    for (const auto& result : search_->results()) {
        const auto has = [&](const std::vector<core::Position>& list) {
            return std::any_of(list.begin(), list.end(), [&](const core::Position& p) {
                return core::text::normalizedSymbol(p.symbol) == result.symbol;
            });
        };
        const bool held = has(state.positions);
        rows.push_back({{"symbol", q(result.symbol)},
                        {"name", q(result.name)},
                        {"instrumentName", q(result.instrumentName)},
                        {"marketName", q(result.marketName)},
                        {"held", held},
                        {"watched", has(state.watchlist)}});
    }
    results_.setRows(std::move(rows));
}

void PositionEditorModel::recomputePositions() {
    QList<QVariantMap> rows;
    const auto& groups = link_.state().groups;
    for (const auto& position : link_.state().positions) {
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const core::AccountGroup& g) { return g.id == position.groupID; });
        rows.push_back({{"groupIndex", group == groups.end() ? 0 : static_cast<int>(group - groups.begin())},
                        {"positionId", q(position.id)},
                        {"name", q(position.name)},
                        {"symbol", q(position.symbol)},
                        {"value", position.value},
                        {"changePercent", position.manualChangePercent.value_or(0)},
                        {"valueLabel", fieldLabel(position.name, "市值")},
                        {"changeLabel", fieldLabel(position.name, "备用收益率")},
                        {"quantity", figureText(position.quantity)},
                        {"costPrice", figureText(position.costPrice)},
                        {"unit", unitOf(position.symbol)}});
    }
    positions_.setRows(std::move(rows));
}

void PositionEditorModel::recomputePreview() {
    QList<QVariantMap> rows;
    const ImportNotes notes = importNotes(link_.state(), import_->rows(), groupId().toStdString());
    for (std::size_t i = 0; i < import_->rows().size(); ++i) {
        const ImportRow& row = import_->rows()[i];
        rows.push_back({{"rowId", q(row.id)},
                        {"note", q(notes.rows[i].text)},
                        {"held", notes.rows[i].held},
                        {"name", q(row.name)},
                        {"symbol", q(row.symbol)},
                        {"value", row.value},
                        {"changePercent", row.changePercent},
                        {"valueLabel", fieldLabel(row.name, "市值")},
                        {"changeLabel", fieldLabel(row.name, "涨跌幅")},
                        {"unresolved", row.symbol.empty()},
                        {"unit", unitOf(row.symbol)}});
    }
    preview_.setRows(std::move(rows));
    importRemovedNote_ = q(notes.removed);
}

}  // namespace drovix::panels
