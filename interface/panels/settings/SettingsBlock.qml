// A block of a settings card: a label, its control and an optional help line
// under it; `status` sits on the right of the label. Its texts are named
// "{objectName}Status" and "{objectName}Help" for scripted sessions and tests.
import QtQuick
import Drovix.Controls

Column {
    id: block
    property string label: ""
    property string help: ""
    property string status: ""
    property color statusColor: Theme.textMuted
    default property alias control: holder.data
    width: parent ? parent.width : 0
    spacing: Theme.spacing

    Item {
        width: parent.width
        height: labelText.implicitHeight
        Text {
            id: labelText
            text: block.label
            color: Theme.text
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        Text {
            objectName: block.objectName + "Status"
            anchors.right: parent.right
            visible: block.status.length > 0
            text: block.status
            color: block.statusColor
            font.pixelSize: Theme.fontSmall
        }
    }
    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
    }
    Text {
        objectName: block.objectName + "Help"
        width: parent.width
        visible: block.help.length > 0
        text: block.help
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
    }
}
