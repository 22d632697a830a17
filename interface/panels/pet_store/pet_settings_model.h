// The settings of the current pet: its size, the action being previewed and
// which action plays in each of the four roles. The preview action and its
// token live here; the debug workshop plays them on the pet.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>
#include <string>

#include "core/store_provider.h"
#include "panels/pet_store/pet_store_rules.h"
#include "viewkit/state_link.h"

namespace drovix::panels {

class PetSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString petName READ petName NOTIFY settingsChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY settingsChanged)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY settingsChanged)
    Q_PROPERTY(double scaleMin READ scaleMin CONSTANT)
    Q_PROPERTY(double scaleMax READ scaleMax CONSTANT)
    Q_PROPERTY(double scaleStep READ scaleStep CONSTANT)
    // {label, value, active}
    Q_PROPERTY(QVariantList scalePresets READ scalePresetList NOTIFY settingsChanged)
    // {action, label, highlighted}, in the pet's action order
    Q_PROPERTY(QVariantList actions READ actionList NOTIFY settingsChanged)
    // {field, label, actionLabel, assignLabel}, in grid order
    Q_PROPERTY(QVariantList roles READ roleList NOTIFY settingsChanged)
    Q_PROPERTY(QString assignPrompt READ assignPromptText NOTIFY settingsChanged)
    Q_PROPERTY(QString previewAction READ previewActionName NOTIFY previewChanged)
    Q_PROPERTY(int previewToken READ previewToken NOTIFY previewChanged)
public:
    explicit PetSettingsModel(QObject* parent = nullptr);

    StateLink* link() { return &link_; }
    core::DrovixStoreProvider* store() const { return link_.store(); }
    void setStore(core::DrovixStoreProvider* store);

    QString petName() const;
    double scale() const { return settings_.scale; }
    void setScale(double scale);
    QString scaleText() const { return QString::fromStdString(multiplierText(settings_.scale)); }
    double scaleMin() const { return kScaleMin; }
    double scaleMax() const { return kScaleMax; }
    double scaleStep() const { return kScaleStep; }
    QVariantList scalePresetList() const;
    QVariantList actionList() const;
    QVariantList roleList() const;
    QString assignPromptText() const { return QString::fromStdString(assignPrompt(shownAction())); }

    const std::optional<std::string>& previewAction() const { return preview_; }
    QString previewActionName() const { return QString::fromStdString(preview_.value_or("")); }
    int previewToken() const { return token_; }
    // The preview action, or the pet's default action while there is none.
    std::string shownAction() const { return preview_.value_or(settings_.primaryAction); }

    // Plays the action in the preview (a new token restarts it).
    Q_INVOKABLE void choosePreview(const QString& action);
    // The shown action again, from its first frame.
    Q_INVOKABLE void replayPreview();
    // Gives the shown action the role of that PetSettings field.
    Q_INVOKABLE void assign(const QString& field);

signals:
    void storeChanged();
    void settingsChanged();
    // The preview action or its token changed.
    void previewChanged();

private:
    void recompute();
    void setPreview(std::optional<std::string> action, int token);

    StateLink link_;
    core::PetDefinition pet_;
    core::PetSettings settings_;
    std::optional<std::string> preview_;
    int token_ = 0;
};

}  // namespace drovix::panels
