// Frame of the auxiliary windows: they have no system decorations, so they
// draw their own title bar with drag, minimise, maximise and hide.
import QtQuick
import QtQuick.Window
import Drovix.Controls

Rectangle {
    id: frame

    required property Window hostWindow
    property string title
    default property alias content: body.data

    color: Theme.lightFrame
    radius: 10
    border.color: Theme.lightFrameBorder

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 40
        radius: frame.radius
        color: Theme.lightFrameBar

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
            color: Theme.textOnLight
        }

        Row {
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            Repeater {
                model: [
                    { icon: "minimise", tip: "最小化" },
                    { icon: "maximise", tip: "最大化" },
                    { icon: "close", tip: "关闭" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    width: 30; height: 26; radius: 6
                    color: hover.containsMouse ? (index === 2 ? Theme.lightFrameCloseHover : Theme.lightFrameHover) : "transparent"
                    Icon { anchors.centerIn: parent; name: parent.modelData.icon; size: Theme.iconSizeSmall; color: Theme.lightFrameIcon }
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

    // Without system decorations there are no resize borders: thin grips
    // along the edges and at the corners hand the resize to the system.
    Repeater {
        model: [
            { edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor, x: 0, y: 1, w: 0, h: -1 },
            { edges: Qt.RightEdge, cursor: Qt.SizeHorCursor, x: 2, y: 1, w: 0, h: -1 },
            { edges: Qt.TopEdge, cursor: Qt.SizeVerCursor, x: 1, y: 0, w: -1, h: 0 },
            { edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor, x: 1, y: 2, w: -1, h: 0 },
            { edges: Qt.LeftEdge | Qt.TopEdge, cursor: Qt.SizeFDiagCursor, x: 0, y: 0, w: 0, h: 0 },
            { edges: Qt.RightEdge | Qt.BottomEdge, cursor: Qt.SizeFDiagCursor, x: 2, y: 2, w: 0, h: 0 },
            { edges: Qt.RightEdge | Qt.TopEdge, cursor: Qt.SizeBDiagCursor, x: 2, y: 0, w: 0, h: 0 },
            { edges: Qt.LeftEdge | Qt.BottomEdge, cursor: Qt.SizeBDiagCursor, x: 0, y: 2, w: 0, h: 0 }
        ]
        delegate: MouseArea {
            required property var modelData
            readonly property int grip: 6
            // x/y: 0 start, 1 after the corner grip, 2 end; w/h: -1 spans between the corners.
            x: modelData.x === 0 ? 0 : modelData.x === 1 ? grip : frame.width - grip
            y: modelData.y === 0 ? 0 : modelData.y === 1 ? grip : frame.height - grip
            width: modelData.w < 0 ? frame.width - 2 * grip : grip
            height: modelData.h < 0 ? frame.height - 2 * grip : grip
            visible: frame.hostWindow.visibility !== Window.Maximized
            cursorShape: modelData.cursor
            onPressed: frame.hostWindow.startSystemResize(modelData.edges)
        }
    }
}
