// A card of the settings window: an icon (a name from Icons) and a title over the card's blocks
// and rows, laid out in a column as wide as the card.
import QtQuick
import Drovix.Controls

Rectangle {
    id: card

    property string icon: ""
    property string title: ""
    default property alias content: body.data

    implicitHeight: header.height + body.implicitHeight + 3 * Theme.padding - Theme.spacing
    radius: Theme.radiusLarge
    color: Theme.surface
    border.color: Theme.border

    Row {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.padding }
        spacing: Theme.spacing
        Icon {
            name: card.icon
            color: Theme.textMuted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: card.title
            color: Theme.text
            font.pixelSize: Theme.fontLarge
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Column {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: Theme.padding; topMargin: Theme.spacingLoose }
        spacing: Theme.spacingLoose
    }
}
