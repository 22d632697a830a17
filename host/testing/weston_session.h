// A Weston compositor as a test's desktop session. The headless backend is a
// single screen with nothing drawn; the X11 backend draws each output as a
// window on the test's own X server, which is how a test gets several
// monitors of different sizes (Xvfb alone shows Qt a single screen, even with
// Xinerama). With XWayland, X clients see one RandR monitor per output.
#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace drovix::testing {

class WestonSession {
public:
    // `runtimeDir` is the XDG_RUNTIME_DIR the compositor and its clients share.
    explicit WestonSession(QString runtimeDir);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    static constexpr char kSocket[] = "drovix-wl";

    // One headless screen. With `xwayland`, answers the X display it offers
    // (else an empty text); none when Weston did not come up.
    std::optional<QString> startHeadless(QSize screen, bool xwayland);
    // One output per size, left to right in this order, drawn on the X
    // display of this process's DISPLAY; always with XWayland. Answers its
    // X display.
    std::optional<QString> startOutputs(const std::vector<QSize>& outputs);
    void stop();

private:
    std::optional<QString> start(const QStringList& args, bool xwayland, const QString& hostDisplay);

    QString runtimeDir_;
    QProcess weston_;
};

}  // namespace drovix::testing
