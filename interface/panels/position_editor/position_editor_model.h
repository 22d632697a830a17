// The position editor's view-model: the security search, the live position
// list (every edit goes straight into the AppState, there is no working
// copy), the screenshot block and the import preview with its confirm step.
// The dialog owns one; its view state lives while the dialog is shown.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

#include "core/store_provider.h"
#include "panels/position_editor/position_search.h"
#include "panels/position_editor/screenshot_import.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class PositionEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged)
    Q_PROPERTY(QString searchMessage READ searchMessage NOTIFY searchChanged)
    Q_PROPERTY(bool showResultArea READ showResultArea NOTIFY queryChanged)
    Q_PROPERTY(bool showSearchPending READ showSearchPending NOTIFY searchChanged)
    // Roles: symbol, name, instrumentName, marketName, held, watched.
    Q_PROPERTY(drovix::panels::RowListModel* results READ results CONSTANT)

    // Roles: positionId, name, symbol, value, changePercent, valueLabel, changeLabel,
    // quantity and costPrice (texts, empty when not set), unit (the currency sign
    // the value and cost price are typed in: "¥", "HK$", "US$"), groupIndex
    // (of the holding's group in `groupNames`).
    Q_PROPERTY(drovix::panels::RowListModel* positions READ positions CONSTANT)

    // Where the file chooser starts: screenshots usually land in Pictures.
    Q_PROPERTY(QUrl pictureFolder READ pictureFolder CONSTANT)
    Q_PROPERTY(bool recognising READ recognising NOTIFY importChanged)
    Q_PROPERTY(bool dropHighlight READ dropHighlight NOTIFY dropHighlightChanged)
    Q_PROPERTY(QString uploadTitle READ uploadTitle NOTIFY dropHighlightChanged)
    Q_PROPERTY(QString importMessage READ importMessage NOTIFY importChanged)
    // The message reads as a warning while a preview row lacks a code.
    Q_PROPERTY(bool importWarning READ importWarning NOTIFY importChanged)
    Q_PROPERTY(QString previewCountText READ previewCountText NOTIFY importChanged)
    Q_PROPERTY(QString unresolvedFooter READ unresolvedFooter NOTIFY importChanged)
    // Roles: rowId, name, symbol, value, changePercent, valueLabel, changeLabel, unresolved,
    // note (what confirming does with the row), held (the row updates a holding) and unit.
    Q_PROPERTY(drovix::panels::RowListModel* preview READ preview CONSTANT)
    // Which holdings confirming would remove; "" when none.
    Q_PROPERTY(QString importRemovedNote READ importRemovedNote NOTIFY importChanged)
    // The account that added holdings join and that a screenshot is of; the
    // first group until the user (or the panel's group switch) chooses one.
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupChanged)
    // Roles: groupId, name, active. Shown while there is more than one group.
    Q_PROPERTY(drovix::panels::RowListModel* groupChoices READ groupChoices CONSTANT)
    Q_PROPERTY(bool showGroupChoice READ showGroupChoice NOTIFY groupChanged)
    // The groups' names in their order, for each holding's account choice.
    Q_PROPERTY(QStringList groupNames READ groupNames NOTIFY groupChanged)

