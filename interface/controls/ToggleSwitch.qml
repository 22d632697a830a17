// An on/off switch. It shows `checked` and, when pressed, asks for the other
// value through `toggled(on)`; the owner stores it (a state action) and the
// binding of `checked` shows the result, so the switch never disagrees with
// the state. Exposed to assistive technology as a checkable control.
import QtQuick

Rectangle {
    id: toggle

    property bool checked: false
    property string label: ""
    signal toggled(bool on)

    implicitWidth: 38
    implicitHeight: 22
    radius: height / 2
    opacity: enabled ? 1 : 0.45
    color: checked ? Theme.switchOn : Theme.subtleHover
    border.color: checked ? "transparent" : Theme.border

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (enabled) toggle.toggled(!toggle.checked)
    Accessible.onPressAction: if (enabled) toggle.toggled(!toggle.checked)

    Rectangle {
        width: parent.height - 4
        height: width
        radius: width / 2
        y: 2
        x: toggle.checked ? toggle.width - width - 2 : 2
        // On the quiet look's light "on" fill a white knob would melt in.
        color: toggle.checked && Theme.quiet ? Theme.textOnLight : Theme.text
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.toggled(!toggle.checked)
    }
}
