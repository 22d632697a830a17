// The price monitor dialog: the holding's latest price, whether its alert is
// on, and the one button that switches it. The band itself is not shown.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    required property PriceMonitorModel monitor

    objectName: "priceMonitorDialog"
    width: 340
    height: 250
    title: "价格监控"
    subtitle: monitor.subtitle
    icon: monitor.monitoring ? "bell-active" : "bell-outline"
    iconFilled: monitor.monitoring
    Accessible.name: monitor.accessibleName
    onCloseRequested: monitor.close()

    Column {
        anchors.fill: parent
        spacing: Theme.spacingLoose

        Column {
            spacing: 2
            Text { text: "当前最新价"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
            Text { objectName: "monitorPrice"; text: dialog.monitor.price; color: Theme.text; font.pixelSize: 26; font.bold: true }
        }
        Row {
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8; height: 8; radius: 4
                color: dialog.monitor.monitoring ? Theme.switchOn : Theme.textFaint
            }
            Text { objectName: "monitorState"; text: dialog.monitor.stateText; color: Theme.text; font.pixelSize: Theme.fontBody }
        }
        Rectangle {
            id: action
            objectName: "monitorAction"
            width: parent.width
            height: Theme.controlHeight + 4
            radius: Theme.radiusMedium
            enabled: dialog.monitor.actionEnabled
            opacity: enabled ? 1 : 0.45
            color: dialog.monitor.monitoring ? "transparent" : (area.pressed ? Qt.darker(Theme.accent, 1.2) : Theme.accent)
            border.color: dialog.monitor.monitoring ? Theme.danger : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: dialog.monitor.actionText
            Row {
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: dialog.monitor.monitoring ? "bell-off" : "bell-active"
                    color: actionLabel.color
                }
                Text {
                    id: actionLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.monitor.actionText
                    color: dialog.monitor.monitoring ? Theme.danger : Theme.text
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                onClicked: dialog.monitor.toggle()
            }
        }
    }
}
