// A settings row: a title with a detail line under it on the left, a switch
// on the right labelled with the title. `toggled(on)` asks for the new value,
// as ToggleSwitch does.
import QtQuick

Item {
    id: row

    property string title: ""
    property string detail: ""
    property bool checked: false
    signal toggled(bool on)

    implicitWidth: 360
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 2 * Theme.spacing

    Column {
        id: texts
        anchors { left: parent.left; right: toggle.left; rightMargin: Theme.spacingLoose; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            color: Theme.text
            font.pixelSize: Theme.fontBody
            font.bold: true
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            visible: row.detail.length > 0
            text: row.detail
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
    }

    ToggleSwitch {
        id: toggle
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        checked: row.checked
        label: row.title
        enabled: row.enabled
        onToggled: function (on) { row.toggled(on) }
    }
}
