/*
 * Runs the pet window from its first placement to exit, turning pointer input, store changes and
 * bus events into calls on the placement, the loops and the sprite cue. Nothing is built until
 * both a window and a store are set; start() then makes the loops first, places the window, and
 * only afterwards connects the window and store signals. The expanded and pinned flags are held
 * here and pushed to the placement, always before the window's size changes. Views learn of it
 * through the notify signals, of which feedbackChanged covers the sprite and the rest text.
 */
#include "pet/pet_window_controller.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

#include "state/market_rest.h"
#include "state/pet_actions.h"
#include "state/state_actions.h"
#include "host/platform/app_context.h"
#include "host/platform/dispatcher.h"
#include "host/platform/event_names.h"
#include "host/platform/key_value_store.h"
#include "host/shell/window_labels.h"
#include "pet/compact_popover_link.h"
#include "pet/pet_badge.h"
#include "pet/pet_placement.h"
#include "pet/pet_sprite_cue.h"
#include "speech/speaker.h"

// The default threshold is warning, so a failed save is printed while the info line at exit shows
// only when logging rules enable it.
Q_LOGGING_CATEGORY(lcPet, "drovix.pet", QtWarningMsg)

namespace drovix::pet {

PetWindowController::PetWindowController(QObject* parent)
    : PetWindowController(AppContext::current(), core::Timeline::system(), parent) {}

PetWindowController::PetWindowController(const AppContext* services, core::Timeline& timeline, QObject* parent)
    : QObject(parent), timeline_(timeline) {
    if (services) {
        bus_ = services->bus;
        dispatcher_ = services->dispatcher;
        localStorage_ = services->localStorage;
        notifier_ = services->notifier;
        speaker_ = services->speaker;
        bindReturnsHistory(services->dataDir);
        bindLearnedMarketDays(services->dataDir);
    }
    // Made here and not in start(), because spriteAction() and resetPetView() use the cue without
    // a null check and the view may read the action before the window starts.
    cue_ = std::make_unique<PetSpriteCue>(bus_.data(), timeline_);
    connect(cue_.get(), &PetSpriteCue::changed, this, &PetWindowController::feedbackChanged);
}

PetWindowController::~PetWindowController() {
    // The bus pointer clears itself when the bus is destroyed first, and there is then nothing to
    // unlisten from.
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
    // Window and store may come in either order; the second one to arrive gets past this test. The
    // flag is never cleared, so start() is scheduled at most once.
    if (started_ || !window_ || !store_) return;
    started_ = true;
    // The shell sizes, places and shows the window right after its content is
    // made; placing the pet before that would be undone.
    QTimer::singleShot(0, this, &PetWindowController::start);
}

void PetWindowController::start() {
    // Both are guarded pointers and may have become null while the call waited for the event loop.
    if (!window_ || !store_) return;

    loops_ = std::make_unique<PetLoops>(loopContext(store_, dispatcher_, timeline_, bus_.data()),
                                        LoopServices{notifier_, speaker_.data(), localStorage_.data()});
    connect(&loops_->feedback(), &ReturnFeedbackLoop::changed, this, &PetWindowController::feedbackChanged);
    connect(&loops_->closingTell(), &ClosingTell::changed, this, &PetWindowController::feedbackChanged);
    // quotes() and sourceHealth() returned null until the loops existed, so their bindings have to
    // be read again now.
    emit quotesChanged();

    placement_ = std::make_unique<PetPlacement>(*window_, localStorage_.data(), timeline_);
    placement_->setExpanded(false);
    pinned_ = store_->state().preferences.expandedWindowStaysOnTop;
    // Resizing about the centre can shift the window, so the placement comes after it and has the
    // last word on the position.
    placement_->resizeCompactKeepingCentre(currentPetScale());
    placement_->placeCompactPet();
    placement_->applyForm(false, pinned_);

    popover_ = std::make_unique<CompactPopoverLink>(*window_, bus_.data(), timeline_, [] {
        return CompactPopoverLink::windowLabelled(QString::fromLatin1(window_names::kCompactPopover));
    });
    popover_->follow(*this);

    // Connected only now, so the moves and resizes of the first placement are not handled as if
    // they came from a drag.
    connect(window_, &QWindow::xChanged, this, &PetWindowController::onWindowMoved);
    connect(window_, &QWindow::yChanged, this, &PetWindowController::onWindowMoved);
    connect(window_, &QWindow::widthChanged, this, [this] { placement_->windowResized(); });
    connect(window_, &QWindow::heightChanged, this, [this] { placement_->windowResized(); });
    connect(store_, &core::DrovixStoreProvider::stateChanged, this, &PetWindowController::onStateChanged);
    connect(store_, &core::DrovixStoreProvider::hydratedChanged, this, &PetWindowController::onHydrated);
    listen();

    resetPetView();
    loops_->start();
    // A store hydrated before the connection above will not announce it again, so the handler is
    // called directly.
    if (store_->hydrated()) onHydrated();
}

void PetWindowController::listen() {
    if (!bus_) return;
    listeners_.push_back(bus_->listen(events::kExitRequested, [this](const nlohmann::json&) { requestExit(); }));
    listeners_.push_back(bus_->listen(events::kTogglePreference, [this](const nlohmann::json& payload) {
        // A payload that is no object, or has no key, gives the empty string, which the next test
        // drops.
        const auto key = payload.is_object() ? payload.value("key", std::string()) : std::string();
        // Only the tray's switches: the bus is no back door to every preference.
        if (key != "hideAmounts" && key != "quietMode") return;
        if (store_ && store_->hydrated()) togglePreference(QString::fromStdString(key));
    }));
}

QString PetWindowController::spriteAction() const {
    const bool quiet = store_ && core::figureLookOf(store_->state().preferences).quiet();
    // The cue's choice comes first; the resting look is only the fallback when it has none.
    const auto action = cue_->action(feedback(), quiet);
    if (action) return QString::fromStdString(*action);
    // A pet with shut markets waits for the open instead of idling.
    if (!restText().isEmpty()) return QString::fromUtf8(core::pet_actions::kWaiting);
    return {};
}

QString PetWindowController::restText() const {
    if (!store_ || !store_->hydrated()) return {};
    // Worked out from the clock on each read. Time passing emits nothing by itself, so bindings
    // reread it when feedbackChanged is emitted.
    return QString::fromStdString(core::marketRest(core::heldMarkets(store_->state()), timeline_.now()).text);
}

QVariant PetWindowController::spriteRestartToken() const { return cue_->restartToken(); }

void PetWindowController::onHydrated() {
    if (!store_ || !store_->hydrated()) return;
    if (!expanded_) resetPetView();
    loops_->onHydrated();
    // The scale is not applied before hydration, so this call catches up with the loaded one, and
    // with the loaded pin.
    onStateChanged();
}

void PetWindowController::onStateChanged() {
    if (!store_) return;
    const auto& state = store_->state();

    // togglePin() sets the flag before it updates the store, so its own change finds both equal
    // here and is not announced twice. In the compact form the new value is only kept, for the
    // next expand() to apply.
    if (state.preferences.expandedWindowStaysOnTop != pinned_) {
        pinned_ = state.preferences.expandedWindowStaysOnTop;
        emit pinnedChanged();
        if (expanded_ && placement_) placement_->applyForm(true, pinned_);
    }
    // An applied scale that is still empty compares unequal to every number, so the first pass
    // resizes. While expanded the scale is left alone; collapse() applies the current one.
    if (placement_ && store_->hydrated() && !expanded_ && placement_->appliedScale() != currentPetScale())
        placement_->resizeCompactKeepingCentre(currentPetScale());
    loops_->onStateChanged();
    emit feedbackChanged();
}

double PetWindowController::currentPetScale() const { return store_ ? compactPetScale(store_->state()) : 1; }

void PetWindowController::resetPetView() {
    gesture_ = PointerGesture();
    cue_->reset();
    menuPosition_.reset();
    if (loops_) {
        // Reads the expanded flag, so collapse() must clear it before calling this or the feedback
        // would stay inactive.
        loops_->feedback().setActive(!expanded_);
        loops_->feedback().reset();
    }
    // The cue's reset emits nothing, so the change is announced here.
    emit feedbackChanged();
    emit menuChanged();
}

void PetWindowController::pointerPressed(qreal x, qreal y, bool primary, bool onButton) {
    closeContextMenu();  // a press anywhere else dismisses the menu
    gesture_.press({x, y}, primary, onButton);
}

void PetWindowController::pointerMoved(qreal x, qreal y, bool buttonDown) {
    // The system drag gives no end notice; the pointer moving over the pet
    // with no button held says it is over.
    if (!buttonDown) {
        endDrag();
        return;
    }
    if (const auto run = gesture_.move({x, y})) {
        closeContextMenu();
        cue_->setDragRun(run);
        // The window system moves the window from here on; later changes of direction are
        // therefore read from the window's x in onWindowMoved().
        if (window_) window_->startSystemMove();
    }
}

void PetWindowController::pointerReleased(bool primary, bool onButton) {
    // The verdict is taken before endDrag() changes the gesture. A drag gives no click, so letting
    // go of the pet does not expand it.
    const bool click = gesture_.release(primary, onButton);
    endDrag();
    if (click) expand();
}

void PetWindowController::endDrag() {
    if (!gesture_.dragging()) return;
    gesture_.dragEnded();
    cue_->setDragRun(std::nullopt);
}

void PetWindowController::pointerEntered() {
    if (hovered_) return;
    hovered_ = true;
    emit hoveredChanged();
}

void PetWindowController::pointerExited() {
    if (hovered_) {
        hovered_ = false;
        emit hoveredChanged();
    }
    closeContextMenu();
}

void PetWindowController::openContextMenu(qreal x, qreal y) {
    // The menu stays inside the window, however small the pet is shown.
    const qreal width = window_ ? window_->width() : 208;
    const qreal height = window_ ? window_->height() : 220;
    // In a window of 208 by 220 the menu's corner is held to x 0 to 92 and y 0 to 120, so a click
    // at (200, 210) opens it at (92, 120). The inner maximum keeps the upper bound from going
    // below zero, where std::clamp would be undefined.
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

void PetWindowController::onWindowMoved() {
    if (!window_ || !placement_) return;
    if (const auto run = gesture_.windowMoved(window_->x())) cue_->setDragRun(run);
    // Each move under a drag renews the 400 ms wait before the run stops. Moves without a drag
    // reach only the placement.
    if (gesture_.dragging()) cue_->dragMoved();
    placement_->windowMoved();
}

void PetWindowController::expand() {
    if (expanded_ || !window_ || !placement_) return;
    expanded_ = true;
    // The placement learns the new form first, because the window's move and resize signals can
    // reach it while the steps below run.
    placement_->setExpanded(true);
    loops_->feedback().setActive(false);
    placement_->applyForm(true, pinned_);
    placement_->fitExpanded();
    emit expandedChanged();
    emit feedbackChanged();
}

void PetWindowController::collapse() {
    if (!expanded_ || !window_ || !placement_) return;
    expanded_ = false;
    placement_->setExpanded(false);
    // The form goes before the size: the expanded minimum of 360 by 280, as the tests see it, is
    // larger than the compact 208 by 220.
    placement_->applyForm(false, pinned_);
    placement_->resizeCompactKeepingCentre(currentPetScale());
    placement_->placeCompactPet();
    resetPetView();
    emit expandedChanged();
}

void PetWindowController::togglePin() {
    if (!store_) return;
    pinned_ = !pinned_;
    store_->update([pin = pinned_](core::AppState state) {
        return core::setPreferences(std::move(state), core::Json{{"expandedWindowStaysOnTop", pin}});
    });
    emit pinnedChanged();
    if (placement_) placement_->applyForm(expanded_, pinned_);
}

void PetWindowController::requestExit() {
    // The exit button and the bus event both end here, and the flag is never cleared, so a second
    // request does nothing.
    if (exiting_) return;
    exiting_ = true;
    if (loops_) loops_->stop();
    if (store_) {
        // A failed save is logged but does not hold up the exit; exitApproved follows either way.
        if (const Status saved = store_->saveState(); !saved)
            qCWarning(lcPet).noquote() << "saving before exit failed:" << QString::fromStdString(saved.error());
    }
    qCInfo(lcPet) << "exit";
    emit exitApproved();
}

}  // namespace drovix::pet
