// A holding's own page inside the holdings panel: a way back, the header,
// the chart tabs, the chart with its legend and read-out, and what the
// holding has earned. Every text and colour comes from the page model.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Item {
    id: root
    objectName: "holdingPage"

    required property HoldingPageModel page
    property bool narrow: false
    signal minuteDetailRequested()

    // The earnings sit beside the chart when there is room, under it otherwise.
    readonly property bool sideBySide: !narrow && width >= 760

    Column {
        id: head
        width: parent.width
        spacing: Theme.spacing

        Row {
            width: parent.width
            spacing: Theme.spacing
            IconButton { objectName: "holdingPageBack"; icon: "chevron-left"; tip: "返回持仓"; onClicked: root.page.close() }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Row {
                    spacing: Theme.spacing
                    Text { text: root.page.name; color: Theme.text; font.pixelSize: Theme.fontLarge; font.bold: true }
                    Text { anchors.baseline: parent.children[0].baseline; text: root.page.symbol; color: Theme.textMuted; font.pixelSize: Theme.fontCaption }
                    Rectangle {
                        visible: root.page.fundBadge !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: badgeText.implicitWidth + 6; height: badgeText.implicitHeight + 2; radius: 4
                        color: Theme.phasePaused
                        Text { id: badgeText; anchors.centerIn: parent; text: root.page.fundBadge; color: Theme.textOnBadge; font.pixelSize: Theme.fontTiny; font.bold: true }
                    }
                    Rectangle {
                        id: sessionTag
                        readonly property color phase: root.page.sessionColor
                        anchors.verticalCenter: parent.verticalCenter
                        width: sessionText.implicitWidth + 8; height: sessionText.implicitHeight + 2; radius: 4
                        color: Qt.rgba(phase.r, phase.g, phase.b, 0.16)
                        Text { id: sessionText; anchors.centerIn: parent; text: root.page.sessionLabel; color: sessionTag.phase; font.pixelSize: Theme.fontTiny }
                    }
                }
                Row {
                    spacing: Theme.spacingLoose
                    Text { objectName: "holdingPagePrice"; text: root.page.price; color: root.page.changeColor; font.pixelSize: root.narrow ? 20 : 24; font.weight: Font.Black }
                    Text { anchors.baseline: parent.children[0].baseline; text: root.page.change; color: root.page.changeColor; font.pixelSize: Theme.fontBody; font.bold: true }
                }
            }
        }

        Row {
            spacing: Theme.spacing
            Repeater {
                model: root.page.tabs
                PillButton {
                    required property var model
                    objectName: "holdingTab_" + model.key
                    text: model.label
                    active: model.active
                    onClicked: root.page.tab = model.key
                }
            }
            TextButton {
                objectName: "holdingPageMinuteDetail"
                visible: root.page.tab === "intraday" && !root.narrow
                text: "分时明细"
                onClicked: root.minuteDetailRequested()
            }
        }
    }

    Item {
        id: chartBox
        anchors.top: head.bottom
        anchors.topMargin: Theme.spacing
        anchors.left: parent.left
        width: root.sideBySide ? parent.width - earningsBox.width - Theme.spacingLoose : parent.width
        height: root.sideBySide ? parent.height - y : Math.max(160, parent.height - y - earningsBox.height - Theme.spacing)

        // The averages' legend, or the read-out at the pointer.
        Flow {
            id: legendRow
            width: parent.width
            spacing: Theme.spacingLoose
            Repeater {
                model: root.page.readoutShown ? null : root.page.legend
                Text { required property var model; text: model.text; color: model.color; font.pixelSize: Theme.fontCaption }
            }
            Text {
                visible: root.page.readoutShown
                text: root.page.readoutTitle; color: Theme.text; font.pixelSize: Theme.fontCaption; font.bold: true
            }
            Repeater {
                model: root.page.readoutShown ? root.page.readout : null
                Text {
                    required property var model
                    text: model.label + " " + model.value
                    color: model.label === "涨跌" ? root.page.readoutColor : Theme.textMuted
                    font.pixelSize: Theme.fontCaption
                }
            }
            Text { visible: root.page.loadingOlder; text: "正在载入更早的K线…"; color: Theme.textFaint; font.pixelSize: Theme.fontCaption }
        }

        HoldingChart {
            id: chart
            objectName: "holdingChart"
            anchors.top: legendRow.bottom
            anchors.topMargin: 4
            width: parent.width
            height: parent.height - legendRow.height - 4
            page: root.page
        }

        Text {
            anchors.centerIn: chart
            visible: root.page.message !== ""
            text: root.page.message
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }

        // The trade under the pointer.
        Rectangle {
            objectName: "tradeMarkTip"
            visible: root.page.markText !== ""
            x: Math.min(chart.x + root.page.markX + 10, chartBox.width - width)
            y: Math.max(0, chart.y + root.page.markY - height - 14)
            width: markLabel.implicitWidth + 12
            height: markLabel.implicitHeight + 6
            radius: 4
            color: Theme.menu
            border.color: Theme.borderMenu
            Text { id: markLabel; anchors.centerIn: parent; text: root.page.markText; color: Theme.text; font.pixelSize: Theme.fontCaption }
        }
    }

    Rectangle {
        id: earningsBox
        objectName: "holdingEarnings"
        anchors.top: root.sideBySide ? head.bottom : chartBox.bottom
        anchors.topMargin: Theme.spacing
        anchors.right: parent.right
        width: root.sideBySide ? 260 : parent.width
        height: root.sideBySide ? Math.min(parent.height - y, grid.implicitHeight + 2 * Theme.padding) : grid.implicitHeight + 2 * Theme.padding
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.borderFaint

        Grid {
            id: grid
            anchors.fill: parent
            anchors.margins: Theme.padding
            columns: root.sideBySide ? 1 : (root.width >= 560 ? 4 : 2)
            columnSpacing: Theme.spacingLoose
            rowSpacing: root.sideBySide ? Theme.spacing : Theme.spacingTight
            Repeater {
                model: root.page.earnings
                Column {
                    required property var model
                    width: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                    spacing: 1
                    Row {
                        width: parent.width
                        Text { width: parent.width * 0.42; text: model.label; color: Theme.textMuted; font.pixelSize: Theme.fontCaption; elide: Text.ElideRight }
                        Text {
                            width: parent.width * 0.58; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft
                            text: model.value; color: model.color; font.pixelSize: Theme.fontSmall; font.bold: true
                        }
                    }
                    Text {
                        visible: model.cny !== ""
                        width: parent.width; horizontalAlignment: Text.AlignRight
                        text: model.cny; color: Theme.textFaint; font.pixelSize: Theme.fontTiny
                    }
                    Text {
                        visible: model.note !== "" && root.sideBySide
                        width: parent.width; horizontalAlignment: Text.AlignRight; elide: Text.ElideRight
                        text: model.note; color: Theme.textFaint; font.pixelSize: Theme.fontTiny
                    }
                }
            }
        }
    }
}
