#include "pet_window_controller.h"

#include "fx_rate_book.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "alert_check.h"
#include "app_context.h"
#include "broadcast_loop.h"
#include "dispatcher.h"
#include "event_names.h"
#include "key_value_store.h"
#include "news_poll.h"
#include "number_format.h"
#include "portfolio_sums.h"
#include "state_actions.h"
#include "usage_ping.h"
#include "window_labels.h"

Q_LOGGING_CATEGORY(lcPet, "drovix.pet", QtWarningMsg)

namespace drovix::pet {
namespace {

// A held-still drag stops the run; the next move starts it again.
constexpr int kDragQuietMs = 400;
constexpr int kNewsBadgeCap = 9;

int roundToInt(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PetWindowController::PetWindowController(QObject* parent)
    : PetWindowController(AppContext::current(), core::Timeline::system(), parent) {}

PetWindowController::PetWindowController(const AppContext* services, core::Timeline& timeline, QObject* parent)
    : QObject(parent), timeline_(timeline) {
    if (services) {
        bus_ = services->bus;
        dispatcher_ = services->dispatcher;
        localStorage_ = services->localStorage;
    }
    dragQuiet_ = timeline_.makeDelay([this] { setDragAction(std::nullopt); });
}

PetWindowController::~PetWindowController() {
    if (bus_)
        for (const auto id : listeners_) bus_->unlisten(id);
}

void PetWindowController::setWindow(QQuickWindow* window) {
    if (window_ == window) return;
    window_ = window;
    emit windowChanged();
    startIfReady();
}

void PetWindowController::setStore(core::DrovixStoreProvider* store) {
    if (store_ == store) return;
    store_ = store;
    emit storeChanged();
    startIfReady();
}

void PetWindowController::startIfReady() {
    if (started_ || !window_ || !store_) return;
    started_ = true;
    // The shell sizes, places and shows the window right after its content is
    // made; placing the pet before that would be undone.
    QTimer::singleShot(0, this, &PetWindowController::start);
}

LoopContext PetWindowController::loopContext() const {
    static const core::AppState kNoState;
    QPointer<core::DrovixStoreProvider> store = store_;
    CommandInvoker invoke;
    if (dispatcher_) {
        QPointer<Dispatcher> dispatcher = dispatcher_;
        invoke = [dispatcher](const std::string& command, const nlohmann::json& args,
                              std::function<void(Result<std::string>)> done) {
            if (dispatcher) dispatcher->invoke(command, args, std::move(done));
        };
    }
    return {StateAccess{[store]() -> const core::AppState& { return store ? store->state() : kNoState; },
                        [store] { return store && store->hydrated(); },
                        [store](std::function<core::AppState(core::AppState)> step) {
                            if (store) store->update(step);
                        }},
            std::move(invoke), &timeline_, bus_.data()};
}

void PetWindowController::makeLoops() {
    const LoopContext context = loopContext();
    auto feedback = std::make_unique<ReturnFeedbackLoop>(context);
    feedback_ = feedback.get();
    connect(feedback_, &ReturnFeedbackLoop::changed, this, &PetWindowController::feedbackChanged);
    loops_.push_back(std::move(feedback));

    auto poll = std::make_unique<QuotePoll>(context);
    poll_ = poll.get();
    connect(poll_, &QuotePoll::refreshingChanged, this, &PetWindowController::pollChanged);
    connect(poll_, &QuotePoll::errorChanged, this, &PetWindowController::pollChanged);
    loops_.push_back(std::move(poll));

    // Notifications and speech only inside the host shell, where the
    // session's bus and its speech and sound services are.
    std::shared_ptr<Notifier> notifier;
    if (dispatcher_) notifier = std::make_shared<DesktopNotifications>();
    speech::Speaker* speaker = dispatcher_ ? speech::Speaker::shared() : nullptr;
    loops_.push_back(std::make_unique<NewsPoll>(context, notifier));
    loops_.push_back(std::make_unique<AlertCheck>(context, notifier, speaker ? Speak(speaker->speakCallback()) : Speak{}));
    loops_.push_back(std::make_unique<UsagePing>(context, localStorage_.data()));
    loops_.push_back(std::make_unique<BroadcastLoop>(context, speaker));
}

void PetWindowController::start() {
    if (!window_ || !store_) return;

    placement_ = std::make_unique<PetPlacement>(*window_, localStorage_.data(), timeline_);
    placement_->setExpanded(false);
    pinned_ = store_->state().preferences.expandedWindowStaysOnTop;
    placement_->resizeCompactKeepingCentre(currentPetScale());
    placement_->placeCompactPet();
    placement_->applyForm(false, pinned_);

    popover_ = std::make_unique<CompactPopoverLink>(*window_, bus_.data(), timeline_, [] {
        return CompactPopoverLink::windowLabelled(QString::fromLatin1(window_names::kCompactPopover));
    });
    connect(this, &PetWindowController::compactPopoverWanted, this, [this](const QString& mode) {
        if (const auto wanted = popoverModeNamed(mode.toStdString())) popover_->show(*wanted);
    });
    connect(this, &PetWindowController::compactPopoverHideWanted, popover_.get(), &CompactPopoverLink::scheduleHide);
    connect(this, &PetWindowController::expandedChanged, this, [this] {
        if (expanded_) popover_->hideNow();
    });

    connect(window_, &QWindow::xChanged, this, &PetWindowController::onWindowMoved);
    connect(window_, &QWindow::yChanged, this, &PetWindowController::onWindowMoved);
    connect(window_, &QWindow::widthChanged, this, [this] { placement_->windowResized(); });
    connect(window_, &QWindow::heightChanged, this, [this] { placement_->windowResized(); });
    connect(store_, &core::DrovixStoreProvider::stateChanged, this, &PetWindowController::onStateChanged);
    connect(store_, &core::DrovixStoreProvider::hydratedChanged, this, &PetWindowController::onHydrated);
    connect(store_, &core::DrovixStoreProvider::displayedReturnChanged, this, [this] {
        emit figuresChanged();
        logBadge();
    });

    if (bus_) {
        listeners_.push_back(bus_->listen(events::kExitRequested, [this](const nlohmann::json&) { requestExit(); }));
        listeners_.push_back(bus_->listen(events::kDebugAction, [this](const nlohmann::json& payload) {
            const auto event = payload.get<events::DebugAction>();
            debugAction_ = event.action;
            if (event.action)
                debugToken_ = QVariant(event.token.value_or(static_cast<double>(timeline_.now())));
            emit feedbackChanged();
        }));
        listeners_.push_back(bus_->listen(events::kTogglePreference, [this](const nlohmann::json& payload) {
            const auto key = payload.is_object() ? payload.value("key", std::string()) : std::string();
            // Only the tray's switches: the bus is no back door to every preference.
            if (key != "hideAmounts" && key != "quietMode") return;
            if (store_ && store_->hydrated()) togglePreference(QString::fromStdString(key));
        }));
    }

    makeLoops();
    resetPetView();
    for (const auto& loop : loops_) loop->start();
    if (store_->hydrated()) onHydrated();
    logBadge();
}

// ---- the figures --------------------------------------------------------

core::FigureLook PetWindowController::look() const {
    return store_ ? core::figureLookOf(store_->state().preferences) : core::FigureLook{};
}

QString PetWindowController::returnText() const {
    // With the percentages hidden the badge goes: the pet shows its mood only.
    if (!store_ || look().hidePercent) return {};
    return QString::fromStdString(look().signedPercent(store_->displayedReturn()));
}

QString PetWindowController::returnLabel() const { return store_ ? store_->displayedReturnLabel() : QString(); }

QColor PetWindowController::badgeColor() const {
    if (!store_) return {};
    const auto tone = look().tone(store_->displayedReturn());
    // The badge uses a deeper green than the figures so white type stays
    // legible; the quiet look's badge is the plain dark pill of the menus.
    if (tone == core::Tone::Neutral) return QColor(0x1B, 0x22, 0x30, roundToInt(0.9 * 255));
    return tone == core::Tone::Red ? QColor(0xFF, 0x46, 0x50, roundToInt(0.93 * 255))
                                   : QColor(0x14, 0x91, 0x4F, roundToInt(0.94 * 255));
}

QColor PetWindowController::returnTone() const {
    if (!store_) return {};
    return QColor(QString::fromStdString(look().color(store_->displayedReturn())));
}

QString PetWindowController::totalValueText() const {
    if (!store_) return {};
    return QString::fromStdString(
        look().money(core::formatMoney(core::totalHoldingsValue(store_->state(), core::FxRateBook::shared().rates()))));
}

int PetWindowController::newsBadgeCount() const {
    return store_ ? core::unhiddenNewsCount(store_->state(), kNewsBadgeCap) : 0;
}

bool PetWindowController::bubbleShown() const {
    // The quiet look pops no bubble; hidden percentages leave it nothing to say.
    return !expanded_ && store_ && store_->state().preferences.returnChangeBubbleEnabled && !look().quiet() &&
           !look().hidePercent && feedback_ && feedback_->bubble().has_value();
}

QString PetWindowController::bubbleHeadline() const {
    const auto bubble = feedback_ ? feedback_->bubble() : std::nullopt;
    if (!bubble) return {};
    // The holding return moves with the same prices; the caption tells the two apart.
    const bool holding = store_ && store_->state().preferences.returnDisplayMode == "holdingReturn" &&
                         !store_->state().preferences.debugReturnOverrideEnabled;
    return QString::fromStdString((holding ? "持有" : "") + pet::bubbleHeadline(bubble->delta));
}

QString PetWindowController::bubbleDeltaText() const {
    const auto bubble = feedback_ ? feedback_->bubble() : std::nullopt;
    return bubble ? QString::fromStdString(look().signedPercent(bubble->delta)) : QString();
}

QString PetWindowController::spriteAction() const {
    const auto alert = feedback_ ? feedback_->alertAction() : std::nullopt;
    // The quiet look keeps the pet still on a rise or fall; a price alert
    // still runs, as its notification still shows.
    const auto moved = feedback_ && !look().quiet() ? feedback_->returnAction() : std::nullopt;
    const auto action = pet::spriteAction(debugAction_, dragAction_, alert, moved);
    return action ? QString::fromStdString(*action) : QString();
}

void PetWindowController::logBadge() {
    if (!store_) return;
    // With the percentages hidden there is no badge; the line still marks hydration.
    const QString text = returnText().isEmpty() ? QStringLiteral("hidden") : returnText();
    const QString line = text + (store_->hydrated() ? QStringLiteral(" hydrated") : QStringLiteral(" sample"));
    if (line == loggedBadge_) return;
    loggedBadge_ = line;
    qCInfo(lcPet).noquote() << "badge" << line;
}

// ---- state --------------------------------------------------------------

void PetWindowController::onHydrated() {
    if (!store_ || !store_->hydrated()) return;
    if (!expanded_) resetPetView();
    for (const auto& loop : loops_) loop->onHydrated();
    onStateChanged();
    logBadge();
}

void PetWindowController::onStateChanged() {
    if (!store_) return;
    const auto& state = store_->state();

    if (state.preferences.expandedWindowStaysOnTop != pinned_) {
        pinned_ = state.preferences.expandedWindowStaysOnTop;
        emit pinnedChanged();
        if (expanded_ && placement_) placement_->applyForm(true, pinned_);
    }
    if (placement_ && store_->hydrated() && !expanded_ && placement_->appliedScale() != currentPetScale())
        placement_->resizeCompactKeepingCentre(currentPetScale());
    for (const auto& loop : loops_) loop->onStateChanged();
    announceShellPreferences();
    emit figuresChanged();
    emit feedbackChanged();
}

void PetWindowController::announceShellPreferences() {
    // The sample state before hydration is not the user's.
    if (!bus_ || !store_ || !store_->hydrated()) return;
    const auto& p = store_->state().preferences;
    const events::ShellPreferences now{p.hideAmounts, p.quietMode, p.bossKeyShortcut};
    if (announcedShell_ == now) return;
    announcedShell_ = now;
    bus_->emitToAll(events::kShellPreferences, now);
}

double PetWindowController::currentPetScale() const {
    if (!store_) return 1;
    const auto& state = store_->state();
    const auto it = state.petSettings.find(state.selectedPetID);
    const double own = it == state.petSettings.end() ? 1.0 : it->second.scale;
    return own * petScaleFactor();
}

void PetWindowController::resetPetView() {
    gesture_ = PointerGesture();
    dragAction_.reset();
    debugAction_.reset();
    menuPosition_.reset();
    if (feedback_) {
        feedback_->setActive(!expanded_);
        feedback_->reset();
    }
    emit feedbackChanged();
    emit menuChanged();
}

void PetWindowController::setDragAction(std::optional<std::string> action) {
    if (dragAction_ == action) return;
    dragAction_ = std::move(action);
    emit feedbackChanged();
}

// ---- pointer ------------------------------------------------------------

void PetWindowController::pointerPressed(qreal x, qreal y, bool primary, bool onButton) {
    closeContextMenu();  // a press anywhere else dismisses the menu
    gesture_.press({x, y}, primary, onButton);
}

void PetWindowController::pointerMoved(qreal x, qreal y, bool buttonDown) {
    if (!buttonDown) {
        // The system drag gives no end notice; the pointer moving over the pet
        // with no button held says it is over.
        if (gesture_.dragging()) {
            gesture_.dragEnded();
            setDragAction(std::nullopt);
        }
        return;
    }
    if (const auto run = gesture_.move({x, y})) {
        closeContextMenu();
        setDragAction(run);
        if (window_) window_->startSystemMove();
    }
}

void PetWindowController::pointerReleased(bool primary, bool onButton) {
    const bool wasDragging = gesture_.dragging();
    const bool click = gesture_.release(primary, onButton);
    if (wasDragging) {
        gesture_.dragEnded();
        setDragAction(std::nullopt);
    }
    if (click) expand();
}

void PetWindowController::pointerEntered() {
    if (hovered_) return;
    hovered_ = true;
    emit hoveredChanged();
    emit compactPopoverWanted(QStringLiteral("positions"));
}

void PetWindowController::pointerExited() {
    if (hovered_) {
        hovered_ = false;
        emit hoveredChanged();
    }
    closeContextMenu();
    emit compactPopoverHideWanted();
}

void PetWindowController::openContextMenu(qreal x, qreal y) {
    // The menu stays inside the window, however small the pet is shown.
    const qreal width = window_ ? window_->width() : 208;
    const qreal height = window_ ? window_->height() : 220;
    menuPosition_ = QPointF(std::clamp<qreal>(x, 0, std::max<qreal>(0, width - kContextMenuWidth)),
                            std::clamp<qreal>(y, 0, std::max<qreal>(0, height - kContextMenuHeight)));
    emit menuChanged();
}

void PetWindowController::closeContextMenu() {
    if (!menuPosition_) return;
    menuPosition_.reset();
    emit menuChanged();
}

void PetWindowController::togglePreference(const QString& key) {
    closeContextMenu();
    if (!store_) return;
    store_->update([name = key.toStdString()](core::AppState state) {
        return core::togglePreference(std::move(state), name);
    });
}

bool PetWindowController::amountsHidden() const { return store_ && store_->state().preferences.hideAmounts; }

bool PetWindowController::quietMode() const { return store_ && store_->state().preferences.quietMode; }

double PetWindowController::petScaleFactor() const { return quietMode() ? kQuietPetScale : 1.0; }

// ---- window -------------------------------------------------------------

void PetWindowController::onWindowMoved() {
    if (!window_ || !placement_) return;
    if (const auto run = gesture_.windowMoved(window_->x())) setDragAction(run);
    if (gesture_.dragging()) dragQuiet_->start(kDragQuietMs);
    placement_->windowMoved();
}

void PetWindowController::expand() {
    if (expanded_ || !window_ || !placement_) return;
    expanded_ = true;
    placement_->setExpanded(true);
    emit compactPopoverHideWanted();
    if (feedback_) feedback_->setActive(false);
    placement_->applyForm(true, pinned_);
    placement_->fitExpanded();
    emit expandedChanged();
    emit feedbackChanged();
}

void PetWindowController::collapse() {
    if (!expanded_ || !window_ || !placement_) return;
    expanded_ = false;
    placement_->setExpanded(false);
    placement_->applyForm(false, pinned_);
    placement_->resizeCompactKeepingCentre(currentPetScale());
    placement_->placeCompactPet();
    resetPetView();
    emit expandedChanged();
}

void PetWindowController::togglePin() {
    if (!store_) return;
    pinned_ = !pinned_;
    const bool pin = pinned_;
    store_->update([pin](core::AppState state) {
        return core::setPreferences(std::move(state), core::Json{{"expandedWindowStaysOnTop", pin}});
    });
    emit pinnedChanged();
    if (placement_) placement_->applyForm(expanded_, pinned_);
}

void PetWindowController::refreshQuotes() {
    if (poll_) poll_->refresh(true);
}

// ---- exit ---------------------------------------------------------------

void PetWindowController::requestExit() {
    if (exiting_) return;
    exiting_ = true;
    for (const auto& loop : loops_) loop->stop();
    if (store_) {
        if (const Status saved = store_->saveState(); !saved)
            qCWarning(lcPet).noquote() << "saving before exit failed:" << QString::fromStdString(saved.error());
    }
    qCInfo(lcPet) << "exit";
    emit exitApproved();
}

}  // namespace drovix::pet
