// One list model for every list the panels show: rows are maps of role name
// to value, and replacing the rows signals only what changed, so a quote
// refresh repaints the changed cells instead of rebuilding every delegate.
//
// Without a key role rows are matched by position (rows added or removed at
// the end). With one, a row keeps its identity: rows that went are removed,
// rows that moved are moved, new rows are inserted where they belong, so a
// delegate stays bound to the same record for its life. Lists the user edits
// in place need a key: matched by position, a field still being typed in
// would carry its text over to whichever record slid into its row.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>

namespace drovix::panels {

class RowListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit RowListModel(QList<QByteArray> roles, QObject* parent = nullptr);
    // `keyRole`, one of `roles`, holds a text unique to each row.
    RowListModel(QList<QByteArray> roles, QByteArray keyRole, QObject* parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }
    Q_INVOKABLE QVariantMap get(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void replaceByPosition(QList<QVariantMap> rows);
    void replaceByKey(QList<QVariantMap> rows);
    void updateRow(qsizetype at, QVariantMap row);

    QList<QByteArray> roles_;
    QString keyRole_;
    QList<QVariantMap> rows_;
};

}  // namespace drovix::panels
