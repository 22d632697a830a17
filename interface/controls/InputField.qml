// A single-line text field on the dark panels, with a placeholder shown while
// it is empty. `secret` hides what is typed (keys, passwords). `unit` names,
// at the field's right end, what a typed figure counts in ("HK$").
// `accepted` fires on Return; `text` is what the user typed. With
// `keepsLabel` a filled field keeps its placeholder as a small label over
// the figure, so a row of filled fields still says which is which.
import QtQuick

Rectangle {
    id: field

    property alias text: input.text
    property string placeholder: ""
    property bool secret: false
    property string unit: ""
    property bool keepsLabel: false
    readonly property bool labelShown: keepsLabel && (input.text.length > 0 || input.preeditText.length > 0)
    property alias maximumLength: input.maximumLength
    property alias inputItem: input
    signal accepted()

    implicitWidth: 220
    implicitHeight: Theme.fieldHeight
    radius: Theme.radiusMedium
    color: input.activeFocus ? Theme.fieldFocus : Theme.field
    border.color: input.activeFocus ? Theme.borderFocus : Theme.border
    opacity: enabled ? 1 : 0.45

    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text.length === 0 && !input.preeditText
        text: field.placeholder
        color: Theme.placeholder
        font: input.font
        elide: Text.ElideRight
    }

    Text {
        objectName: field.objectName.length > 0 ? field.objectName + "_label" : ""
        visible: field.labelShown
        x: input.x
        y: 3
        width: input.width
        text: field.placeholder
        color: Theme.textFaint
        font.pixelSize: Theme.fontTiny
        elide: Text.ElideRight
    }

    Text {
        id: unitText
        objectName: field.objectName.length > 0 ? field.objectName + "_unit" : ""
        visible: field.unit.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: field.unit
        color: Theme.textFaint
        font.pixelSize: Theme.fontCaption
    }

    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: unitText.visible ? unitText.width + 12 : 10
        anchors.topMargin: field.labelShown ? 11 : 0
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: Theme.text
        font.pixelSize: Theme.fontBody
        clip: true
        selectByMouse: true
        echoMode: field.secret ? TextInput.Password : TextInput.Normal
        onAccepted: field.accepted()
        Accessible.role: Accessible.EditableText
        Accessible.name: field.placeholder
        Accessible.description: field.unit
        Accessible.passwordEdit: field.secret
    }
}
