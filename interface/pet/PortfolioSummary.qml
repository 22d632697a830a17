// The expanded window until the holdings panel takes its place: the
// portfolio's value and return, the quote poll's state, pin and collapse.
import QtQuick
import Drovix.Pet
import Drovix.Controls

Rectangle {
    id: summary

    required property PetWindowController controller
    required property Window hostWindow

    radius: Theme.radiusPanel
    color: Theme.panel
    border.color: Theme.border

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
        anchors.margins: Theme.paddingPanel
        spacing: 14

        Text {
            text: "啵啵鲸"
            color: Theme.text
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        Text {
            text: summary.controller.returnLabel
            color: Theme.textMuted
            font.pixelSize: Theme.fontBody
        }
        Text {
            text: summary.controller.returnText
            color: summary.controller.returnTone
            font.pixelSize: Theme.fontFigure
            font.weight: Font.Black
        }
        Text {
            text: "持仓市值 " + summary.controller.totalValueText
            color: Theme.text
            font.pixelSize: Theme.fontLarge
        }
        Text {
            visible: summary.controller.quoteError.length > 0
            text: summary.controller.quoteError
            color: Theme.warning
            font.pixelSize: Theme.fontSmall
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.padding
        spacing: Theme.spacing

        PillButton {
            text: summary.controller.pinned ? "取消置顶" : "置顶"
            active: summary.controller.pinned
            onClicked: summary.controller.togglePin()
        }
        PillButton {
            text: "收起"
            onClicked: summary.controller.collapse()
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
