// The root of every window: `view` chooses what the window shows.
import QtQuick
import QtQuick.Window
import Drovix.Host
import Drovix.Pet
import Drovix.Panels

Window {
    id: root

    required property string label
    required property string view

    color: "transparent"

    // View name → what the window shows; the pet's view is the empty name and
    // the fallback. A new view is one entry here plus the module that makes it.
    readonly property var views: ({
        "": petView,
        "settings": settingsView,
        "debug": debugView,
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
        anchors.fill: parent
        active: root.view === "" || root.view === "compact-popover" || root.visible || root.shownOnce
        sourceComponent: root.views[root.view] ?? petView
    }

    Component {
        id: petView
        PetWindow { hostWindow: root }
    }
    Component {
        id: settingsView
        SettingsWindow { hostWindow: root }
    }
    Component {
        id: debugView
        DebugWindow { hostWindow: root }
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
