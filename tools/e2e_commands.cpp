/*
 * Turns one-line text requests into actions on the running program's Qt windows and writes the
 * outcome to stderr. A window is found by its "label" property, and an object inside it by name
 * from the window's content item. Requests with several fields are split at spaces, so those
 * fields cannot contain any. Some calls leave something behind: the frame reports wait for a later
 * signal, and the chooser and link functions install handlers that answer later. Everything here
 * touches GUI objects, so it belongs on the GUI thread.
 */
#include "tools/e2e_commands.h"

#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/named_objects.h"
#include "panels/pet_store/folder_chooser.h"

namespace drovix::e2e {
namespace {

void report(const char* command, bool ok, const QString& detail) {
    std::fprintf(stderr, "%s %s %s\n", command, ok ? "done" : "failed", qPrintable(detail));
}

// Hidden windows are searched too, and the first match wins. A window without the property reads
// as an empty label, so an empty request can match one.
QQuickWindow* windowLabelled(const QString& label) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->property("label").toString() == label) return quick;
    }
    return nullptr;
}

// "window" names the window itself (to hide it as its close button would).
QObject* findInWindow(const QString& label, const QString& name) {
    QQuickWindow* window = windowLabelled(label);
    if (window && name == QLatin1String("window")) return window;
    return window ? core::findNamedObject(window->contentItem(), name) : nullptr;
}

// QDesktopServices calls its handler by method name, which needs a QObject with an invokable
// method; the .moc include at the end of the file supplies the meta-object code for it.
class UrlLog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void open(const QUrl& url) { std::fprintf(stderr, "open-url %s\n", qPrintable(url.toString())); }
};

}  // namespace

void timeNextFrame(const QString& request) {
    QQuickWindow* window = windowLabelled(request);
    if (!window) return report("frame", false, request);
    // The clock is shared with the lambda because it must outlive this function, which returns
    // before the frame arrives.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The lambda needs the connection that is only known once connect returns, so both sides share
    // a holder. Disconnecting through it makes the report fire once; if no frame is ever drawn,
    // nothing is printed.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [clock, connection, request] {
        QObject::disconnect(*connection);
        std::fprintf(stderr, "frame %s %.1f\n", qPrintable(request), clock->nsecsElapsed() / 1e6);
    });
}

// Reports wall-clock time, which a driver in another process can compare with its own start time.
// It catches the next frame after the call, so it has to be called before the window has drawn.
void reportFirstFrame(const QString& label) {
    QQuickWindow* window = windowLabelled(label);
    if (!window) return report("first-frame", false, label);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection, label] {
        QObject::disconnect(*connection);
        std::fprintf(stderr, "first-frame %s %lld\n", qPrintable(label),
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    });
}

// "PATH [LABEL]": the path may not contain spaces when a label follows.
void screenshotWindow(const QString& request) {
    QString path = request;
    QString label = QStringLiteral("pet");
    const auto parts = request.split(' ', Qt::SkipEmptyParts);
    // Only exactly two parts are read as path and label. "a b c.png" is therefore one path for the
    // pet window, while "a b.png" means path "a" and label "b.png".
    if (parts.size() == 2) {
        path = parts[0];
        label = parts[1];
    }
    QQuickWindow* window = windowLabelled(label);
    const bool saved = window && window->grabWindow().save(path, "PNG");
    std::fprintf(stderr, "screenshot %s %s\n", saved ? "saved" : "failed", qPrintable(path));
}

void resizeWindow(const QString& request) {
    const auto parts = request.split(' ', Qt::SkipEmptyParts);
    QQuickWindow* window = parts.size() == 3 ? windowLabelled(parts[0]) : nullptr;
    if (window) window->resize(parts[1].toInt(), parts[2].toInt());
    // "done" means the window was found and asked to resize, not that it has reached that size.
    report("resize", window != nullptr, request);
}

void reportGeometry(const QString& request) {
    QQuickWindow* window = windowLabelled(request.trimmed());
    if (!window) return report("geometry", false, request);
    // Includes the window manager's frame, so the size can be larger than the one given to resize.
    const QRect frame = window->frameGeometry();
    std::fprintf(stderr, "geometry %s %d %d %d %d visible=%d on-top=%d platform=%s screen=%s\n",
                 qPrintable(request.trimmed()), frame.x(), frame.y(), frame.width(), frame.height(),
                 window->isVisible() ? 1 : 0, window->flags().testFlag(Qt::WindowStaysOnTopHint) ? 1 : 0,
                 qPrintable(QGuiApplication::platformName()), qPrintable(window->screen() ? window->screen()->name() : QString()));
}

