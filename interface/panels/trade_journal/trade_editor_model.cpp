#include "panels/trade_journal/trade_editor_model.h"

#include "state/state_actions.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {
namespace {

QList<QVariantMap> optionRows(const std::vector<std::string>& presets, const std::vector<std::string>& selected) {
    QList<QVariantMap> rows;
    for (const auto& option : reasonOptions(presets, selected)) {
        rows.push_back({{"label", QString::fromStdString(option.label)}, {"selected", option.selected}});
    }
    return rows;
}

}  // namespace

TradeEditorModel::TradeEditorModel(StateLink* link, std::function<CalendarDate()> today, QObject* parent)
    : QObject(parent),
      link_(link),
      today_(std::move(today)),
      entryOptions_({"label", "selected"}, this),
      exitOptions_({"label", "selected"}, this),
      days_({"day", "date", "inViewMonth", "selected"}, this) {
    connect(link_, &StateLink::changed, this, &TradeEditorModel::positionsChanged);
}

void TradeEditorModel::openNew() { begin(nullptr); }

void TradeEditorModel::openEdit(const QString& tradeId) {
    const std::string id = tradeId.toStdString();
    for (const auto& trade : link_->state().trades) {
        if (trade.id == id) {
            begin(&trade);
            return;
        }
    }
}

void TradeEditorModel::begin(const core::Trade* trade) {
    const CalendarDate today = today_();
    editingId_ = trade ? std::optional<std::string>(trade->id) : std::nullopt;
    draft_ = draftFor(trade, today);
    picker_ = DatePicker(readDate(draft_.date, today), today);
    pickerOpen_ = false;
    confirmingDelete_ = false;
    customEntry_.clear();
    customExit_.clear();
    open_ = true;
    emit openChanged();
    emit layersChanged();
    formUpdated();
    pickerUpdated();
}

void TradeEditorModel::close() {
    if (!open_) return;
    open_ = false;
    pickerOpen_ = false;
    confirmingDelete_ = false;
    emit layersChanged();
    emit openChanged();
}

bool TradeEditorModel::save() {
    auto trade = tradeFromDraft(draft_);
    if (!open_ || !trade) return false;
    if (editingId_) {
        const std::string id = *editingId_;
        trade->id = id;
        core::Json fields = core::toJson(*trade);
        // An update merges fields, so a price the user cleared must be named
        // to be dropped.
        for (const char* key : {"buyPrice", "sellPrice"}) {
            if (!fields.contains(key)) fields[key] = nullptr;
        }
        link_->update([id, fields](core::AppState state) { return core::updateTrade(std::move(state), id, fields); });
    } else {
        link_->update([trade = *trade](core::AppState state) { return core::addTrade(std::move(state), trade); });
    }
    close();
    return true;
}

void TradeEditorModel::requestDelete() {
    if (!editingId_ || confirmingDelete_) return;
    confirmingDelete_ = true;
    emit layersChanged();
}

void TradeEditorModel::cancelDelete() {
    if (!confirmingDelete_) return;
    confirmingDelete_ = false;
    emit layersChanged();
}

void TradeEditorModel::confirmDelete() {
    if (!confirmingDelete_ || !editingId_) return;
    const std::string id = *editingId_;
    link_->update([id](core::AppState state) { return core::removeTrade(std::move(state), id); });
    close();
}

void TradeEditorModel::escape() {
    if (confirmingDelete_) {
        cancelDelete();
    } else if (pickerOpen_) {
        closePicker();
    } else {
        close();
    }
}

void TradeEditorModel::setType(const QString& value) {
    if (value != "buy" && value != "sell") return;
    setText(draft_.type, value);
}

void TradeEditorModel::setCategory(const QString& value) {
    if (value != "spot" && value != "futures") return;
    setText(draft_.category, value);
}

void TradeEditorModel::setText(std::string& field, const QString& value) {
    const std::string text = value.toStdString();
    if (field == text) return;
    field = text;
    formUpdated();
}

void TradeEditorModel::setNote(const QString& value) {
    const std::string limited = limitTradeNote(value.toStdString());
    if (limited == draft_.note) {
        // The field showed more than is kept: make it show the kept text.
        if (value.toStdString() != limited) emit formChanged();
        return;
    }
    draft_.note = limited;
    formUpdated();
}

