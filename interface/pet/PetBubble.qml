// The white speech bubble over the pet: pops in from 90 % and 5 px lower.
// What it says and when is the badge's.
import QtQuick
import Drovix.Controls
import Drovix.Pet

Item {
    id: bubble

    required property PetBadge badge
    readonly property bool shown: badge.bubbleShown

    // The day told at the close needs a few lines.
    readonly property bool telling: badge.bubbleMessage.length > 0
    width: telling ? 190 : 138
    height: telling ? Math.max(35, label.implicitHeight + 14) : 35
    visible: shown || popIn.running
    opacity: shown ? 1 : 0

    Item {
        id: body
        anchors.fill: parent
        transformOrigin: Item.BottomLeft

        // Rounded everywhere except the lower-left corner, which points at the pet.
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "white"
            border.color: Theme.bubbleBorder
        }
        Rectangle {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: 14
            height: 14
            color: "white"
            border.color: Theme.bubbleBorder
            Rectangle {  // hides the inner border lines of the square corner
                x: 1
                y: 0
                width: parent.width - 1
                height: parent.height - 1
                color: "white"
            }
        }
        Text {
            id: label
            anchors.centerIn: parent
            width: bubble.telling ? parent.width - 16 : implicitWidth
            wrapMode: bubble.telling ? Text.Wrap : Text.NoWrap
            textFormat: bubble.telling ? Text.PlainText : Text.StyledText
            text: bubble.telling ? bubble.badge.bubbleMessage
                                 : bubble.badge.bubbleHeadline + " <b>" + bubble.badge.bubbleDeltaText + "</b>"
            color: Theme.textOnLight
            font.pixelSize: 10
            font.bold: true
        }
    }

    ParallelAnimation {
        id: popIn
        NumberAnimation { target: body; property: "scale"; from: 0.9; to: 1; duration: 300; easing.type: Easing.OutBack }
        NumberAnimation { target: body; property: "y"; from: 5; to: 0; duration: 300; easing.type: Easing.OutCubic }
        NumberAnimation { target: body; property: "opacity"; from: 0; to: 1; duration: 300 }
    }
    onShownChanged: if (shown) popIn.restart()
}
