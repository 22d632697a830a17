#include "core/sprite_animator.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/frame_manifest.h"
#include "state/pet_catalogue.h"
#include "core/store_provider.h"
#include "host/platform/data_paths.h"

namespace drovix::core {

SpriteAnimator::SpriteAnimator(QObject* parent) : QObject(parent) {
    frameTimer_.setTimerType(Qt::PreciseTimer);
    stepTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &SpriteAnimator::onFrameTick);
    connect(&stepTimer_, &QTimer::timeout, this, &SpriteAnimator::onStepTick);
    motionTimer_.setSingleShot(true);
    connect(&motionTimer_, &QTimer::timeout, this, [this] {
        updatePose();
        scheduleMotionTick();
    });
    wallClock_.start();
    recompute(true);
}

void SpriteAnimator::setStore(DrovixStoreProvider* store) {
    if (store_ == store) return;
    if (storeConnection_) disconnect(storeConnection_);
    store_ = store;
    if (store_) {
        storeConnection_ = connect(store_, &DrovixStoreProvider::stateChanged, this, [this] { recompute(false); });
    }
    emit inputsChanged();
    recompute(false);
}

void SpriteAnimator::setPetId(const QString& id) {
    if (petId_ == id) return;
    petId_ = id;
    emit inputsChanged();
    recompute(false);
}

void SpriteAnimator::setActionOverride(const QString& action) {
    if (override_ == action) return;
    override_ = action;
    emit inputsChanged();
    recompute(true);
}

void SpriteAnimator::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    emit inputsChanged();
    recompute(true);
}

void SpriteAnimator::setRestartToken(const QVariant& token) {
    if (restartToken_ == token) return;
    restartToken_ = token;
    emit inputsChanged();
    restart();
}

void SpriteAnimator::setPlaying(bool playing) {
    if (playing_ == playing) return;
    playing_ = playing;
    emit inputsChanged();
    // A view shown again starts over; its frame state lived only while shown.
    restart();
}

void SpriteAnimator::setAutoAdvance(bool on) {
    if (autoAdvance_ == on) return;
    autoAdvance_ = on;
    emit inputsChanged();
    restartTimers();
    restartMotion();
}

bool SpriteAnimator::isRobot() const { return pet_.id == kRobotId; }

double SpriteAnimator::speed() const {
    return store_ ? store_->state().preferences.animationSpeedMultiplier : 1.0;
}

int SpriteAnimator::framesOfShownAction() const { return frameCount(pet_, shown_, sharedFrameManifest()); }

int SpriteAnimator::frameIntervalMs() const { return core::frameIntervalMs(shown_, speed_); }

int SpriteAnimator::stepDurationMs() const {
    const std::string& action = cycle_[static_cast<std::size_t>(step_)];
    return core::stepDurationMs(action, frameCount(pet_, action, sharedFrameManifest()), speed_);
}

void SpriteAnimator::recompute(bool restartCycle) {
    const AppState* state = store_ ? &store_->state() : nullptr;
    static const std::vector<PetDefinition> kNoImports;
    const auto& imported = state ? state->importedPets : kNoImports;
    std::string wanted = petId_.toStdString();
    if (wanted.empty()) wanted = state ? state->selectedPetID : kRobotId;
    const PetDefinition pet = findPet(wanted, imported);

    PetSettings settings = defaultProfile(pet.id);
    if (state) {
        if (auto it = state->petSettings.find(pet.id); it != state->petSettings.end()) settings = it->second;
    }
    const double speed = state ? state->preferences.animationSpeedMultiplier : 1.0;
    const double shownReturn = store_ ? store_->displayedReturn() : 0.0;

    const bool petChanged = pet.id != pet_.id || pet.source != pet_.source;
    const bool primaryChanged = settings.primaryAction != settings_.primaryAction;
    const bool speedChanged = speed != speed_;
    if (restartCycle || petChanged || primaryChanged) step_ = 0;

    const IdleCycle cycle = idleCycle(pet, settings.primaryAction);
    const std::string shown = shownAction(override_.toStdString(), hovered_, settings.hoverAction,
                                          cycle[static_cast<std::size_t>(step_)]);
    const bool shownChanged = shown != shown_;
    const bool spriteDiffers = petChanged || shownChanged || !(settings == settings_) || cycle != cycle_;

    pet_ = pet;
    settings_ = settings;
    cycle_ = cycle;
    shown_ = shown;
    speed_ = speed;
    if (petChanged || shownChanged) {
        frame_ = 0;
        fallback_ = false;
    }
    const bool negative = isRobot() && robotMoodNegative(shown_, shownReturn);
    const bool moodChanged = negative != robotNegative_;
    robotNegative_ = negative;

    if (petChanged || shownChanged || speedChanged || restartCycle || primaryChanged) restartTimers();
    const SpriteMotion* motion = spriteMotion(shown_, isRobot());
    const bool motionChanged = motion != motion_;
    motion_ = motion;
    if (motionChanged || restartCycle) restartMotion();
    if (spriteDiffers || moodChanged || speedChanged || restartCycle) emit spriteChanged();
    if (petChanged || shownChanged || moodChanged) emit frameChanged();
}

