// The index bar on the holdings panel: one 150 px card per chosen index in a
// strip that scrolls sideways, tinted in the tone of its change.
import QtQuick
import Drovix.Controls

ListView {
    id: strip

    // Two lines: the name with the price beside it, the change under them.
    // The cards share the strip's width while they fit, so the strip ends
    // with the table under it; more cards keep 150 px each and scroll.
    implicitHeight: 50
    orientation: ListView.Horizontal
    spacing: Theme.spacing
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    readonly property real cardWidth: count > 0 ? Math.max(150, Math.floor((width - (count - 1) * spacing) / count)) : 150

    delegate: Item {
        id: card
        required property string name
        required property string price
        required property string change
        required property string color
        readonly property color tone: color
        width: strip.cardWidth
        height: strip.height
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusMedium
            color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.12)
            border.color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.35)
        }
        Column {
            anchors { fill: parent; leftMargin: 10; rightMargin: 10; topMargin: 6; bottomMargin: 6 }
            spacing: 2
            Item {
                width: parent.width
                height: priceText.implicitHeight
                Text {
                    anchors { left: parent.left; right: priceText.left; rightMargin: 6; baseline: priceText.baseline }
                    text: card.name; elide: Text.ElideRight
                    color: Theme.textMuted; font.pixelSize: Theme.fontSmall
                }
                Text {
                    id: priceText
                    anchors.right: parent.right
                    text: card.price
                    color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true
                }
            }
            Text {
                width: parent.width; text: card.change; elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                color: card.tone; font.pixelSize: Theme.fontCaption
            }
        }
    }
}
