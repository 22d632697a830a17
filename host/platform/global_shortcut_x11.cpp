// The X11 backend: a passive grab of the key on the root window. The X
// server then sends the press to this client whichever window has the focus,
// and it arrives on Qt's own xcb connection, where a native event filter
// picks it out before Qt looks for a window to give it to.
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "host/platform/global_shortcut.h"
#include "host/platform/x11_keys.h"

namespace drovix {
namespace {

// A press this soon after the last one is the key repeating while held.
constexpr qint64 kRepeatMs = 350;

class X11GlobalShortcut final : public GlobalShortcut, public QAbstractNativeEventFilter {
public:
    X11GlobalShortcut(xcb_connection_t* connection, QObject* parent)
        : GlobalShortcut(parent), connection_(connection) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        qGuiApp->installNativeEventFilter(this);
    }
    ~X11GlobalShortcut() override {
        qGuiApp->removeNativeEventFilter(this);
        ungrab();
    }

    void bind(const std::optional<Shortcut>& shortcut) override {
        ungrab();
        State next = State::Off;
        if (shortcut) next = grab(*shortcut);
        if (next != state_) {
            state_ = next;
            emit stateChanged();
        }
    }
    State state() const override { return state_; }
    std::string backendName() const override { return "X11"; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (state_ != State::Active || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (press->detail != keycode_ || (press->state & kWantedMask) != modifiers_) return false;
        if (!sinceLast_.isValid() || sinceLast_.elapsed() >= kRepeatMs) {
            // After the filter returns: hiding windows from inside Qt's event
            // dispatch would reenter it.
            QTimer::singleShot(0, this, [this] { emit activated(); });
        }
        sinceLast_.start();
        return true;
    }

private:
    // Caps Lock and Num Lock are grabbed around: the combination works
    // whatever lock is on.
    static constexpr uint16_t kNumLock = XCB_MOD_MASK_2;
    static constexpr uint16_t kWantedMask =
        XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    static constexpr std::array<uint16_t, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, kNumLock,
                                                              XCB_MOD_MASK_LOCK | kNumLock};

    State grab(const Shortcut& shortcut) {
        const auto keysym = x11KeysymOf(shortcut.key);
        const auto keycode = keysym ? x11KeycodeOf(connection_, *keysym) : std::nullopt;
        if (!keycode) return State::Failed;
        keycode_ = *keycode;
        modifiers_ = x11ModifiersOf(shortcut);
        bool taken = false;
        for (uint16_t lock : kLockVariants) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 1, root_, modifiers_ | lock, keycode_,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (XcbError error{xcb_request_check(connection_, cookie)}) {
                taken = taken || error->error_code == XCB_ACCESS;
            }
        }
        grabbed_ = true;
        if (!taken) return State::Active;
        ungrab();
        return State::Taken;
    }

    void ungrab() {
        if (!grabbed_) return;
        for (uint16_t lock : kLockVariants) xcb_ungrab_key(connection_, keycode_, root_, modifiers_ | lock);
        xcb_flush(connection_);
        grabbed_ = false;
    }

    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };
    using XcbError = std::unique_ptr<xcb_generic_error_t, FreeDeleter>;

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    State state_ = State::Off;
    bool grabbed_ = false;
    xcb_keycode_t keycode_ = 0;
    uint16_t modifiers_ = 0;
    QElapsedTimer sinceLast_;
};

}  // namespace

std::unique_ptr<GlobalShortcut> makeX11GlobalShortcut(QObject* parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11GlobalShortcut>(x11->connection(), parent);
}

}  // namespace drovix
