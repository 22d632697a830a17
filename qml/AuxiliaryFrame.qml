// Frame of the auxiliary windows: they have no system decorations, so they
// draw their own title bar with drag, minimise, maximise and hide.
import QtQuick
import QtQuick.Window

Rectangle {
    id: frame

    required property Window hostWindow
    property string title
    default property alias content: body.data

    color: "#FAFBFD"
    radius: 10
    border.color: "#D9DEE7"

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 40
        radius: frame.radius
        color: "#F1F3F8"

        MouseArea {
            anchors.fill: parent
            onPressed: frame.hostWindow.startSystemMove()
            onDoubleClicked: toggleMaximised()
            function toggleMaximised() {
                if (frame.hostWindow.visibility === Window.Maximized)
                    frame.hostWindow.showNormal()
                else
                    frame.hostWindow.showMaximized()
            }
        }

        Text {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: frame.title
            font.pixelSize: 14
            font.bold: true
            color: "#1B2230"
        }

        Row {
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            Repeater {
                model: [
                    { glyph: "—", tip: "最小化" },
                    { glyph: "□", tip: "最大化" },
                    { glyph: "✕", tip: "关闭" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    width: 30; height: 26; radius: 6
                    color: hover.containsMouse ? (index === 2 ? "#FFE1E3" : "#E3E7EF") : "transparent"
                    Text { anchors.centerIn: parent; text: parent.modelData.glyph; color: "#4A5263" }
                    MouseArea {
                        id: hover
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            if (index === 0)
                                frame.hostWindow.showMinimized()
                            else if (index === 1)
                                frame.hostWindow.visibility === Window.Maximized ? frame.hostWindow.showNormal()
                                                                                 : frame.hostWindow.showMaximized()
                            else
                                frame.hostWindow.hide()
                        }
                    }
                }
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom; margins: 12 }
    }
}
