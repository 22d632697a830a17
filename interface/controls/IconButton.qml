// A round button showing one icon of the set by name (`icon: "eye"`), with
// its tooltip and an optional count badge (hidden at 0). `active` draws it
// highlighted, as for a pin that is on. `iconSize` is for the small close
// buttons of cards; toolbars keep the set's one size.
import QtQuick

Rectangle {
    id: button

    property string icon: ""
    property int iconSize: Theme.iconSize
    property color iconColor: Theme.text
    // Older callers that still pass a character keep working until they
    // name an icon; the stand-in check in the tests lists them.
    property string glyph: ""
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

    Icon {
        anchors.centerIn: parent
        visible: button.icon.length > 0
        name: button.icon
        size: button.iconSize
        color: button.iconColor
    }
    Text {
        anchors.centerIn: parent
        visible: button.icon.length === 0
        text: button.glyph
        color: button.iconColor
        font.pixelSize: Theme.fontBody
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
