// The figures of the compact pet: the return badge (text, caption, pill
// colour), the change bubble, the news count on the quick action, and the
// look they follow, which the context menu's switches and the sprite's scale
// show too. It reads its pet window's state provider and return feedback;
// the window's state machine knows nothing of it.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include "state/number_format.h"
#include "pet/pet_window_controller.h"

namespace drovix::core {
class DrovixStoreProvider;
struct AppState;
struct Preferences;
}  // namespace drovix::core

namespace drovix::pet {

inline constexpr int kNewsBadgeCap = 9;

// The pill behind the badge's white type for a tone.
QColor badgeColorOf(core::Tone tone);
// What the quiet look does to the pet's own scale (1 outside it).
double lookScaleOf(const core::Preferences& preferences);
// The compact pet's scale: the selected pet's own setting times the look's.
double compactPetScale(const core::AppState& state);

class PetBadge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(drovix::pet::PetWindowController* pet READ pet WRITE setPet NOTIFY petChanged)

    Q_PROPERTY(QString returnText READ returnText NOTIFY figuresChanged)
    Q_PROPERTY(QString returnLabel READ returnLabel NOTIFY figuresChanged)
    Q_PROPERTY(QColor color READ color NOTIFY figuresChanged)
    Q_PROPERTY(int newsCount READ newsCount NOTIFY figuresChanged)
    Q_PROPERTY(bool amountsHidden READ amountsHidden NOTIFY figuresChanged)
    Q_PROPERTY(bool quietMode READ quietMode NOTIFY figuresChanged)
    Q_PROPERTY(double petScaleFactor READ petScaleFactor NOTIFY figuresChanged)

    Q_PROPERTY(bool bubbleShown READ bubbleShown NOTIFY bubbleChanged)
    Q_PROPERTY(QString bubbleHeadline READ bubbleHeadline NOTIFY bubbleChanged)
    Q_PROPERTY(QString bubbleDeltaText READ bubbleDeltaText NOTIFY bubbleChanged)
    // The day told at the close, in place of the change bubble while it shows.
    Q_PROPERTY(QString bubbleMessage READ bubbleMessage NOTIFY bubbleChanged)

public:
    explicit PetBadge(QObject* parent = nullptr);
    ~PetBadge() override;

    PetWindowController* pet() const { return pet_; }
    void setPet(PetWindowController* pet);

    // Empty while the percentages are hidden: then no badge shows.
    QString returnText() const;
    QString returnLabel() const;
    QColor color() const;
    int newsCount() const;
    bool amountsHidden() const;
    bool quietMode() const;
    double petScaleFactor() const;

    bool bubbleShown() const;
    QString bubbleHeadline() const;
    QString bubbleDeltaText() const;
    QString bubbleMessage() const;

signals:
    void petChanged();
    void figuresChanged();
    void bubbleChanged();

private:
    core::FigureLook look() const;
    void attachStore();
    void log();

    QPointer<PetWindowController> pet_;
    QPointer<core::DrovixStoreProvider> store_;
    QString logged_;
};

}  // namespace drovix::pet
