#include "viewkit/row_list_model.h"

#include <QSet>

namespace drovix::panels {

RowListModel::RowListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

RowListModel::RowListModel(QList<QByteArray> roles, QByteArray keyRole, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)), keyRole_(QString::fromUtf8(keyRole)) {}

void RowListModel::setRows(QList<QVariantMap> rows) {
    const qsizetype oldCount = rows_.size();
    if (keyRole_.isEmpty()) {
        replaceByPosition(std::move(rows));
    } else {
        replaceByKey(std::move(rows));
    }
    if (rows_.size() != oldCount) emit countChanged();
}

void RowListModel::replaceByPosition(QList<QVariantMap> rows) {
    const qsizetype kept = std::min(rows.size(), rows_.size());
    const qsizetype oldCount = rows_.size();
    if (rows.size() < oldCount) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(oldCount - 1));
        rows_.resize(rows.size());
        endRemoveRows();
    }
    for (qsizetype i = 0; i < kept; ++i) updateRow(i, std::move(rows[i]));
    if (rows.size() > oldCount) {
        beginInsertRows({}, static_cast<int>(oldCount), static_cast<int>(rows.size() - 1));
        for (qsizetype i = oldCount; i < rows.size(); ++i) rows_.push_back(std::move(rows[i]));
        endInsertRows();
    }
}

void RowListModel::replaceByKey(QList<QVariantMap> rows) {
    const auto keyOf = [this](const QVariantMap& row) { return row.value(keyRole_).toString(); };
    QSet<QString> wanted;
    for (const auto& row : rows) wanted.insert(keyOf(row));
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        if (wanted.contains(keyOf(rows_[i]))) continue;
        beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
        rows_.removeAt(i);
        endRemoveRows();
    }
    // Rows before `i` are final; the one that belongs at `i` is further down,
    // or new.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString key = keyOf(rows[i]);
        qsizetype found = i;
        while (found < rows_.size() && keyOf(rows_[found]) != key) ++found;
        if (found == rows_.size()) {
            beginInsertRows({}, static_cast<int>(i), static_cast<int>(i));
            rows_.insert(i, std::move(rows[i]));
            endInsertRows();
            continue;
        }
        if (found != i) {
            beginMoveRows({}, static_cast<int>(found), static_cast<int>(found), {}, static_cast<int>(i));
            rows_.move(found, i);
            endMoveRows();
        }
        updateRow(i, std::move(rows[i]));
    }
    // Left over only when a key repeats among the old rows.
    if (rows_.size() > rows.size()) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(rows_.size() - 1));
        rows_.resize(rows.size());
        endRemoveRows();
    }
}

void RowListModel::updateRow(qsizetype at, QVariantMap row) {
    if (rows_[at] == row) return;
    rows_[at] = std::move(row);
    const QModelIndex changed = index(static_cast<int>(at));
    emit dataChanged(changed, changed);
}

QVariantMap RowListModel::get(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : QVariantMap{}; }

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    const int roleIndex = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rows_.size() || roleIndex < 0 || roleIndex >= roles_.size()) return {};
    return rows_[index.row()].value(QString::fromUtf8(roles_[roleIndex]));
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + 1 + i, roles_[i]);
    return names;
}

}  // namespace drovix::panels
