// The pet window's state machine: compact (the pet, with a pointer gesture
// and a context menu at most) or expanded (the holdings panel), pinned or
// not, and exiting once, after saving. A click expands, a drag moves the
// window while the pet runs, the panel collapses it; PetPlacement places and
// forms the window in each state, and the loops (PetLoops) hear its start,
// hydration, every state change and its exit. What the compact pet shows is
// others' work: the figures are PetBadge's, the sprite's action is
// PetSpriteCue's, and the compact popover follows this class itself
// (CompactPopoverLink::follow). The services come from the AppContext.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

#include "core/store_provider.h"
#include "core/timeline.h"
#include "host/platform/event_bus.h"
#include "pet/pet_loops.h"
#include "pet/pointer_gesture.h"

namespace drovix {
struct AppContext;
class Dispatcher;
class KeyValueStore;
namespace speech {
class Speaker;
}
}  // namespace drovix

namespace drovix::pet {

class CompactPopoverLink;
class Notifier;
class PetPlacement;
class PetSpriteCue;

// The context menu's size, as PetWindow.qml lays it out.
inline constexpr qreal kContextMenuWidth = 116;
inline constexpr qreal kContextMenuHeight = 100;

class PetWindowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(drovix::core::DrovixStoreProvider* store READ store WRITE setStore NOTIFY storeChanged)

    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(bool pinned READ pinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)

    // The action handed to the sprite ("" for none).
    Q_PROPERTY(QString spriteAction READ spriteAction NOTIFY feedbackChanged)
    Q_PROPERTY(QVariant spriteRestartToken READ spriteRestartToken NOTIFY feedbackChanged)
    // While every held market is shut: why, and when trading resumes
    // ("休市 · 春节 · 2月15日 09:30 开市"); empty otherwise.
    Q_PROPERTY(QString restText READ restText NOTIFY feedbackChanged)

    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY menuChanged)
    Q_PROPERTY(QPointF menuPosition READ menuPosition NOTIFY menuChanged)

    // For the expanded view: the quote poll, its busy flag, error and
    // refresh; none before the window starts.
    Q_PROPERTY(drovix::pet::QuotePoll* quotes READ quotes NOTIFY quotesChanged)
    // The outside sources' outage notice for the status line; made with the quote poll.
    Q_PROPERTY(drovix::pet::SourceHealthWatch* sourceHealth READ sourceHealth NOTIFY quotesChanged)

public:
    // Made by QML: the services installed at that moment, the system clock.
    explicit PetWindowController(QObject* parent = nullptr);
    // Services and time of the caller's (tests).
    PetWindowController(const AppContext* services, core::Timeline& timeline, QObject* parent = nullptr);
    ~PetWindowController() override;

    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    core::DrovixStoreProvider* store() const { return store_; }
    void setStore(core::DrovixStoreProvider* store);

    bool expanded() const { return expanded_; }
    bool pinned() const { return pinned_; }
    bool hovered() const { return hovered_; }
    QString spriteAction() const;
    QVariant spriteRestartToken() const;
    QString restText() const;
    bool menuOpen() const { return menuPosition_.has_value(); }
    QPointF menuPosition() const { return menuPosition_.value_or(QPointF()); }
    QuotePoll* quotes() const { return loops_ ? &loops_->quotes() : nullptr; }
    SourceHealthWatch* sourceHealth() const { return loops_ ? &loops_->sources() : nullptr; }
    // The bubble's and the sprite's source; none before the window starts.
    const ReturnFeedbackLoop* feedback() const { return loops_ ? &loops_->feedback() : nullptr; }
    // The closing sentence's bubble; none before the window starts.
    const ClosingTell* closingTell() const { return loops_ ? &loops_->closingTell() : nullptr; }

    // Pointer input on the compact pet, in window coordinates. `onButton`:
    // the event is on a quick-action button.
    Q_INVOKABLE void pointerPressed(qreal x, qreal y, bool primary, bool onButton);
    Q_INVOKABLE void pointerMoved(qreal x, qreal y, bool buttonDown);
    Q_INVOKABLE void pointerReleased(bool primary, bool onButton);
    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();
    Q_INVOKABLE void openContextMenu(qreal x, qreal y);
    Q_INVOKABLE void closeContextMenu();
    // A switch among the preferences ("hideAmounts", "quietMode"), from the
    // context menu; the menu closes.
    Q_INVOKABLE void togglePreference(const QString& key);

    Q_INVOKABLE void expand();
    Q_INVOKABLE void collapse();
    Q_INVOKABLE void togglePin();
    // Saves the state, then asks the view to end the process (exitApproved).
    // Only the first request counts.
    Q_INVOKABLE void requestExit();

signals:
    void windowChanged();
    void storeChanged();
    void expandedChanged();
    void pinnedChanged();
    void hoveredChanged();
    void feedbackChanged();
    void menuChanged();
    void quotesChanged();
    // The state is saved (or saving failed): the view ends the process now.
    void exitApproved();
    // Asks the compact popover to show in `mode` ("positions" or "news"), or
    // to hide after its delay unless the pointer comes back.
    void compactPopoverWanted(const QString& mode);
    void compactPopoverHideWanted();

private:
    void startIfReady();
    void start();
    void listen();
    void onStateChanged();
    void onHydrated();
    void resetPetView();
    void onWindowMoved();
    void endDrag();
    double currentPetScale() const;

    // Services, handed over once.
    QPointer<EventBus> bus_;
    QPointer<Dispatcher> dispatcher_;
    QPointer<KeyValueStore> localStorage_;
    std::shared_ptr<Notifier> notifier_;
    QPointer<speech::Speaker> speaker_;
    core::Timeline& timeline_;

    QPointer<QQuickWindow> window_;
    QPointer<core::DrovixStoreProvider> store_;
    std::unique_ptr<PetPlacement> placement_;
    std::unique_ptr<CompactPopoverLink> popover_;
    std::unique_ptr<PetLoops> loops_;
    std::vector<EventBus::ListenerId> listeners_;
    bool started_ = false;
    bool exiting_ = false;

    bool expanded_ = false;
    bool pinned_ = false;
    bool hovered_ = false;

    // View state of the compact pet, made anew each time it is shown.
    PointerGesture gesture_;
    std::unique_ptr<PetSpriteCue> cue_;
    std::optional<QPointF> menuPosition_;
};

}  // namespace drovix::pet
