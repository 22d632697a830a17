// Frame of an auxiliary window. Those windows have no system decorations, so
// the frame draws its own title bar: pressing it drags the window, and three
// round buttons at its left hide, minimise and maximise or restore it. Close
// only hides: the window keeps its state while the program runs.
import QtQuick
import QtQuick.Window

Rectangle {
    id: frame

    // Any QQuickWindow: the program's Window roots, or a test's QQuickView.
    required property var hostWindow
    property string title
    default property alias content: body.data

    readonly property int titleBarHeight: 40

    color: Theme.panel
    radius: Theme.radiusLarge
    border.color: Theme.border

    component RoundWindowButton: Rectangle {
        id: light
        property string tip
        property color fill
        property string icon
        signal clicked()

        width: 14
        height: 14
        radius: 7
        color: fill
        border.color: Qt.darker(fill, 1.25)

        Accessible.role: Accessible.Button
        Accessible.name: tip
        Accessible.onPressAction: light.clicked()

        // The icons show while the pointer is over the group, as round
        // window buttons usually do.
        Icon {
            anchors.centerIn: parent
            visible: groupHover.hovered
            name: light.icon
            size: 12
            color: Theme.iconOnLight
        }

        MouseArea {
            anchors.fill: parent
            onClicked: light.clicked()
        }
    }

    function toggleMaximised() {
        if (hostWindow.visibility === Window.Maximized)
            hostWindow.showNormal()
        else
            hostWindow.showMaximized()
    }

    Item {
        id: titleBar
        objectName: "titleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: frame.titleBarHeight

        // Under the buttons, so a press on a button never starts a drag.
        MouseArea {
            anchors.fill: parent
            onPressed: frame.hostWindow.startSystemMove()
            onDoubleClicked: frame.toggleMaximised()
        }

        Row {
            id: trafficLights
            anchors { left: parent.left; leftMargin: Theme.padding; verticalCenter: parent.verticalCenter }
            spacing: 11

            RoundWindowButton {
                objectName: "closeButton"
                tip: "关闭"
                fill: Theme.windowClose
                icon: "close"
                onClicked: frame.hostWindow.hide()
            }
            RoundWindowButton {
                objectName: "minimiseButton"
                tip: "最小化"
                fill: Theme.windowMinimise
                icon: "minimise"
                onClicked: frame.hostWindow.showMinimized()
            }
            RoundWindowButton {
                objectName: "maximiseButton"
                tip: "最大化或还原"
                fill: Theme.windowMaximise
                icon: "add"
                onClicked: frame.toggleMaximised()
            }

            HoverHandler { id: groupHover }
        }

        Text {
            anchors { left: trafficLights.right; leftMargin: Theme.padding; right: parent.right; rightMargin: Theme.padding
                      verticalCenter: parent.verticalCenter }
            text: frame.title
            color: Theme.text
            font.pixelSize: Theme.fontBody
            font.bold: true
            elide: Text.ElideRight
        }

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.border
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
        clip: true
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
            readonly property int grip: 5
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