void SpriteAnimator::restart() {
    step_ = 0;
    frame_ = 0;
    fallback_ = false;
    recompute(true);
    emit frameChanged();
}

bool SpriteAnimator::stepTimerApplies() const {
    return playing_ && override_.isEmpty() && !hovered_ && !isRobot();
}

void SpriteAnimator::restartTimers() {
    frameElapsed_ = 0;
    stepElapsed_ = 0;
    breathReadAt_ = clockMs();
    frameTimer_.stop();
    stepTimer_.stop();
    if (!autoAdvance_ || !playing_ || isRobot()) return;
    frameTimer_.start(frameIntervalMs());
    if (stepTimerApplies()) stepTimer_.start(stepDurationMs());
}

void SpriteAnimator::onFrameTick() {
    frame_ = (frame_ + 1) % std::max(1, framesOfShownAction());
    breathReadAt_ = clockMs();
    updatePose();  // the breath moves with the frame: one repaint for both
    emit frameChanged();
}

bool SpriteAnimator::breathFollowsFrames() const { return playing_ && !isRobot(); }

void SpriteAnimator::onStepTick() {
    step_ = (step_ + 1) % kIdleCycleLength;
    recompute(false);
    restartTimers();  // also when the next step shows the same action
    emit spriteChanged();
}

void SpriteAnimator::advance(int ms) {
    if (autoAdvance_ || !playing_) return;
    const std::int64_t until = manualClockMs_ + std::max(0, ms);
    constexpr int kNever = std::numeric_limits<int>::max();
    int remaining = isRobot() ? 0 : std::max(0, ms);
    while (remaining > 0) {
        const int toFrame = frameIntervalMs() - frameElapsed_;
        const int toStep = stepTimerApplies() ? stepDurationMs() - stepElapsed_ : kNever;
        const int next = std::min(toFrame, toStep);
        if (next > remaining) {
            frameElapsed_ += remaining;
            if (toStep != kNever) stepElapsed_ += remaining;
            break;
        }
        remaining -= next;
        manualClockMs_ = until - remaining;  // a step starting here starts its motion here
        frameElapsed_ += next;
        if (toStep != kNever) stepElapsed_ += next;
        if (toStep == next) {
            onStepTick();  // restarts both clocks
        } else {
            frameElapsed_ = 0;
            onFrameTick();
        }
    }
    manualClockMs_ = until;
    updatePose();
}

std::int64_t SpriteAnimator::clockMs() const { return autoAdvance_ ? wallClock_.elapsed() : manualClockMs_; }

void SpriteAnimator::restartMotion() {
    motionStartedAt_ = clockMs();
    updatePose();
    scheduleMotionTick();
}

void SpriteAnimator::updatePose() {
    const std::int64_t now = clockMs();
    SpritePose pose = motion_ ? poseAfter(*motion_, now - motionStartedAt_) : SpritePose{};
    pose.lift = breathLift(breathFollowsFrames() ? breathReadAt_ : now);
    if (pose == pose_) return;
    pose_ = pose;
    emit poseChanged();
}

void SpriteAnimator::scheduleMotionTick() {
    motionTimer_.stop();
    if (!autoAdvance_ || !playing_) return;
    if (motion_) {
        motionTimer_.start(kMotionTickMs);
    } else if (!breathFollowsFrames()) {
        // At rest only the breath moves, and only a few times a period.
        motionTimer_.start(msUntilBreathChange(clockMs()));
    }
}

void SpriteAnimator::reportImageError() {
    if (fallback_ || isRobot() || isImported()) return;
    fallback_ = true;
    emit frameChanged();
}

QUrl SpriteAnimator::currentFrameSource() const {
    if (isImported()) return {};
    const std::string address = fallback_ ? fallbackFramePath(pet_) : framePath(pet_, shown_, frame_, robotNegative_);
    // Read by a binding on every frame: the file's URL is made once per address.
    if (address == frameAddress_) return frameSource_;
    frameAddress_ = address;
    const auto file = address.empty() ? std::filesystem::path() : paths::assetFile(address);
    frameSource_ = file.empty() ? QUrl() : QUrl::fromLocalFile(QString::fromStdString(file.string()));
    return frameSource_;
}

int SpriteAnimator::sheetRow() const { return sheetCell(shown_, frame_).row; }
int SpriteAnimator::sheetColumn() const { return sheetCell(shown_, frame_).column; }

}  // namespace drovix::core
