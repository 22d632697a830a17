// Dims whatever lies under an open dialog and closes the dialog when the user
// presses the backdrop itself; a press inside the dialog does not close it.
// Set `open` (or call close()) and put the dialog inside, usually with
// `anchors.centerIn: parent`. `closed` fires whenever a press or close() ends it.
import QtQuick

Rectangle {
    id: backdrop

    property bool open: false
    default property alias content: holder.data
    signal closed()

    function close() {
        if (!open) return
        open = false
        closed()
    }

    anchors.fill: parent
    visible: open
    color: Theme.backdrop
    z: 100

    MouseArea {
        anchors.fill: parent
        // Takes every press, so nothing under the backdrop reacts while it shows.
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: function (wheel) { wheel.accepted = true }
        onPressed: function (mouse) {
            if (!backdrop.pressIsInsideDialog(mouse.x, mouse.y))
                backdrop.close()
        }
    }

    function pressIsInsideDialog(x, y) {
        for (let i = 0; i < holder.children.length; ++i) {
            const child = holder.children[i]
            if (!child.visible) continue
            const p = backdrop.mapToItem(child, x, y)
            if (child.contains(p)) return true
        }
        return false
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
