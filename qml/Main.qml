// The root of every window: `view` chooses what the window shows.
import QtQuick
import QtQuick.Window
import Drovix.Host
import Drovix.Pet

Window {
    id: root

    required property string label
    required property string view

    color: "transparent"

    // View name → what the window shows; the pet's view is the empty name and
    // the fallback. A new view is one entry here plus the module that makes it.
    // The settings and debug views are named by their file rather than their
    // type, so their QML (and everything it uses) is read only when their
    // window first shows; a type named here would be read with this file.
    readonly property string panelsFolder: "qrc:/qt-project.org/imports/Drovix/Panels/"
    readonly property var views: ({
        "": petView,
        "settings": panelsFolder + "settings/SettingsWindow.qml",
        "debug": panelsFolder + "debug/DebugWindow.qml",
        "compact-popover": popoverView
    })

    // The pet's view is made at once, and so is the popover's (it must hear
    // its mode before it first shows). The settings and debug views are made
    // when their window first shows, so a pet whose user never opens them
    // carries none of their cost; once made they stay and keep their state
    // while hidden.
    property bool shownOnce: false
    onVisibleChanged: if (visible) shownOnce = true

    Loader {
        id: content
        anchors.fill: parent
        active: root.view === "" || root.view === "compact-popover" || root.visible || root.shownOnce
        Component.onCompleted: {
            const chosen = root.views[root.view] ?? petView
            if (typeof chosen === "string")
                content.setSource(chosen, { hostWindow: root })
            else
                content.sourceComponent = chosen
        }
    }

    Component {
        id: petView
        PetWindow { hostWindow: root }
    }
    Component {
        id: popoverView
        CompactPopover { hostWindow: root }
    }

    // Auxiliary windows only hide on close; the pet view saves and exits.
    onClosing: function (close) {
        close.accepted = false
        if (root.label !== Host.windows.pet)
            root.hide()
    }
}
