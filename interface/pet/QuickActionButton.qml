// One round 27 px button of the quick-action bar, with an optional count badge.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: button

    property string glyph: ""
    property int glyphSize: 13
    property string tip: ""
    property int count: 0
    signal activated()

    width: 27
    height: 27
    radius: width / 2
    color: area.pressed ? "#F2000000" : area.containsMouse ? "#E62A3344" : "#D91B2230"
    border.color: "#4DFFFFFF"
    Accessible.role: Accessible.Button
    Accessible.name: tip

    Text {
        anchors.centerIn: parent
        text: button.glyph
        color: "white"
        font.pixelSize: button.glyphSize
        font.bold: true
    }

    Rectangle {
        visible: button.count > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -4
        anchors.topMargin: -3
        width: 14
        height: 14
        radius: 7
        color: "#FF4650"
        Text {
            anchors.centerIn: parent
            text: button.count
            color: "white"
            font.pixelSize: 9
            font.bold: true
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.activated()
    }

    ToolTip.visible: area.containsMouse
    ToolTip.delay: 400
    ToolTip.text: tip
}
