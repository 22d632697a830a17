// A segmented control: one pill per option, the one holding `current`
// highlighted. `chosen(value)` asks for a value; the owner writes it and the
// binding of `current` shows what the state now holds. Each pill is named
// "{objectName}_{value}" for scripted sessions and tests.
import QtQuick
import Drovix.Controls

Row {
    id: choice

    // [{ value: "cn", text: "A股" }, …]
    property var options: []
    property var current
    signal chosen(var value)

    spacing: Theme.spacingTight

    Repeater {
        model: choice.options
        delegate: PillButton {
            required property var modelData
            objectName: choice.objectName + "_" + modelData.value
            text: modelData.text
            active: modelData.value === choice.current
            onClicked: choice.chosen(modelData.value)
        }
    }
}
