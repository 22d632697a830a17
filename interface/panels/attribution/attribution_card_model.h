// The "今日归因" card's view-model: the card's texts over the window's
// AppState, the program's exchange rates and returns record, refreshed when
// any of them changes.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

#include "core/fx_rate_book.h"
#include "core/returns_history_book.h"
#include "panels/attribution/attribution_card.h"
#include "viewkit/row_list_model.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class AttributionCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString returnText READ returnText NOTIFY textsChanged)
    Q_PROPERTY(QString returnColor READ returnColor NOTIFY textsChanged)
    Q_PROPERTY(QString profitText READ profitText NOTIFY textsChanged)
    Q_PROPERTY(QString benchmarkLine READ benchmarkLine NOTIFY textsChanged)
    Q_PROPERTY(QString monthLine READ monthLine NOTIFY textsChanged)
    Q_PROPERTY(QString rateLine READ rateLine NOTIFY textsChanged)
    Q_PROPERTY(QString restingLine READ restingLine NOTIFY textsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY textsChanged)
    // Roles: name, points, profit, note, tone, fraction.
    Q_PROPERTY(drovix::panels::RowListModel* risers READ risers CONSTANT)
    Q_PROPERTY(drovix::panels::RowListModel* fallers READ fallers CONSTANT)
    // Roles: name, points, profit, tone, fraction.
    Q_PROPERTY(drovix::panels::RowListModel* markets READ markets CONSTANT)
public:
    explicit AttributionCardModel(QObject* parent = nullptr);
    ~AttributionCardModel() override;

    // Tests and the gallery give their own record and clock.
    void useSources(core::ReturnsHistoryBook* history, std::function<core::EpochMs()> clock);

    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);
    StateLink* link() { return &link_; }

    QString title() const { return QString::fromUtf8(kAttributionTitle); }
    QString returnText() const { return q(card_.returnText); }
    QString returnColor() const { return q(card_.returnColor); }
    QString profitText() const { return q(card_.profitText); }
    QString benchmarkLine() const { return q(card_.benchmarkLine); }
    QString monthLine() const { return q(card_.monthLine); }
    QString rateLine() const { return q(card_.rateLine); }
    QString restingLine() const { return q(card_.restingLine); }
    QString emptyText() const { return q(card_.emptyText); }
    RowListModel* risers() { return &risers_; }
    RowListModel* fallers() { return &fallers_; }
    RowListModel* markets() { return &markets_; }

    void recompute();

signals:
    void storeChanged();
    void textsChanged();

private:
    static QString q(const std::string& text) { return QString::fromStdString(text); }

    core::ReturnsHistoryBook* history_;
    std::function<core::EpochMs()> clock_;
    StateLink link_;
    AttributionCard card_;
    RowListModel risers_;
    RowListModel fallers_;
    RowListModel markets_;
    QMetaObject::Connection historyConnection_;
};

}  // namespace drovix::panels
