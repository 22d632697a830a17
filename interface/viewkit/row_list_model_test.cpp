// Keyed rows: whatever the change, each surviving record keeps its row (a
// persistent index, as a delegate holds one, still points at it) and the
// model reports a consistent sequence of changes.
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>

#include <gtest/gtest.h>

#include <map>

#include "viewkit/row_list_model.h"

namespace drovix::panels {
namespace {

QList<QVariantMap> rowsOf(const QStringList& keys, const QString& suffix = {}) {
    QList<QVariantMap> rows;
    for (const QString& key : keys) rows.push_back({{"id", key}, {"text", key + suffix}});
    return rows;
}

QStringList keysOf(const RowListModel& model) {
    QStringList keys;
    for (const auto& row : model.rows()) keys.push_back(row.value("id").toString());
    return keys;
}

struct Change {
    const char* what;
    QStringList before;
    QStringList after;
};

TEST(KeyedRowListModel, EveryRecordKeepsItsRowThroughRemovalsMovesAndInserts) {
    const Change changes[] = {
        {"a row above goes", {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"rows in the middle go", {"a", "b", "c", "d"}, {"a", "d"}},
        {"a new row above", {"b", "c"}, {"a", "b", "c"}},
        {"the list is rebuilt around one record", {"a", "b", "us"}, {"us", "x", "y", "z"}},
        {"reversed", {"a", "b", "c"}, {"c", "b", "a"}},
        {"everything replaced", {"a", "b"}, {"x"}},
        {"emptied", {"a", "b"}, {}},
        {"a repeated key", {"a", "a", "b"}, {"b", "a"}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        RowListModel model({"id", "text"}, "id");
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(rowsOf(change.before));
        std::map<QString, QPersistentModelIndex> held;
        for (int row = 0; row < model.count(); ++row) held.emplace(change.before[row], model.index(row));

        model.setRows(rowsOf(change.after, "'"));

        EXPECT_EQ(keysOf(model), change.after);
        EXPECT_EQ(model.count(), change.after.size());
        for (const auto& [key, index] : held) {
            if (!change.after.contains(key)) continue;
            ASSERT_TRUE(index.isValid()) << key.toStdString();
            EXPECT_EQ(model.get(index.row()).value("id").toString(), key);
            EXPECT_EQ(model.get(index.row()).value("text").toString(), key + "'");
        }
    }
}

}  // namespace
}  // namespace drovix::panels
