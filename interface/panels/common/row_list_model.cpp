#include "row_list_model.h"

namespace drovix::panels {

RowListModel::RowListModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

void RowListModel::setRows(QList<QVariantMap> rows) {
    const qsizetype kept = std::min(rows.size(), rows_.size());
    const qsizetype oldCount = rows_.size();
    if (rows.size() < oldCount) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(oldCount - 1));
        rows_.resize(rows.size());
        endRemoveRows();
    }
    for (qsizetype i = 0; i < kept; ++i) {
        if (rows_[i] == rows[i]) continue;
        rows_[i] = std::move(rows[i]);
        const QModelIndex changed = index(static_cast<int>(i));
        emit dataChanged(changed, changed);
    }
    if (rows.size() > oldCount) {
        beginInsertRows({}, static_cast<int>(oldCount), static_cast<int>(rows.size() - 1));
        for (qsizetype i = oldCount; i < rows.size(); ++i) rows_.push_back(std::move(rows[i]));
        endInsertRows();
    }
    if (rows_.size() != oldCount) emit countChanged();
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
