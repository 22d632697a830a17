#include "pet/pet_badge.h"

#include <QLoggingCategory>

#include <cmath>

#include "state/app_state.h"
#include "state/portfolio_returns.h"
#include "state/portfolio_sums.h"
#include "core/store_provider.h"
#include "state/tone_colors.h"
#include "pet/pet_geometry.h"
#include "pet/pet_window_controller.h"
#include "pet/return_feedback.h"

Q_DECLARE_LOGGING_CATEGORY(lcPet)

namespace drovix::pet {
namespace {

QColor withOpacity(std::string_view name, double opacity) {
    QColor color(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    color.setAlpha(static_cast<int>(std::lround(opacity * 255)));
    return color;
}

}  // namespace

QColor badgeColorOf(core::Tone tone) {
    switch (tone) {
        case core::Tone::Red: return withOpacity(core::toneColor(tone), 0.93);
        case core::Tone::Green: return withOpacity(core::kBadgeGreenColor, 0.94);
        case core::Tone::Neutral: break;
    }
    return withOpacity(core::kBadgePlainColor, 0.9);
}

double lookScaleOf(const core::Preferences& preferences) { return preferences.quietMode ? kQuietPetScale : 1.0; }

double compactPetScale(const core::AppState& state) {
    const auto it = state.petSettings.find(state.selectedPetID);
    const double own = it == state.petSettings.end() ? 1.0 : it->second.scale;
    return own * lookScaleOf(state.preferences);
}

PetBadge::PetBadge(QObject* parent) : QObject(parent) {}

PetBadge::~PetBadge() = default;

void PetBadge::setPet(PetWindowController* pet) {
    if (pet_ == pet) return;
    if (pet_) disconnect(pet_, nullptr, this, nullptr);
    pet_ = pet;
    if (pet_) {
        connect(pet_, &PetWindowController::storeChanged, this, &PetBadge::attachStore);
        // The bubble rests while the window is expanded and follows the return feedback.
        connect(pet_, &PetWindowController::expandedChanged, this, &PetBadge::bubbleChanged);
        connect(pet_, &PetWindowController::feedbackChanged, this, &PetBadge::bubbleChanged);
    }
    emit petChanged();
    attachStore();
}

void PetBadge::attachStore() {
    core::DrovixStoreProvider* now = pet_ ? pet_->store() : nullptr;
    if (store_ == now) return;
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = now;
    if (store_) {
        connect(store_, &core::DrovixStoreProvider::stateChanged, this, [this] {
            emit figuresChanged();
            emit bubbleChanged();
        });
        connect(store_, &core::DrovixStoreProvider::displayedReturnChanged, this, [this] {
            emit figuresChanged();
            log();
        });
        connect(store_, &core::DrovixStoreProvider::hydratedChanged, this, &PetBadge::log);
    }
    emit figuresChanged();
    emit bubbleChanged();
    log();
}

core::FigureLook PetBadge::look() const {
    return store_ ? core::figureLookOf(store_->state().preferences) : core::FigureLook{};
}

QString PetBadge::returnText() const {
    // With the percentages hidden the badge goes: the pet shows its mood only.
    if (!store_ || look().hidePercent) return {};
    return QString::fromStdString(look().signedPercent(store_->displayedReturn()));
}

QString PetBadge::returnLabel() const {
    if (!store_) return {};
    // A return that rests on fund estimates says so where its name shows.
    const std::string notice = core::fundEstimateNotice(store_->state());
    if (notice.empty()) return store_->displayedReturnLabel();
    return store_->displayedReturnLabel() + QString::fromStdString("（" + notice + "）");
}

QColor PetBadge::color() const { return store_ ? badgeColorOf(look().tone(store_->displayedReturn())) : QColor(); }

int PetBadge::newsCount() const { return store_ ? core::unhiddenNewsCount(store_->state(), kNewsBadgeCap) : 0; }

bool PetBadge::amountsHidden() const { return store_ && store_->state().preferences.hideAmounts; }

bool PetBadge::quietMode() const { return store_ && store_->state().preferences.quietMode; }

double PetBadge::petScaleFactor() const { return store_ ? lookScaleOf(store_->state().preferences) : 1.0; }

bool PetBadge::bubbleShown() const {
    // The quiet look pops no bubble; hidden percentages leave it nothing to say.
    const ReturnFeedbackLoop* feedback = pet_ ? pet_->feedback() : nullptr;
    if (!store_ || !feedback || pet_->expanded() || look().quiet()) return false;
    if (!bubbleMessage().isEmpty()) return true;
    return store_->state().preferences.returnChangeBubbleEnabled && !look().hidePercent && feedback->bubble().has_value();
}

QString PetBadge::bubbleMessage() const {
    const ClosingTell* tell = pet_ ? pet_->closingTell() : nullptr;
    const auto message = tell ? tell->message() : std::nullopt;
    return message ? QString::fromStdString(*message) : QString();
}

QString PetBadge::bubbleHeadline() const {
    const ReturnFeedbackLoop* feedback = pet_ ? pet_->feedback() : nullptr;
    const auto bubble = feedback ? feedback->bubble() : std::nullopt;
    if (!bubble) return {};
    // The holding return moves with the same prices; the caption tells the two apart.
    const bool holding = store_ && store_->state().preferences.returnDisplayMode == "holdingReturn" &&
                         !store_->state().preferences.debugReturnOverrideEnabled;
    return QString::fromStdString((holding ? "持有" : "") + pet::bubbleHeadline(bubble->delta));
}

QString PetBadge::bubbleDeltaText() const {
    const ReturnFeedbackLoop* feedback = pet_ ? pet_->feedback() : nullptr;
    const auto bubble = feedback ? feedback->bubble() : std::nullopt;
    return bubble ? QString::fromStdString(look().signedPercent(bubble->delta)) : QString();
}

void PetBadge::log() {
    if (!store_) return;
    // With the percentages hidden there is no badge; the line still marks hydration.
    const QString text = returnText().isEmpty() ? QStringLiteral("hidden") : returnText();
    const QString line = text + (store_->hydrated() ? QStringLiteral(" hydrated") : QStringLiteral(" sample"));
    if (line == logged_) return;
    logged_ = line;
    qCInfo(lcPet).noquote() << "badge" << line;
}

}  // namespace drovix::pet
