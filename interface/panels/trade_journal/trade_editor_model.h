// The trade editor's view-model: the typed fields, the derived figures and
// validity, the reason pickers, the date picker, "从持仓填入", saving and the
// delete confirmation. Escape closes the innermost open layer.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "panels/trade_journal/trade_journal_rules.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class TradeEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the holdings panel")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY openChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY openChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY formChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY formChanged)
    Q_PROPERTY(QString buyPrice READ buyPrice WRITE setBuyPrice NOTIFY formChanged)
    Q_PROPERTY(QString sellPrice READ sellPrice WRITE setSellPrice NOTIFY formChanged)
    Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY formChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY formChanged)
    Q_PROPERTY(QString noteCounter READ noteCounter NOTIFY formChanged)
    Q_PROPERTY(bool noteFull READ noteFull NOTIFY formChanged)
    Q_PROPERTY(QString profitText READ profitText NOTIFY formChanged)
    Q_PROPERTY(QString profitColor READ profitColor NOTIFY formChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY formChanged)
    Q_PROPERTY(QString accentColor READ accentColor NOTIFY formChanged)
    Q_PROPERTY(QString typeColor READ typeColor NOTIFY formChanged)
    Q_PROPERTY(QString customEntry READ customEntry WRITE setCustomEntry NOTIFY formChanged)
    Q_PROPERTY(QString customExit READ customExit WRITE setCustomExit NOTIFY formChanged)
    // Roles: label, selected.
    Q_PROPERTY(drovix::panels::RowListModel* entryOptions READ entryOptions CONSTANT)
    Q_PROPERTY(drovix::panels::RowListModel* exitOptions READ exitOptions CONSTANT)
    // "选择一项持仓…" then "{name} · {symbol}" per holding; empty without holdings.
    Q_PROPERTY(QStringList positionChoices READ positionChoices NOTIFY positionsChanged)
    Q_PROPERTY(bool confirmingDelete READ confirmingDelete NOTIFY layersChanged)
    // Date picker.
    Q_PROPERTY(QString date READ date NOTIFY dateChanged)
    Q_PROPERTY(bool pickerOpen READ pickerOpen NOTIFY layersChanged)
    Q_PROPERTY(QString yearText READ yearText WRITE setYearText NOTIFY dateChanged)
    Q_PROPERTY(int viewMonth READ viewMonth NOTIFY dateChanged)
    Q_PROPERTY(QString calendarHeading READ calendarHeading NOTIFY dateChanged)
    // Roles: day, date, inViewMonth, selected.
    Q_PROPERTY(drovix::panels::RowListModel* days READ days CONSTANT)
public:
    TradeEditorModel(StateLink* link, std::function<CalendarDate()> today = todayLocal, QObject* parent = nullptr);

    Q_INVOKABLE void openNew();
    Q_INVOKABLE void openEdit(const QString& tradeId);
    Q_INVOKABLE void close();
    // Stores the trade and closes; false (and nothing happens) while not valid.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void requestDelete();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();
    // The delete confirmation, else the date picker, else the editor.
    Q_INVOKABLE void escape();

    Q_INVOKABLE void toggleEntryReason(const QString& reason);
    Q_INVOKABLE void toggleExitReason(const QString& reason);
    Q_INVOKABLE void addCustomEntry();
    Q_INVOKABLE void addCustomExit();
    // Index into the holdings (the choice after the placeholder).
    Q_INVOKABLE void fillFromPosition(int index);

    Q_INVOKABLE void togglePicker();
    Q_INVOKABLE void closePicker();
    Q_INVOKABLE void chooseMonth(int month);
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void goToday();
    Q_INVOKABLE void pickDate(const QString& date);

    bool isOpen() const { return open_; }
    bool editing() const { return editingId_.has_value(); }
    QString heading() const { return editing() ? QStringLiteral("编辑交易记录") : QStringLiteral("添加交易记录"); }
    QString type() const { return q(draft_.type); }
    void setType(const QString& value);
    QString category() const { return q(draft_.category); }
    void setCategory(const QString& value);
    QString name() const { return q(draft_.name); }
    void setName(const QString& value) { setText(draft_.name, value); }
    QString code() const { return q(draft_.code); }
    void setCode(const QString& value) { setText(draft_.code, value); }
    QString buyPrice() const { return q(draft_.buyPrice); }
    void setBuyPrice(const QString& value) { setText(draft_.buyPrice, value); }
    QString sellPrice() const { return q(draft_.sellPrice); }
    void setSellPrice(const QString& value) { setText(draft_.sellPrice, value); }
    QString quantity() const { return q(draft_.quantity); }
    void setQuantity(const QString& value) { setText(draft_.quantity, value); }
    QString note() const { return q(draft_.note); }
    // A longer text (a paste) is cut at the limit.
    void setNote(const QString& value);
    QString noteCounter() const;
    bool noteFull() const;
    QString profitText() const;
    QString profitColor() const;
    bool valid() const { return figures_.valid; }
    QString accentColor() const;
    QString typeColor() const;
    QString customEntry() const { return customEntry_; }
    void setCustomEntry(const QString& value);
    QString customExit() const { return customExit_; }
    void setCustomExit(const QString& value);
    RowListModel* entryOptions() { return &entryOptions_; }
    RowListModel* exitOptions() { return &exitOptions_; }
    QStringList positionChoices() const;
    bool confirmingDelete() const { return confirmingDelete_; }

    QString date() const { return q(draft_.date); }
    bool pickerOpen() const { return pickerOpen_; }
    QString yearText() const { return q(picker_.yearText()); }
    void setYearText(const QString& text);
    int viewMonth() const { return picker_.viewMonth(); }
    QString calendarHeading() const { return q(picker_.header()); }
    RowListModel* days() { return &days_; }

    const TradeDraft& draft() const { return draft_; }

signals:
    void openChanged();
    void formChanged();
    void dateChanged();
    void layersChanged();
    void positionsChanged();

private:
    static QString q(const std::string& text) { return QString::fromStdString(text); }
    void begin(const core::Trade* trade);
    void setText(std::string& field, const QString& value);
    void formUpdated();
    void pickerUpdated();

    StateLink* link_;
    std::function<CalendarDate()> today_;
    bool open_ = false;
    std::optional<std::string> editingId_;
    TradeDraft draft_;
    TradeFigures figures_;
    DatePicker picker_{{1970, 1, 1}, {1970, 1, 1}};
    bool pickerOpen_ = false;
    bool confirmingDelete_ = false;
    QString customEntry_;
    QString customExit_;
    RowListModel entryOptions_;
    RowListModel exitOptions_;
    RowListModel days_;
};

}  // namespace drovix::panels
