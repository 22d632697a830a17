// The pet window's controller: wires the window, its state provider and its
// loops together. Each rule is a class of its own — placement and form
// (PetPlacement), the pointer gesture, the return feedback and the quote poll
// (loops over one LoopContext) — and this class only connects them to the
// window's signals and offers the view what it draws. A new loop is one line
// in makeLoops(); start, hydration, state changes and exit reach it through
// the WindowLoop hooks.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compact_popover_link.h"
#include "event_bus.h"
#include "event_names.h"
#include "number_format.h"
#include "pet_placement.h"
#include "pointer_gesture.h"
#include "quote_poll.h"
#include "return_feedback_loop.h"
#include "store_provider.h"
#include "timeline.h"

namespace drovix {
struct AppContext;
}

namespace drovix::pet {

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

    // The badge and its caption.
    Q_PROPERTY(QString returnText READ returnText NOTIFY figuresChanged)
    Q_PROPERTY(QString returnLabel READ returnLabel NOTIFY figuresChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY figuresChanged)
    Q_PROPERTY(QColor returnTone READ returnTone NOTIFY figuresChanged)
    Q_PROPERTY(QString totalValueText READ totalValueText NOTIFY figuresChanged)
    Q_PROPERTY(int newsBadgeCount READ newsBadgeCount NOTIFY figuresChanged)
    Q_PROPERTY(double petScaleFactor READ petScaleFactor NOTIFY figuresChanged)
    // The context menu's switches.
    Q_PROPERTY(bool amountsHidden READ amountsHidden NOTIFY figuresChanged)
    Q_PROPERTY(bool quietMode READ quietMode NOTIFY figuresChanged)

    // The bubble and the action handed to the sprite ("" for none).
    Q_PROPERTY(bool bubbleShown READ bubbleShown NOTIFY feedbackChanged)
    Q_PROPERTY(QString bubbleHeadline READ bubbleHeadline NOTIFY feedbackChanged)
    Q_PROPERTY(QString bubbleDeltaText READ bubbleDeltaText NOTIFY feedbackChanged)
    Q_PROPERTY(QString spriteAction READ spriteAction NOTIFY feedbackChanged)
    Q_PROPERTY(QVariant spriteRestartToken READ spriteRestartToken NOTIFY feedbackChanged)

    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY menuChanged)
    Q_PROPERTY(QPointF menuPosition READ menuPosition NOTIFY menuChanged)

    // For the expanded view: the poll's busy flag and error.
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY pollChanged)
    Q_PROPERTY(QString quoteError READ quoteError NOTIFY pollChanged)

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
    QString returnText() const;
    QString returnLabel() const;
    QColor badgeColor() const;
    QColor returnTone() const;
    // What the quiet look does to the pet's own scale (1 outside it).
    double petScaleFactor() const;
    QString totalValueText() const;
    int newsBadgeCount() const;
    bool bubbleShown() const;
    QString bubbleHeadline() const;
    QString bubbleDeltaText() const;
    QString spriteAction() const;
    QVariant spriteRestartToken() const { return debugToken_; }
    bool menuOpen() const { return menuPosition_.has_value(); }
    QPointF menuPosition() const { return menuPosition_.value_or(QPointF()); }
    bool isRefreshing() const { return poll_ && poll_->isRefreshing(); }
    QString quoteError() const { return poll_ ? poll_->error() : QString(); }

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
    bool amountsHidden() const;
    bool quietMode() const;

    Q_INVOKABLE void expand();
    Q_INVOKABLE void collapse();
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void refreshQuotes();
    // Saves the state, then asks the view to end the process (exitApproved).
    // Only the first request counts.
    Q_INVOKABLE void requestExit();

signals:
    void windowChanged();
    void storeChanged();
    void expandedChanged();
    void pinnedChanged();
    void hoveredChanged();
    void figuresChanged();
    void feedbackChanged();
    void menuChanged();
    void pollChanged();
    // The state is saved (or saving failed): the view ends the process now.
    void exitApproved();
    // Hooks of the compact popover: it shows in `mode` ("positions" or
    // "news"), and hides after its delay unless the pointer comes back.
    void compactPopoverWanted(const QString& mode);
    void compactPopoverHideWanted();

private:
    LoopContext loopContext() const;
    core::FigureLook look() const;
    void announceShellPreferences();
    void makeLoops();
    void startIfReady();
    void start();
    void onStateChanged();
    void onHydrated();
    void resetPetView();
    void setDragAction(std::optional<std::string> action);
    void onWindowMoved();
    double currentPetScale() const;
    void logBadge();

    // Services, handed over once.
    QPointer<EventBus> bus_;
    QPointer<Dispatcher> dispatcher_;
    QPointer<KeyValueStore> localStorage_;
    core::Timeline& timeline_;

    QPointer<QQuickWindow> window_;
    QPointer<core::DrovixStoreProvider> store_;
    std::unique_ptr<PetPlacement> placement_;
    std::unique_ptr<CompactPopoverLink> popover_;
    std::vector<std::unique_ptr<WindowLoop>> loops_;
    QuotePoll* poll_ = nullptr;                  // one of loops_
    ReturnFeedbackLoop* feedback_ = nullptr;     // one of loops_
    std::vector<EventBus::ListenerId> listeners_;
    bool started_ = false;
    bool exiting_ = false;

    bool expanded_ = false;
    bool pinned_ = false;
    bool hovered_ = false;

    // View state of the compact pet, made anew each time it is shown.
    PointerGesture gesture_;
    std::optional<std::string> dragAction_;
    std::optional<std::string> debugAction_;
    QVariant debugToken_;
    std::optional<QPointF> menuPosition_;
    QString loggedBadge_;
    std::unique_ptr<core::Delay> dragQuiet_;
    std::optional<events::ShellPreferences> announcedShell_;
};

}  // namespace drovix::pet
