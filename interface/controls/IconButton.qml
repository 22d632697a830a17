// A round button showing one glyph, with its tooltip and an optional count
// badge (hidden at 0). `active` draws it highlighted, as for a pin that is on.
import QtQuick

Rectangle {
    id: button

    property string glyph: ""
    property int glyphSize: Theme.fontBody
    property string tip: ""
    property int count: 0
    property bool active: false
    signal clicked()

    implicitWidth: Theme.iconButtonSize
    implicitHeight: Theme.iconButtonSize
    radius: width / 2
    opacity: enabled ? 1 : 0.45
    color: area.pressed ? Theme.surfacePressed : active ? Theme.accentSoft
         : area.containsMouse ? Theme.surfaceHover : Theme.surface
    border.color: active ? Theme.accent : Theme.borderStrong

    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: if (enabled) button.clicked()

    Text {
        anchors.centerIn: parent
        text: button.glyph
        color: Theme.text
        font.pixelSize: button.glyphSize
        font.bold: true
    }

    Rectangle {
        visible: button.count > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -4
        anchors.topMargin: -3
        width: Math.max(14, badgeText.implicitWidth + 6)
        height: 14
        radius: 7
        color: Theme.accent
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: button.count
            color: Theme.text
            font.pixelSize: Theme.fontTiny
            font.bold: true
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }

    HoverTip {
        shown: area.containsMouse && button.tip.length > 0
        delay: 400
        text: button.tip
    }
}
