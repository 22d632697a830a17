// Creates and finds the program's four windows. Every window is the same QML
// root, told its label and which view to show.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QUrl>

#include <map>
#include <vector>

#include "host/commands/result.h"
#include "host/platform/window_hider.h"

class QQmlEngine;

namespace drovix {

struct WindowSpec {
    QString label;
    QString view;  // "" for the pet window
    QString title;
    QSize size;
    QSize minimumSize;  // empty: none
    bool alwaysOnTop;
    bool showInTaskbar;
    bool resizable;
    bool centred;
    bool visibleAtStart;
};

// The four windows in creation order: pet first, then the hidden ones.
const std::vector<WindowSpec>& windowTable();

class WindowManager : public QObject {
    Q_OBJECT
public:
    WindowManager(QQmlEngine& engine, QUrl rootQml, QObject* parent = nullptr);
    ~WindowManager() override;  // windows go before the engine that made them

    // Creates the window of `spec` unless one with its label exists.
    Status ensureWindow(const WindowSpec& spec);

    QQuickWindow* window(const QString& label) const;
    QStringList labels() const;

    // Unminimise, show and focus, each step's failure ignored; nothing when
    // no window has the label.
    void bringToFront(const QString& label);

    // The boss key: hides every shown window, or shows them again where
    // they were.
    void toggleAllHidden();
    bool allHidden() const { return hider_.hiding(); }

private:
    QQmlEngine& engine_;
    QUrl rootQml_;
    std::map<QString, QPointer<QQuickWindow>> windows_;
    WindowHider hider_;
};

}  // namespace drovix
