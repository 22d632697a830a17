// Drives one shown sprite: which pet and action it shows, which frame, the
// idle cycle, the robot's mood, the image fallback and the pose of the motion
// laid over the frames. QML's PetSprite binds to its outputs. Timers run on
// their own (`autoAdvance`), or a test turns them off and moves time with
// advance(), which also drives the motion clock.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include "state/app_state.h"
#include "core/sprite_motion.h"
#include "core/sprite_rules.h"
#include "core/store_provider.h"

namespace drovix::core {


class SpriteAnimator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    // Source of the selected pet, its settings, the speed and the return.
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY inputsChanged)
    // A pet to show instead of the selected one (picker, share card).
    Q_PROPERTY(QString petId READ petId WRITE setPetId NOTIFY inputsChanged)
    // An action to play instead of the cycle; empty for none.
    Q_PROPERTY(QString actionOverride READ actionOverride WRITE setActionOverride NOTIFY inputsChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY inputsChanged)
    // Each new value starts the sprite over (frame and cycle).
    Q_PROPERTY(QVariant restartToken READ restartToken WRITE setRestartToken NOTIFY inputsChanged)
    // False while the view is hidden, or for a still picture: no timers run.
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY inputsChanged)
    Q_PROPERTY(bool autoAdvance READ autoAdvance WRITE setAutoAdvance NOTIFY inputsChanged)

    // Outputs.
    Q_PROPERTY(QString shownPetId READ shownPetId NOTIFY spriteChanged)
    Q_PROPERTY(QString petName READ petName NOTIFY spriteChanged)
    Q_PROPERTY(bool isRobot READ isRobot NOTIFY spriteChanged)
    Q_PROPERTY(bool isImported READ isImported NOTIFY spriteChanged)
    Q_PROPERTY(double petScale READ petScale NOTIFY spriteChanged)
    Q_PROPERTY(QString shownAction READ shownActionName NOTIFY spriteChanged)
    Q_PROPERTY(int frameIndex READ frameIndex NOTIFY frameChanged)
    Q_PROPERTY(int cycleStep READ cycleStep NOTIFY spriteChanged)
    Q_PROPERTY(bool robotNegative READ robotNegative NOTIFY spriteChanged)
    // file: URL of the frame image (built-in pets and the robot).
    Q_PROPERTY(QUrl currentFrameSource READ currentFrameSource NOTIFY frameChanged)
    Q_PROPERTY(bool imageFallbackActive READ imageFallbackActive NOTIFY frameChanged)
    // Cell of an imported pet's sheet.
    Q_PROPERTY(int sheetRow READ sheetRow NOTIFY frameChanged)
    Q_PROPERTY(int sheetColumn READ sheetColumn NOTIFY frameChanged)
    Q_PROPERTY(int frameIntervalMs READ frameIntervalMs NOTIFY spriteChanged)
    Q_PROPERTY(int stepDurationMs READ stepDurationMs NOTIFY spriteChanged)
    // The motion's pose with the resting breath's lift.
    Q_PROPERTY(drovix::core::SpritePose pose READ pose NOTIFY poseChanged)
    // A motion (not only the breath) moves the sprite.
    Q_PROPERTY(bool moving READ moving NOTIFY spriteChanged)

public:
    explicit SpriteAnimator(QObject* parent = nullptr);

    DrovixStoreProvider* store() const { return store_; }
    void setStore(DrovixStoreProvider* store);
    QString petId() const { return petId_; }
    void setPetId(const QString& id);
    QString actionOverride() const { return override_; }
    void setActionOverride(const QString& action);
    bool hovered() const { return hovered_; }
    void setHovered(bool hovered);
    QVariant restartToken() const { return restartToken_; }
    void setRestartToken(const QVariant& token);
    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    bool autoAdvance() const { return autoAdvance_; }
    void setAutoAdvance(bool on);

    QString shownPetId() const { return QString::fromStdString(pet_.id); }
    QString petName() const { return QString::fromStdString(pet_.name); }
    bool isRobot() const;
    bool isImported() const { return pet_.source == "imported"; }
    double petScale() const { return settings_.scale; }
    QString shownActionName() const { return QString::fromStdString(shown_); }
    int frameIndex() const { return frame_; }
    int cycleStep() const { return step_; }
    bool robotNegative() const { return robotNegative_; }
    QUrl currentFrameSource() const;
    bool imageFallbackActive() const { return fallback_; }
    int sheetRow() const;
    int sheetColumn() const;
    int frameIntervalMs() const;
    int stepDurationMs() const;
    const SpritePose& pose() const { return pose_; }
    bool moving() const { return motion_ != nullptr; }

    // Moves the animation clock on by `ms` (when autoAdvance is off).
    Q_INVOKABLE void advance(int ms);
    // The frame image failed to load: show the other folder's idle frame.
    Q_INVOKABLE void reportImageError();
    // Frame and cycle from the start, as for a new restart token.
    Q_INVOKABLE void restart();

    // Frame and cycle counts in use (tests and the debug view).
    int framesOfShownAction() const;
    const IdleCycle& cycle() const { return cycle_; }

signals:
    void inputsChanged();
    void spriteChanged();
    void frameChanged();
    void poseChanged();

private:
    void recompute(bool restartCycle);
    void restartTimers();
    void onFrameTick();
    void onStepTick();
    bool stepTimerApplies() const;
    // A framed pet's breath is read on its frame ticks, so a resting pet
    // wakes and repaints once per frame instead of also between frames.
    bool breathFollowsFrames() const;
    double speed() const;
    std::int64_t clockMs() const;
    void restartMotion();
    void updatePose();
    void scheduleMotionTick();

    QPointer<DrovixStoreProvider> store_;
    QMetaObject::Connection storeConnection_;
    QString petId_;
    QString override_;
    bool hovered_ = false;
    QVariant restartToken_;
    bool playing_ = true;
    bool autoAdvance_ = true;

    PetDefinition pet_;
    PetSettings settings_;
    IdleCycle cycle_;
    std::string shown_;
    int frame_ = 0;
    int step_ = 0;
    bool fallback_ = false;
    bool robotNegative_ = false;
    double speed_ = 1;

    // Manual clock for advance(): time since each timer last (re)started.
    int frameElapsed_ = 0;
    int stepElapsed_ = 0;
    QTimer frameTimer_;
    QTimer stepTimer_;

    // The motion and breath read one clock: the wall clock on their own, the
    // manual one under advance().
    const SpriteMotion* motion_ = nullptr;
    SpritePose pose_;
    std::int64_t motionStartedAt_ = 0;
    std::int64_t breathReadAt_ = 0;  // the clock at the last frame tick
    std::int64_t manualClockMs_ = 0;
    QElapsedTimer wallClock_;
    QTimer motionTimer_;

    // The last frame address asked for and its file's URL.
    mutable std::string frameAddress_;
    mutable QUrl frameSource_;
};

}  // namespace drovix::core
