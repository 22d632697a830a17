// A field over a stored value that others may change too (another window,
// a normalising step): it shows the stored text while the user is not
// typing in it and keeps what is typed while they are, so the cursor never
// jumps. `edited` carries each keystroke's text.
import QtQuick
import Drovix.Controls

InputField {
    id: field

    property string shown: ""
    signal edited(string text)

    Binding {
        target: field.inputItem
        property: "text"
        value: field.shown
        when: !field.inputItem.activeFocus
        restoreMode: Binding.RestoreNone
    }

    Connections {
        target: field.inputItem
        function onTextEdited() { field.edited(field.text) }
    }
}
