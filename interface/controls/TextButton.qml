// A button with a text label. `primary` fills it with the accent colour for
// the one main action of a dialog; otherwise it is a quiet outlined button.
// `clicked` fires only while `enabled`; `tip`, when set, shows on hover.
// `icon` names an icon of the set drawn before the label, or after it with
// `iconTrailing` (as the mark of a link that opens the browser).
import QtQuick
import QtQuick.Controls

Rectangle {
    id: button

    property string text: ""
    property bool primary: false
    property string tip: ""
    property string icon: ""
    property bool iconTrailing: false
    signal clicked()

    implicitWidth: content.implicitWidth + 2 * Theme.padding
    implicitHeight: Theme.controlHeight
    radius: Theme.radiusMedium
    opacity: enabled ? 1 : 0.45
    color: primary ? (area.pressed ? Qt.darker(Theme.accent, 1.2) : Theme.accent)
                   : (area.pressed ? Theme.surfacePressed : area.containsMouse ? Theme.subtleHover : Theme.subtle)
    border.color: primary ? "transparent" : Theme.border

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: tip
    Accessible.onPressAction: if (enabled) button.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        layoutDirection: button.iconTrailing ? Qt.RightToLeft : Qt.LeftToRight
        Icon {
            visible: button.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: Theme.iconSizeSmall
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: Theme.text
            font.pixelSize: Theme.fontBody
            font.bold: button.primary
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    ToolTip.visible: area.containsMouse && tip.length > 0
    ToolTip.delay: 400
    ToolTip.text: tip
}