QString TradeEditorModel::noteCounter() const {
    return QString::number(noteLength(draft_.note)) + "/" + QString::number(kTradeNoteLimit);
}

bool TradeEditorModel::noteFull() const { return noteLength(draft_.note) >= kTradeNoteLimit; }

QString TradeEditorModel::profitText() const { return q(referenceProfitText(figures_, draft_.code)); }

QString TradeEditorModel::profitColor() const {
    if (!figures_.referenceProfit) return {};
    return q(toneColorOf(*figures_.referenceProfit, link_->state().preferences));
}

QString TradeEditorModel::accentColor() const { return q(toneColorOf(1, link_->state().preferences)); }

QString TradeEditorModel::typeColor() const {
    return q(toneColorOf(draft_.type == "sell" ? -1 : 1, link_->state().preferences));
}

void TradeEditorModel::setCustomEntry(const QString& value) {
    if (customEntry_ == value) return;
    customEntry_ = value;
    emit formChanged();
}

void TradeEditorModel::setCustomExit(const QString& value) {
    if (customExit_ == value) return;
    customExit_ = value;
    emit formChanged();
}

void TradeEditorModel::toggleEntryReason(const QString& reason) {
    toggleReason(draft_.entryReasons, reason.toStdString());
    formUpdated();
}

void TradeEditorModel::toggleExitReason(const QString& reason) {
    toggleReason(draft_.exitReasons, reason.toStdString());
    formUpdated();
}

void TradeEditorModel::addCustomEntry() {
    if (addCustomReason(draft_.entryReasons, customEntry_.toStdString())) customEntry_.clear();
    formUpdated();
}

void TradeEditorModel::addCustomExit() {
    if (addCustomReason(draft_.exitReasons, customExit_.toStdString())) customExit_.clear();
    formUpdated();
}

QStringList TradeEditorModel::positionChoices() const {
    const auto& positions = link_->state().positions;
    if (positions.empty()) return {};
    QStringList choices{QStringLiteral("选择一项持仓…")};
    for (const auto& position : positions) choices.push_back(q(position.name + " · " + position.symbol));
    return choices;
}

void TradeEditorModel::fillFromPosition(int index) {
    const auto& positions = link_->state().positions;
    if (index < 0 || index >= static_cast<int>(positions.size())) return;
    draft_.name = positions[static_cast<std::size_t>(index)].name;
    draft_.code = positions[static_cast<std::size_t>(index)].symbol;
    formUpdated();
}

void TradeEditorModel::formUpdated() {
    figures_ = tradeFigures(draft_);
    entryOptions_.setRows(optionRows(kEntryReasonPresets, draft_.entryReasons));
    exitOptions_.setRows(optionRows(kExitReasonPresets, draft_.exitReasons));
    emit formChanged();
}

void TradeEditorModel::togglePicker() {
    pickerOpen_ = !pickerOpen_;
    emit layersChanged();
}

void TradeEditorModel::closePicker() {
    if (!pickerOpen_) return;
    pickerOpen_ = false;
    emit layersChanged();
}

void TradeEditorModel::setYearText(const QString& text) {
    picker_.setYearText(text.toStdString());
    pickerUpdated();
}

void TradeEditorModel::chooseMonth(int month) {
    picker_.chooseMonth(month);
    pickerUpdated();
}

void TradeEditorModel::previousMonth() {
    picker_.previousMonth();
    pickerUpdated();
}

void TradeEditorModel::nextMonth() {
    picker_.nextMonth();
    pickerUpdated();
}

void TradeEditorModel::goToday() {
    picker_.goToday();
    pickerUpdated();
}

void TradeEditorModel::pickDate(const QString& date) {
    const CalendarDate today = today_();
    picker_.pick(readDate(date.toStdString(), today));
    pickerUpdated();
}

void TradeEditorModel::pickerUpdated() {
    draft_.date = dateText(picker_.value());
    QList<QVariantMap> days;
    for (const auto& cell : picker_.grid()) {
        days.push_back({{"day", cell.date.day},
                        {"date", q(dateText(cell.date))},
                        {"inViewMonth", cell.inViewMonth},
                        {"selected", cell.selected}});
    }
    days_.setRows(std::move(days));
    emit dateChanged();
}

}  // namespace drovix::panels
