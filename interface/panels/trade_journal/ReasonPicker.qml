// A reason picker of the trade editor: one toggle per preset and per own
// reason, and a field with an add button for a new one.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Column {
    id: picker

    property string title
    property var options  // row model: label, selected
    property string customText
    property color accent: Theme.accent
    signal toggled(string reason)
    signal customEdited(string text)
    signal addRequested()

    spacing: Theme.spacing

    Text { text: picker.title; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
    Flow {
        width: picker.width
        spacing: 6
        Repeater {
            model: picker.options
            delegate: PillButton {
                required property string label
                required property bool selected
                text: label
                active: selected
                accent: picker.accent
                onClicked: picker.toggled(label)
            }
        }
    }
    Row {
        spacing: Theme.spacing
        InputField {
            id: field
            width: 160
            placeholder: "自行添加"
            text: picker.customText
            onTextChanged: picker.customEdited(text)
            onAccepted: picker.addRequested()
        }
        TextButton {
            text: "添加"
            Accessible.name: "添加" + picker.title
            enabled: field.text.trim().length > 0
            onClicked: picker.addRequested()
        }
    }
}
