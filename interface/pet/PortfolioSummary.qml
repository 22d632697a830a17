// The expanded window until the holdings panel takes its place: the
// portfolio's value and return, the quote poll's state, pin and collapse.
import QtQuick
import Drovix.Pet

Rectangle {
    id: summary

    required property PetWindowController controller
    required property Window hostWindow

    radius: 16
    color: "#F2161A22"
    border.color: "#33FFFFFF"

    // The frameless window is dragged by its header.
    MouseArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56
        onPressed: summary.hostWindow.startSystemMove()
    }

    Column {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 14

        Text {
            text: "啵啵鲸"
            color: "white"
            font.pixelSize: 18
            font.bold: true
        }
        Text {
            text: summary.controller.returnLabel
            color: "#A8B0BE"
            font.pixelSize: 13
        }
        Text {
            text: summary.controller.returnText
            color: summary.controller.returnTone
            font.pixelSize: 40
            font.weight: Font.Black
        }
        Text {
            text: "持仓市值 " + summary.controller.totalValueText
            color: "white"
            font.pixelSize: 15
        }
        Text {
            visible: summary.controller.quoteError.length > 0
            text: summary.controller.quoteError
            color: "#FFB347"
            font.pixelSize: 12
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 8

        PanelButton {
            label: summary.controller.pinned ? "取消置顶" : "置顶"
            active: summary.controller.pinned
            onClicked: summary.controller.togglePin()
        }
        PanelButton {
            label: "收起"
            onClicked: summary.controller.collapse()
        }
    }

    component PanelButton: Rectangle {
        id: button
        property string label: ""
        property bool active: false
        signal clicked()
        width: buttonText.implicitWidth + 28
        height: 30
        radius: 15
        color: active ? "#33FF4650" : area.containsMouse ? "#2EFFFFFF" : "#1AFFFFFF"
        border.color: active ? "#FF4650" : "#33FFFFFF"
        Text {
            id: buttonText
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.pixelSize: 13
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.clicked()
        }
    }

    // Frameless windows have no resize edges of their own.
    MouseArea {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 18
        height: 18
        cursorShape: Qt.SizeFDiagCursor
        onPressed: summary.hostWindow.startSystemResize(Qt.RightEdge | Qt.BottomEdge)
    }
}
