// The white speech bubble over the pet: pops in from 90 % and 5 px lower.
import QtQuick
import Drovix.Controls

Item {
    id: bubble

    property bool shown: false
    property string headline: ""
    property string deltaText: ""

    width: 138
    height: 35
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
            anchors.centerIn: parent
            textFormat: Text.StyledText
            text: bubble.headline + " <b>" + bubble.deltaText + "</b>"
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
