#include "host/shell/window_manager.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

#include <vector>

#include "host/platform/window_form.h"
#include "host/shell/window_labels.h"

#include "host/platform/shell_log.h"

namespace drovix {

const std::vector<WindowSpec>& windowTable() {
    static const std::vector<WindowSpec> table = {
        {window_names::kPet, window_names::kPetView, QStringLiteral("啵啵鲸"), {208, 220}, {140, 170}, true, false, false,
         true, true},
        {window_names::kPreferences, window_names::kSettingsView, QStringLiteral("设置"), {820, 680}, {680, 500}, false, true,
         true, true, false},
        {window_names::kDebug, window_names::kDebugView, QStringLiteral("宠物调试"), {440, 780}, {420, 620}, false, true, true,
         true, false},
        {window_names::kCompactPopover, window_names::kCompactPopoverView, QStringLiteral("持仓速览"), {188, 194}, {}, true,
         false, false, false, false},
    };
    return table;
}

WindowManager::WindowManager(QQmlEngine& engine, QUrl rootQml, QObject* parent)
    : QObject(parent), engine_(engine), rootQml_(std::move(rootQml)) {}

WindowManager::~WindowManager() {
    for (auto& [label, win] : windows_) delete win.data();
}

Status WindowManager::ensureWindow(const WindowSpec& spec) {
    if (window(spec.label)) return success();

    QQmlComponent component(&engine_, rootQml_);
    // Qt 6.4 crashes creating from a component that failed to load.
    if (component.isError())
        return fail("cannot create window " + spec.label.toStdString() + ": " +
                    component.errorString().trimmed().toStdString());
    QObject* object = component.createWithInitialProperties({{"label", spec.label}, {"view", spec.view}});
    auto* win = qobject_cast<QQuickWindow*>(object);
    if (!win) {
        const QString why = component.isError() ? component.errorString() : QStringLiteral("root is not a window");
        delete object;
        return fail("cannot create window " + spec.label.toStdString() + ": " + why.trimmed().toStdString());
    }
    QQmlEngine::setObjectOwnership(win, QQmlEngine::CppOwnership);
    win->setParent(nullptr);

    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    if (spec.label == QLatin1String(window_names::kPet) || spec.label == QLatin1String(window_names::kCompactPopover))
        flags |= Qt::NoDropShadowWindowHint;
    // The popover only answers the pointer; taking focus when it shows would
    // pull the focus from whatever the user is typing in.
    if (spec.label == QLatin1String(window_names::kCompactPopover)) flags |= Qt::WindowDoesNotAcceptFocus;
    win->setFlags(flags);
    applyWindowForm(*win, {spec.alwaysOnTop, spec.showInTaskbar, spec.minimumSize, spec.resizable});
    win->setColor(Qt::transparent);
    win->setTitle(spec.title);
    win->resize(spec.size);
    if (spec.centred) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            win->setPosition(area.center() - QPoint(spec.size.width() / 2, spec.size.height() / 2));
        }
    }
    windows_[spec.label] = win;
    if (spec.visibleAtStart) win->show();
    qCInfo(lcShell) << "window" << spec.label << "created visible=" << win->isVisible();
    return success();
}

QQuickWindow* WindowManager::window(const QString& label) const {
    const auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.data();
}

QStringList WindowManager::labels() const {
    QStringList out;
    for (const auto& [label, win] : windows_)
        if (win) out << label;
    return out;
}

void WindowManager::bringToFront(const QString& label) {
    QQuickWindow* win = window(label);
    if (!win) return;
    // Anything that shows a window ends the boss key's hiding: the others
    // come back with it rather than stay hidden with no way back.
    if (hider_.hiding()) hider_.restore();
    if (win->windowStates() & Qt::WindowMinimized) win->setWindowStates(win->windowStates() & ~Qt::WindowMinimized);
    win->show();
    win->raise();
    win->requestActivate();
    qCInfo(lcShell) << "bring to front" << label;
}

void WindowManager::toggleAllHidden() {
    // The pet first, so it is shown first and the others open over it.
    const QString pet = QString::fromLatin1(window_names::kPet);
    std::vector<QWindow*> all = {window(pet)};
    for (const auto& [label, win] : windows_) {
        if (win && label != pet) all.push_back(win);
    }
    hider_.toggle(all);
    qCInfo(lcShell) << (hider_.hiding() ? "all windows hidden" : "hidden windows shown");
}

}  // namespace drovix
