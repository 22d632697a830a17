#include "panels/debug/debug_workshop_model.h"

#include "core/fx_rate_book.h"

#include <algorithm>
#include <cmath>

#include "state/market_calendar.h"
#include "state/number_format.h"
#include "state/state_actions.h"
#include "host/platform/app_context.h"
#include "host/platform/event_names.h"
#include "speech/speaker.h"
#include "viewkit/current_host_calls.h"
#include "viewkit/panel_text.h"

namespace drovix::panels {

namespace {

EventBus* currentBus() {
    const AppContext* context = AppContext::current();
    return context ? context->bus : nullptr;
}

// The program's notification and speech services; a context without them
// (tests, tools) leaves the notice out.
std::shared_ptr<pet::Notifier> sessionNotifier() {
    const AppContext* context = AppContext::current();
    return context ? context->notifier : nullptr;
}

pet::Speak sessionSpeech() {
    const AppContext* context = AppContext::current();
    speech::Speaker* speaker = context ? context->speaker : nullptr;
    return speaker ? pet::Speak(speaker->speakCallback()) : pet::Speak{};
}

}  // namespace

DebugWorkshopModel::DebugWorkshopModel(QObject* parent)
    : DebugWorkshopModel(currentBus(), core::nowEpochMs, sessionNotifier(), sessionSpeech(), hostCalls(), parent) {}

DebugWorkshopModel::DebugWorkshopModel(EventBus* bus, std::function<core::EpochMs()> clock,
                                       std::shared_ptr<pet::Notifier> notifier, pet::Speak speak,
                                       HostCalls calls, QObject* parent)
    : QObject(parent),
      bus_(bus),
      clock_(std::move(clock)),
      notifier_(std::move(notifier)),
      speak_(std::move(speak)),
      catalogue_(std::move(calls), {}, this),
      settings_(this) {
    // Named, so scripted sessions can reach the parts of the workshop.
    catalogue_.setObjectName(QStringLiteral("debugCatalogue"));
    settings_.setObjectName(QStringLiteral("debugPetSettings"));
    connect(&link_, &StateLink::changed, this, &DebugWorkshopModel::stateChanged);
    connect(&settings_, &PetSettingsModel::settingsChanged, this, &DebugWorkshopModel::figuresChanged);
    connect(&settings_, &PetSettingsModel::previewChanged, this, &DebugWorkshopModel::broadcastPreview);
    // The pet window hears at once what the new view previews (nothing yet).
    broadcastPreview();
}

DebugWorkshopModel::~DebugWorkshopModel() {
    if (lastToken_) broadcast(std::nullopt, *lastToken_);
}

void DebugWorkshopModel::setStore(core::DrovixStoreProvider* store) {
    if (store == link_.store()) return;
    catalogue_.setStore(store);
    settings_.setStore(store);
    link_.attachStore(store);
    emit storeChanged();
}

void DebugWorkshopModel::stateChanged() {
    // The preview return starts at what the windows show when the workshop
    // first sees a real state.
    if (!previewReturnTaken_ && (!link_.store() || link_.store()->hydrated())) {
        previewReturnTaken_ = true;
        previewReturn_ = previewReturnInRange(core::displayedReturn(link_.state(), core::FxRateBook::shared().rates()).value);
    }
    emit figuresChanged();
}

void DebugWorkshopModel::setPreviewReturn(double value) {
    const std::optional<double> preview = previewReturnOf(value);
    if (!preview) return;
    value = *preview;
    previewReturnTaken_ = true;
    if (value == previewReturn_) return;
    previewReturn_ = value;
    emit figuresChanged();
}

QString DebugWorkshopModel::previewReturnText() const {
    return QString::fromStdString(core::signedPercent(previewReturn_));
}

QString DebugWorkshopModel::previewReturnColor() const {
    return QString::fromStdString(toneColorOf(previewReturn_, link_.state().preferences));
}

QVariantList DebugWorkshopModel::returnPresets() const {
    QVariantList list;
    for (const double value : kPreviewReturnPresets) {
        list.push_back(QVariantMap{{QStringLiteral("label"), QString::fromStdString(core::signedPercent(value))},
                                   {QStringLiteral("value"), value}});
    }
    return list;
}

double DebugWorkshopModel::speed() const { return link_.state().preferences.animationSpeedMultiplier; }

void DebugWorkshopModel::setSpeed(double multiplier) {
    const std::optional<double> speed = speedOf(multiplier);
    if (!speed) return;
    multiplier = *speed;
    link_.update([multiplier](core::AppState state) {
        return core::setPreferences(std::move(state), core::Json{{"animationSpeedMultiplier", multiplier}});
    });
}

QString DebugWorkshopModel::speedText() const { return QString::fromStdString(multiplierText(speed())); }

QVariantList DebugWorkshopModel::speedPresets() const {
    QVariantList list;
    for (const double value : kSpeedPresets) {
        list.push_back(QVariantMap{{QStringLiteral("label"), QString::fromStdString(presetText(value))},
                                   {QStringLiteral("value"), value},
                                   {QStringLiteral("active"), std::abs(value - speed()) < 1e-6}});
    }
    return list;
}

bool DebugWorkshopModel::locked() const { return link_.state().preferences.debugReturnOverrideEnabled; }

QString DebugWorkshopModel::lockText() const {
    return QString::fromStdString(panels::lockText(locked(), link_.state().preferences.debugReturnOverrideValue));
}

QString DebugWorkshopModel::unlockText() const { return QString::fromStdString(panels::unlockText(locked())); }

void DebugWorkshopModel::playDebugAction() {
    settings_.replayPreview();
    pet::playHoldingsMoveNotice(link_.state(), previewReturn_, notifier_.get(), speak_);
}

void DebugWorkshopModel::lockReturn() {
    const double value = previewReturn_;
    link_.update([value](core::AppState state) {
        return core::setPreferences(std::move(state),
                                    core::Json{{"debugReturnOverrideEnabled", true}, {"debugReturnOverrideValue", value}});
    });
}

void DebugWorkshopModel::unlockReturn() {
    link_.update([](core::AppState state) {
        return core::setPreferences(std::move(state), core::Json{{"debugReturnOverrideEnabled", false}});
    });
}

void DebugWorkshopModel::endPreviewOnPet() { broadcast(std::nullopt, static_cast<double>(clock_())); }

void DebugWorkshopModel::broadcastPreview() {
    if (lastToken_) broadcast(std::nullopt, *lastToken_);
    lastToken_ = settings_.previewToken();
    broadcast(settings_.previewAction(), *lastToken_);
}

void DebugWorkshopModel::broadcast(std::optional<std::string> action, double token) {
    if (!bus_) return;
    bus_->emitToAll(events::kDebugAction, events::DebugAction{std::move(action), token});
}

}  // namespace drovix::panels
