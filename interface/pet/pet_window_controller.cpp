#include "pet_window_controller.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <set>

#include "app_context.h"
#include "dispatcher.h"
#include "key_value_store.h"
#include "number_format.h"
#include "state_actions.h"

Q_LOGGING_CATEGORY(lcPet, "drovix.pet", QtWarningMsg)

namespace drovix::pet {
namespace {

constexpr char kDebugActionEvent[] = "drovix-debug-action";
constexpr char kExitRequestedEvent[] = "drovix-exit-requested";
// A held-still drag stops the run; the next move starts it again.
constexpr int kDragQuietMs = 400;

int roundToInt(double value) { return static_cast<int>(std::lround(value)); }

Monitor monitorOf(const QScreen* screen) {
    const double dpr = screen->devicePixelRatio();
    const QRect g = screen->geometry();
    return {QRect(roundToInt(g.x() * dpr), roundToInt(g.y() * dpr), roundToInt(g.width() * dpr),
                  roundToInt(g.height() * dpr)),
            dpr};
}

}  // namespace

PetWindowController::PetWindowController(QObject* parent) : PetWindowController(core::Timeline::system(), parent) {}

PetWindowController::PetWindowController(core::Timeline& timeline, QObject* parent) : QObject(parent) {
    clock_ = [&timeline] { return timeline.now(); };
    feedbackTimer_.setInterval(static_cast<int>(kFeedbackTickMs));
    connect(&feedbackTimer_, &QTimer::timeout, this, &PetWindowController::onFeedbackTick);
    expiryTimer_.setSingleShot(true);
    connect(&expiryTimer_, &QTimer::timeout, this, [this] {
        emit feedbackChanged();
        scheduleFeedbackExpiry();
    });
    dragQuietTimer_.setSingleShot(true);
    dragQuietTimer_.setInterval(kDragQuietMs);
    connect(&dragQuietTimer_, &QTimer::timeout, this, [this] { setDragAction(std::nullopt); });
    rememberPosition_ = timeline.makeDelay([this] { rememberPosition(); });
    rememberSize_ = timeline.makeDelay([this] { rememberExpandedSize(); });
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

void PetWindowController::start() {
    if (!window_ || !store_) return;

    localSet(kExpandedKey, "false");
    pinned_ = store_->state().preferences.expandedWindowStaysOnTop;
    resizeCompactKeepingCentre();
    placeCompactPet();
    applyForm();

    connect(window_, &QWindow::xChanged, this, &PetWindowController::onWindowMoved);
    connect(window_, &QWindow::yChanged, this, &PetWindowController::onWindowMoved);
    connect(window_, &QWindow::widthChanged, this, &PetWindowController::onWindowResized);
    connect(window_, &QWindow::heightChanged, this, &PetWindowController::onWindowResized);
    connect(store_, &core::DrovixStoreProvider::stateChanged, this, &PetWindowController::onStateChanged);
    connect(store_, &core::DrovixStoreProvider::hydratedChanged, this, &PetWindowController::onHydrated);
    connect(store_, &core::DrovixStoreProvider::displayedReturnChanged, this, [this] {
        emit figuresChanged();
        logBadge();
    });

    auto* context = AppContext::current();
    CommandInvoker invoke;
    if (context && context->dispatcher) {
        QPointer<Dispatcher> dispatcher = context->dispatcher;
        invoke = [dispatcher](const std::string& command, const nlohmann::json& args,
                              std::function<void(Result<std::string>)> done) {
            if (dispatcher) dispatcher->invoke(command, args, std::move(done));
        };
    }
    QPointer<core::DrovixStoreProvider> store = store_;
    static const core::AppState kNoState;
    poll_ = std::make_unique<QuotePoll>(
        StateAccess{[store]() -> const core::AppState& { return store ? store->state() : kNoState; },
                    [store] { return store && store->hydrated(); },
                    [store](std::function<core::AppState(core::AppState)> step) {
                        if (store) store->update(step);
                    }},
        std::move(invoke), [this] { return clock_(); });
    connect(poll_.get(), &QuotePoll::refreshingChanged, this, &PetWindowController::pollChanged);
    connect(poll_.get(), &QuotePoll::errorChanged, this, &PetWindowController::pollChanged);

    if (context && context->bus) {
        bus_ = context->bus;
        listeners_.push_back(bus_->listen(kExitRequestedEvent, [this](const nlohmann::json&) { requestExit(); }));
        listeners_.push_back(bus_->listen(kDebugActionEvent, [this](const nlohmann::json& payload) {
            const auto action = payload.is_object() ? payload.value("action", nlohmann::json()) : nlohmann::json();
            if (!action.is_string()) {
                debugAction_.reset();
            } else {
                debugAction_ = action.get<std::string>();
                const auto token = payload.value("token", nlohmann::json());
                debugToken_ = token.is_number() ? QVariant(token.get<double>())
                                                : QVariant(static_cast<double>(clock_()));
            }
            emit feedbackChanged();
        }));
    }

    resetPetView();
    poll_->start();
    if (store_->hydrated()) onHydrated();
    logBadge();
}

// ---- the figures --------------------------------------------------------

QString PetWindowController::returnText() const {
    return store_ ? QString::fromStdString(core::signedPercent(store_->displayedReturn())) : QString();
}

QString PetWindowController::returnLabel() const { return store_ ? store_->displayedReturnLabel() : QString(); }

QColor PetWindowController::badgeColor() const {
    if (!store_) return {};
    const auto tone = core::toneOf(store_->displayedReturn(), store_->state().preferences.priceColorStyle);
    // The badge uses a deeper green than the figures so white type stays legible.
    return tone == core::Tone::Red ? QColor(0xFF, 0x46, 0x50, roundToInt(0.93 * 255))
                                   : QColor(0x14, 0x91, 0x4F, roundToInt(0.94 * 255));
}

QColor PetWindowController::returnTone() const {
    if (!store_) return {};
    const auto tone = core::toneOf(store_->displayedReturn(), store_->state().preferences.priceColorStyle);
    return QColor(QString::fromUtf8(core::toneColor(tone).data(), static_cast<int>(core::toneColor(tone).size())));
}

QString PetWindowController::totalValueText() const {
    if (!store_) return {};
    double total = 0;
    for (const auto& position : store_->state().positions) total += position.value;
    return QString::fromStdString(core::formatMoney(total));
}

int PetWindowController::newsBadgeCount() const {
    if (!store_) return 0;
    const auto& state = store_->state();
    const std::set<std::string> hidden(state.hiddenNewsIDs.begin(), state.hiddenNewsIDs.end());
    const auto shown = std::count_if(state.news.begin(), state.news.end(),
                                     [&](const core::NewsItem& item) { return !hidden.count(item.id); });
    return static_cast<int>(std::min<long>(shown, 9));
}

bool PetWindowController::bubbleShown() const {
    return !expanded_ && store_ && store_->state().preferences.returnChangeBubbleEnabled &&
           feedback_.bubble(clock_()).has_value();
}

QString PetWindowController::bubbleHeadline() const {
    const auto bubble = feedback_.bubble(clock_());
    return bubble ? QString::fromStdString(pet::bubbleHeadline(bubble->delta)) : QString();
}

QString PetWindowController::bubbleDeltaText() const {
    const auto bubble = feedback_.bubble(clock_());
    return bubble ? QString::fromStdString(core::signedPercent(bubble->delta)) : QString();
}

QString PetWindowController::spriteAction() const {
    const core::EpochMs now = clock_();
    const auto action = pet::spriteAction(debugAction_, dragAction_, feedback_.alertAction(now), feedback_.returnAction(now));
    return action ? QString::fromStdString(*action) : QString();
}

void PetWindowController::logBadge() {
    const QString text = returnText();
    if (text == loggedBadge_ || !store_) return;
    loggedBadge_ = text;
    qCInfo(lcPet).noquote() << "badge" << text << (store_->hydrated() ? "hydrated" : "sample");
}

// ---- state --------------------------------------------------------------

void PetWindowController::onHydrated() {
    if (!store_ || !store_->hydrated()) return;
    // The sample return shown before the stored record arrived was never the
    // user's: measuring moves from it would report a jump that did not happen.
    if (!expanded_) resetPetView();
    if (poll_) poll_->onHydrated();
    onStateChanged();
    logBadge();
}

void PetWindowController::onStateChanged() {
    if (!store_) return;
    const auto& state = store_->state();

    if (state.preferences.expandedWindowStaysOnTop != pinned_) {
        pinned_ = state.preferences.expandedWindowStaysOnTop;
        emit pinnedChanged();
        if (expanded_) applyForm();
    }
    if (store_->hydrated() && !expanded_ && appliedScale_ != currentPetScale()) resizeCompactKeepingCentre();

    const FeedbackSettings settings = feedbackSettingsOf(state);
    if (settings != feedbackSettings_ || state.selectedPetID != feedbackPetId_) {
        feedbackSettings_ = settings;
        feedbackPetId_ = state.selectedPetID;
        if (feedbackTimer_.isActive()) feedbackTimer_.start();  // restart; references stay
    }
    if (store_->hydrated() && !expanded_) {
        feedback_.observeAlerts(state.priceAlerts, clock_());
        scheduleFeedbackExpiry();
    }
    emit figuresChanged();
    emit feedbackChanged();
}

double PetWindowController::currentPetScale() const {
    if (!store_) return 1;
    const auto& state = store_->state();
    const auto it = state.petSettings.find(state.selectedPetID);
    return it == state.petSettings.end() ? 1.0 : it->second.scale;
}

// ---- return feedback ----------------------------------------------------

void PetWindowController::resetPetView() {
    feedback_ = ReturnFeedback();
    gesture_ = PointerGesture();
    dragAction_.reset();
    debugAction_.reset();
    menuPosition_.reset();
    if (store_) {
        const core::EpochMs now = clock_();
        feedback_.reset(now, store_->displayedReturn());
        feedbackSettings_ = feedbackSettingsOf(store_->state());
        feedbackPetId_ = store_->state().selectedPetID;
        if (store_->hydrated()) feedback_.observeAlerts(store_->state().priceAlerts, now);
    }
    expiryTimer_.stop();
    if (!expanded_) feedbackTimer_.start();
    emit feedbackChanged();
    emit menuChanged();
}

void PetWindowController::onFeedbackTick() {
    if (!store_ || expanded_) return;
    feedback_.tick(clock_(), store_->displayedReturn(), feedbackSettings_);
    emit feedbackChanged();
    scheduleFeedbackExpiry();
}

void PetWindowController::scheduleFeedbackExpiry() {
    const core::EpochMs now = clock_();
    if (const auto next = feedback_.nextExpiry(now))
        expiryTimer_.start(static_cast<int>(std::max<core::EpochMs>(1, *next - now)));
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
    menuPosition_ = QPointF(std::min<qreal>(x, 70), std::min<qreal>(y, 165));
    emit menuChanged();
}

void PetWindowController::closeContextMenu() {
    if (!menuPosition_) return;
    menuPosition_.reset();
    emit menuChanged();
}

// ---- window -------------------------------------------------------------

void PetWindowController::onWindowMoved() {
    if (!window_) return;
    if (const auto run = gesture_.windowMoved(window_->x())) setDragAction(run);
    if (gesture_.dragging()) dragQuietTimer_.start();
    if (!expanded_) rememberPosition_->start(kRememberDelayMs);
}

void PetWindowController::onWindowResized() {
    if (expanded_) rememberSize_->start(kRememberDelayMs);
}

void PetWindowController::rememberPosition() {
    if (!window_ || expanded_) return;
    localSet(kCompactPositionKey, storedPositionText(physicalGeometry().position));
}

void PetWindowController::rememberExpandedSize() {
    if (!window_ || !expanded_) return;
    const QSize logical = window_->size();
    if (isRememberableExpandedSize(logical)) localSet(kExpandedSizeKey, storedSizeText(logical));
}

void PetWindowController::expand() {
    if (expanded_ || !window_) return;
    expanded_ = true;
    localSet(kExpandedKey, "true");
    emit compactPopoverHideWanted();
    feedbackTimer_.stop();
    expiryTimer_.stop();
    rememberPosition_->stop();
    applyForm();
    const QSize wanted = parseStoredExpandedSize(localGet(kExpandedSizeKey));
    const FitResult fit = fitAndCentre(wanted, currentMonitor());
    window_->resize(fit.logicalSize);
    if (fit.position) setPhysicalPosition(*fit.position);
    emit expandedChanged();
    emit feedbackChanged();
}

void PetWindowController::collapse() {
    if (!expanded_ || !window_) return;
    expanded_ = false;
    localSet(kExpandedKey, "false");
    rememberSize_->stop();
    applyForm();
    resizeCompactKeepingCentre();
    placeCompactPet();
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
    applyForm();
}

void PetWindowController::refreshQuotes() {
    if (poll_) poll_->refresh(true);
}

void PetWindowController::applyForm() {
    if (!window_) return;
    const bool onTop = expanded_ ? pinned_ : true;
    const bool inTaskbar = expanded_;
    Qt::WindowFlags flags = window_->flags();
    flags &= ~(Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    // A tool window keeps out of the taskbar on X11 and Wayland alike.
    flags |= inTaskbar ? Qt::Window : Qt::Tool;
    if (onTop) flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags of a shown window re-creates it on some platforms.
    if (flags != window_->flags()) window_->setFlags(flags);
    window_->setMinimumSize(expanded_ ? kExpandedMinimum : kCompactMinimum);
    window_->setProperty("resizable", expanded_);
}

void PetWindowController::resizeCompactKeepingCentre() {
    if (!window_) return;
    const double scale = currentPetScale();
    appliedScale_ = scale;
    const QSize logical = compactSize(scale);
    const auto monitor = currentMonitor();
    const WindowGeometry next =
        resizeKeepingCentre(physicalGeometry(), logical, window_->devicePixelRatio(), monitor);
    window_->resize(logical);
    setPhysicalPosition(next.position);
}

void PetWindowController::placeCompactPet() {
    if (!window_) return;
    const auto position = placeCompact(parseStoredPosition(localGet(kCompactPositionKey)), physicalGeometry().size,
                                       monitors(), currentMonitor());
    if (position) setPhysicalPosition(*position);
}

std::optional<Monitor> PetWindowController::currentMonitor() const {
    if (!window_ || !window_->screen()) return std::nullopt;
    return monitorOf(window_->screen());
}

std::vector<Monitor> PetWindowController::monitors() const {
    std::vector<Monitor> out;
    for (const QScreen* screen : QGuiApplication::screens()) out.push_back(monitorOf(screen));
    return out;
}

WindowGeometry PetWindowController::physicalGeometry() const {
    const double dpr = window_->devicePixelRatio();
    const QPoint p = window_->position();
    const QSize s = window_->size();
    return {QPoint(roundToInt(p.x() * dpr), roundToInt(p.y() * dpr)),
            QSize(roundToInt(s.width() * dpr), roundToInt(s.height() * dpr))};
}

void PetWindowController::setPhysicalPosition(QPoint position) {
    const double dpr = window_->devicePixelRatio();
    window_->setPosition(roundToInt(position.x() / dpr), roundToInt(position.y() / dpr));
}

// ---- exit ---------------------------------------------------------------

void PetWindowController::requestExit() {
    if (exiting_) return;
    exiting_ = true;
    if (poll_) poll_->stop();
    if (store_) {
        if (const Status saved = store_->saveState(); !saved)
            qCWarning(lcPet).noquote() << "saving before exit failed:" << QString::fromStdString(saved.error());
    }
    qCInfo(lcPet) << "exit";
    emit exitApproved();
}

// ---- page-local storage -------------------------------------------------

std::optional<std::string> PetWindowController::localGet(const char* key) const {
    auto* context = AppContext::current();
    if (!context || !context->localStorage) return std::nullopt;
    const auto value = context->localStorage->get(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

void PetWindowController::localSet(const char* key, const std::string& value) {
    if (auto* context = AppContext::current(); context && context->localStorage) context->localStorage->set(key, value);
}

}  // namespace drovix::pet
