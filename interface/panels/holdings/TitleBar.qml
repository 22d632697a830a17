// The holdings panel's title bar: title and subtitle (or the narrow title),
// the action buttons as the view-model lists them, and the window drag.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Item {
    id: bar

    required property HoldingsPanelModel panel
    property Window hostWindow: null

    implicitHeight: 56

    // A press on the bar outside the buttons drags the frameless window.
    MouseArea {
        anchors.fill: parent
        onPressed: if (bar.hostWindow) bar.hostWindow.startSystemMove()
    }

    Column {
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.rightMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: bar.panel.title
            color: Theme.text
            font.pixelSize: Theme.fontTitle
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: text.length > 0
            text: bar.panel.subtitle
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideRight
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.panel.narrow ? 4 : 6

        Repeater {
            model: bar.panel.titleButtons
            delegate: Row {
                id: slot
                required property string key
                required property string icon
                required property string tooltip
                required property bool shown
                required property bool active
                required property bool spinning
                required property bool showsLabel
                objectName: "titleButton_" + key
                visible: shown
                spacing: 4
                IconButton {
                    id: button
                    icon: ({ addStock: "add", refresh: "refresh", shareCard: "share", indexBar: "index-bar",
                             settings: "settings", petStore: "pets", alpaca: "moon", debug: "workshop", returnsCalendar: "calendar",
                             pinned: "pin", hideAmounts: "eye", amountsHidden: "eye-off", pin: "pin", collapse: "collapse" })[slot.icon] || ""
                    tip: slot.tooltip
                    active: slot.active
                    onClicked: bar.panel.trigger(slot.key)
                    RotationAnimation on rotation {
                        running: slot.spinning
                        from: 0; to: 360; duration: 900
                        loops: Animation.Infinite
                        onStopped: button.rotation = 0
                    }
                }
                Text {
                    visible: slot.showsLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: slot.tooltip
                    color: Theme.text
                    font.pixelSize: Theme.fontSmall
                    MouseArea { anchors.fill: parent; onClicked: bar.panel.trigger(slot.key) }
                }
            }
        }
    }
}