void invokeMethod(const QString& request) {
    const auto parts = request.split(' ', Qt::SkipEmptyParts);
    QObject* target = parts.size() >= 3 ? findInWindow(parts[0], parts[1]) : nullptr;
    if (!target) return report("invoke", false, request);
    const QStringList args = parts.mid(3);
    const QMetaObject* meta = target->metaObject();
    // Inherited methods come first in this list. The first one with the right name and argument
    // count decides: if a conversion fails, overloads further on are not tried.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != parts[2].toUtf8() || method.parameterCount() != args.size()) continue;
        // Each argument converted from its text to the parameter's type.
        std::vector<QVariant> values;
        for (int p = 0; p < args.size(); ++p) {
            QVariant value(args[p]);
            if (!value.convert(method.parameterMetaType(p))) return report("invoke", false, request);
            values.push_back(std::move(value));
        }
        // QMetaMethod::invoke takes ten argument slots, and the unused ones stay empty. The filled
        // ones point into values, which must stay alive and unchanged until the call returns.
        std::vector<QGenericArgument> generic(10);
        for (size_t p = 0; p < values.size(); ++p)
            generic[p] = QGenericArgument(values[p].typeName(), values[p].constData());
        // A direct call runs the method before the report is printed. Its return value is dropped,
        // so "done" says only that the call was made.
        const bool ok = method.invoke(target, Qt::DirectConnection, generic[0], generic[1], generic[2], generic[3],
                                      generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
        return report("invoke", ok, request);
    }
    report("invoke", false, request);
}

void answerFolderChoices(const QString& request) {
    std::optional<std::string> answer;
    // An empty optional stands for a cancelled dialog. The lambda keeps its own copy of the answer
    // and gives it for each later choice.
    if (request != QLatin1String("cancel")) answer = request.toStdString();
    panels::setScriptedFolderChooser([answer](const std::string&, panels::FolderAnswer done) { done(answer); });
    report("folder", !request.isEmpty(), request);
}

void answerFileChoices(const QString& request) {
    std::optional<std::string> answer;
    if (request != QLatin1String("cancel")) {
        const QFileInfo chosen(request);
        QString path = request;
        if (chosen.isDir()) {
            // QDir::Time sorts newest first. The file is picked now, not when the choice is asked
            // for, so one saved after this command is not seen. A folder without files leaves an
            // empty path, reported as failed.
            const auto newest = QDir(request).entryInfoList(QDir::Files, QDir::Time);
            path = newest.isEmpty() ? QString() : newest.front().filePath();
        }
        answer = path.toStdString();
    }
    panels::setScriptedFileChooser([answer](const std::string&, panels::FolderAnswer done) { done(answer); });
    report("file", answer && !answer->empty(), request);
}

void logOpenedUrls() {
    // Created once and owned by the application object, which must exist by the first call;
    // repeated calls register the same handler again.
    static UrlLog* log = new UrlLog(qApp);
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), log, "open");
}

void hoverItem(const QString& request) {
    const auto parts = request.split(' ', Qt::SkipEmptyParts);
    QQuickWindow* window = parts.size() == 2 ? windowLabelled(parts[0]) : nullptr;
    auto* target = qobject_cast<QQuickItem*>(window ? core::findNamedObject(window->contentItem(), parts[1]) : nullptr);
    if (!target || !target->isVisible()) return report("hover", false, request);
    // Goes from item to scene to screen coordinates. An unscaled 80 by 24 item at (100, 50) has
    // its centre at (140, 62) in the scene; a window at (300, 200) puts the pointer at (440, 262).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QCursor::setPos(window->screen(), window->mapToGlobal(centre.toPoint()));
    report("hover", true, request);
}

void setProperty(const QString& request) {
    const auto parts = request.split(' ', Qt::SkipEmptyParts);
    QObject* target = parts.size() == 4 ? findInWindow(parts[0], parts[1]) : nullptr;
    // The value is passed as text and Qt converts it to the property's type. QObject::setProperty
    // returns false for a name the class does not declare, so a misspelt property is reported as
    // failed.
    const bool ok = target && target->setProperty(parts[2].toUtf8().constData(), QVariant(parts[3]));
    report("set", ok, request);
}

}  // namespace drovix::e2e

#include "e2e_commands.moc"