public:
    explicit PositionEditorModel(QObject* parent = nullptr);
    PositionEditorModel(HostCalls calls, core::Timeline& timeline, QObject* parent = nullptr);
    ~PositionEditorModel() override;

    // Replaces the host and the clock (tests drive the dialog this way).
    void useHost(HostCalls calls, core::Timeline& timeline);
    StateLink* link() { return &link_; }

    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool searching() const { return search_->isSearching(); }
    QString searchMessage() const { return QString::fromStdString(search_->message()); }
    bool showResultArea() const { return !query_.trimmed().isEmpty(); }
    bool showSearchPending() const { return search_->isSearching() && search_->results().empty(); }
    RowListModel* results() { return &results_; }
    RowListModel* positions() { return &positions_; }

    QUrl pictureFolder() const;
    bool recognising() const { return import_->isRecognising(); }
    bool dropHighlight() const { return dropHighlight_; }
    QString uploadTitle() const;
    QString importMessage() const { return QString::fromStdString(import_->message()); }
    bool importWarning() const;
    QString previewCountText() const;
    QString unresolvedFooter() const;
    RowListModel* preview() { return &preview_; }
    QString importRemovedNote() const { return importRemovedNote_; }
    QString groupId() const;
    void setGroupId(const QString& id);
    RowListModel* groupChoices() { return &groupChoices_; }
    bool showGroupChoice() const { return link_.state().groups.size() > 1; }
    QStringList groupNames() const;

    Q_INVOKABLE void clearSearch();
    // The result at `index` becomes a position unless its symbol is held.
    Q_INVOKABLE void addResult(int index);
    // The result at `index` joins the watchlist unless held or watched.
    Q_INVOKABLE void watchResult(int index);

    Q_INVOKABLE void addBlankPosition();
    Q_INVOKABLE void setPositionName(const QString& id, const QString& name);
    // Returns the code as stored (trimmed, upper case) for the field to show.
    Q_INVOKABLE QString setPositionSymbol(const QString& id, const QString& symbol);
    Q_INVOKABLE void setPositionValue(const QString& id, const QString& text);
    Q_INVOKABLE void setPositionChangePercent(const QString& id, const QString& text);
    Q_INVOKABLE void removePosition(const QString& id);
    // Moves the holding to the group at `index` of `groupNames`.
    Q_INVOKABLE void setPositionGroup(const QString& id, int index);
    // Each answers the refusal to show under the field, or "" once stored
    // (an empty text clears the figure). A refused text stores nothing.
    Q_INVOKABLE QString setPositionQuantity(const QString& id, const QString& text);
    Q_INVOKABLE QString setPositionCostPrice(const QString& id, const QString& text);
    // Fills quantity and cost from the trade journal's spot trades of the
    // holding's code. Answers {text, refused}: which trades were used, or why
    // nothing was filled in.
    Q_INVOKABLE QVariantMap fillCostFromJournal(const QString& id);

    Q_INVOKABLE void recognizeFile(const QUrl& file);
    Q_INVOKABLE void dragEntered();
    Q_INVOKABLE void dragExited();
    // The first dropped file is recognised whatever its type.
    Q_INVOKABLE void dropFiles(const QList<QUrl>& files);
    Q_INVOKABLE void loadSample();
    Q_INVOKABLE void cancelImport();
    Q_INVOKABLE void setRowName(const QString& id, const QString& name);
    Q_INVOKABLE QString setRowSymbol(const QString& id, const QString& symbol);
    Q_INVOKABLE void setRowValue(const QString& id, const QString& text);
    Q_INVOKABLE void setRowChangePercent(const QString& id, const QString& text);
    Q_INVOKABLE void confirmImport();

    // Forgets the view state of one opening (query, results, preview).
    Q_INVOKABLE void reset();
    // Escape in the editor: clears the search first; an import preview under
    // review stays (only its own close button discards it). False when there
    // is nothing of the editor's own to undo and the dialog may close.
    Q_INVOKABLE bool escape();

signals:
    void storeChanged();
    void queryChanged();
    void searchChanged();
    void importChanged();
    void dropHighlightChanged();
    void groupChanged();
    // The positions changed in a way that needs quotes and trends at once.
    void refreshRequested();

private:
    void makeLoops(HostCalls calls, core::Timeline& timeline);
    void recomputeResults();
    void recomputePositions();
    void recomputePreview();
    void recomputeGroups();
    void setDropHighlight(bool on);
    QString setHoldingFigure(const QString& id, const char* key, const QString& text, bool quantity);

    StateLink link_;
    std::unique_ptr<PositionSearch> search_;
    std::unique_ptr<ScreenshotImport> import_;
    QString query_;
    bool dropHighlight_ = false;
    RowListModel results_;
    RowListModel positions_;
    RowListModel preview_;
    RowListModel groupChoices_;
    QString importRemovedNote_;
    std::string groupId_;
};

}  // namespace drovix::panels
