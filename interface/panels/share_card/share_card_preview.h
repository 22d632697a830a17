// The dialog's live preview: the very card the actions export, painted by the
// same code at whatever size the dialog gives it, with rounded corners.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include "panels/share_card/share_card_model.h"

namespace drovix::panels {

class ShareCardPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::panels::ShareCardModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY modelChanged)
public:
    explicit ShareCardPreview(QQuickItem* parent = nullptr);

    ShareCardModel* model() const { return model_; }
    void setModel(ShareCardModel* model);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void modelChanged();

private:
    QPointer<ShareCardModel> model_;
    QMetaObject::Connection connection_;
    double cornerRadius_ = 12;
};

}  // namespace drovix::panels
