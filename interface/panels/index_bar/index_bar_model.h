// The index bar editor's view-model: the selected list, the search and the
// fixed groups as options with their marks, toggling and reset.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <memory>

#include "panels/index_bar/index_search.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class IndexBarEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the holdings panel")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString selectedHeading READ selectedHeading NOTIFY selectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // Option roles: symbol, name, selected.
    Q_PROPERTY(drovix::panels::RowListModel* selected READ selected CONSTANT)
    Q_PROPERTY(drovix::panels::RowListModel* results READ results CONSTANT)
    // Roles: title, options (list of {symbol, name, selected}).
    Q_PROPERTY(drovix::panels::RowListModel* groups READ groups CONSTANT)
public:
    IndexBarEditorModel(StateLink* link, SearchCall search, std::function<core::EpochMs()> clock,
                        QObject* parent = nullptr);

    Q_INVOKABLE void openEditor();
    Q_INVOKABLE void close();
    Q_INVOKABLE void toggle(const QString& symbol, const QString& name);
    Q_INVOKABLE void reset();

    bool isOpen() const { return open_; }
    QString selectedHeading() const;
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool searching() const { return search_->isSearching(); }
    RowListModel* selected() { return &selected_; }
    RowListModel* results() { return &results_; }
    RowListModel* groups() { return &groups_; }
    IndexSearch* search() { return search_.get(); }

signals:
    void openChanged();
    void selectionChanged();
    void searchTextChanged();
    void searchingChanged();

private:
    QVariantMap option(const IndexOption& option) const;
    void recompute();

    StateLink* link_;
    std::unique_ptr<IndexSearch> search_;
    bool open_ = false;
    QString searchText_;
    RowListModel selected_;
    RowListModel results_;
    RowListModel groups_;
};

}  // namespace drovix::panels
