// The index bar on the holdings panel: one 150 px card per chosen index in a
// strip that scrolls sideways, tinted in the tone of its change.
import QtQuick
import Drovix.Controls

ListView {
    id: strip

    implicitHeight: 78
    orientation: ListView.Horizontal
    spacing: Theme.spacing
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    delegate: Item {
        id: card
        required property string name
        required property string price
        required property string change
        required property string color
        readonly property color tone: color
        width: 150
        height: strip.height
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusLarge
            color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.12)
            border.color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.35)
        }
        Column {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 3
            Text {
                width: parent.width; text: card.name; elide: Text.ElideRight
                color: Theme.textMuted; font.pixelSize: Theme.fontSmall
            }
            Text {
                width: parent.width; text: card.price; elide: Text.ElideRight
                color: Theme.text; font.pixelSize: Theme.fontLarge; font.bold: true
            }
            Text {
                width: parent.width; text: card.change; elide: Text.ElideRight
                color: card.tone; font.pixelSize: Theme.fontCaption
            }
        }
    }
}
