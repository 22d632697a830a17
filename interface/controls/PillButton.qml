// A rounded pill: a tab, one choice of a segmented control, or a small
// toggle. `active` marks the chosen one, in `accent` (a dialog may have its
// own); pressing it again still fires `clicked`, the owner decides what that
// means.
import QtQuick

Rectangle {
    id: pill

    property string text: ""
    property string icon: ""     // an icon of the set before the label, e.g. the check of a chosen chip
    property bool active: false
    property color accent: Theme.accent
    signal clicked()

    implicitWidth: content.implicitWidth + 28
    implicitHeight: Theme.controlHeight
    radius: height / 2
    opacity: enabled ? 1 : 0.45
    color: active ? Qt.rgba(accent.r, accent.g, accent.b, 0.2) : area.containsMouse ? Theme.subtleHover : Theme.subtle
    border.color: active ? accent : Theme.border

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: active
    Accessible.onPressAction: if (enabled) pill.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 3
        Icon {
            visible: pill.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: Theme.iconSizeSmall
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: Theme.text
            font.pixelSize: Theme.fontBody
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.clicked()
    }
}
