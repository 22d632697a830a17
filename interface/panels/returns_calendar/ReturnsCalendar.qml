// The "收益日历" tab: summary, navigation, the month grid (or the year's
// twelve small months) and the cumulative curve. Every text and colour comes
// from ReturnsCalendarModel; this view lays them out and forwards clicks.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Item {
    id: view

    property alias store: calendar.store
    property alias groupId: calendar.groupId
    property bool narrow: false
    readonly property ReturnsCalendarModel model: calendar

    ReturnsCalendarModel { id: calendar; objectName: "returnsCalendarModel" }

    Column {
        anchors.fill: parent
        spacing: view.narrow ? Theme.spacing : Theme.spacingLoose

        // Navigation and export.
        Item {
            width: parent.width
            height: Theme.controlHeight
            Row {
                spacing: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                IconButton {
                    objectName: "calendarPrevious"
                    icon: "chevron-left"
                    tip: calendar.mode === "year" ? "上一年" : "上个月"
                    onClicked: calendar.previous()
                }
                PillButton {
                    objectName: "calendarTitle"
                    text: calendar.title
                    active: calendar.mode === "year"
                    // The year view doubles as the month picker.
                    onClicked: calendar.mode === "year" ? calendar.showMonth(calendar.month) : calendar.showYear()
                }
                IconButton {
                    objectName: "calendarNext"
                    icon: "chevron-right"
                    tip: calendar.mode === "year" ? "下一年" : "下个月"
                    enabled: calendar.canGoNext
                    onClicked: calendar.next()
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing
                Text {
                    objectName: "calendarFeedback"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text.length > 0 && !view.narrow
                    text: calendar.feedback
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontCaption
                }
                TextButton { objectName: "calendarToday"; text: "本月"; onClicked: calendar.showToday() }
                TextButton { objectName: "calendarExport"; text: "导出 CSV"; onClicked: calendar.exportCsv() }
            }
        }

        // Summary of the shown span.
        Row {
            objectName: "calendarSummary"
            spacing: view.narrow ? Theme.padding : 32
            SummaryFigure { label: calendar.mode === "year" ? "年度收益率" : "月度收益率"; value: calendar.compound; valueColor: calendar.compoundColor || Theme.textMuted }
            SummaryFigure { label: calendar.mode === "year" ? "年度收益" : "月度收益"; value: calendar.profit; valueColor: calendar.profitColor || Theme.textMuted; note: view.narrow ? "" : calendar.profitNote }
            Column {
                spacing: 2
                anchors.bottom: parent.bottom
                Text { text: calendar.upDown; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
                Text { text: calendar.best + "   " + calendar.worst; color: Theme.textFaint; font.pixelSize: Theme.fontCaption }
            }
        }
        // Narrow, the raw-sum days' note takes a line of its own rather than widen the summary.
        Text {
            visible: view.narrow && text.length > 0
            text: calendar.profitNote
            color: Theme.textFaint
            font.pixelSize: Theme.fontCaption
        }

        Text {
            objectName: "calendarBenchmark"
            visible: text.length > 0
            width: parent.width
            elide: Text.ElideRight
            text: calendar.benchmarkRow
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }

        // Month grid.
        Column {
            id: monthView
            visible: calendar.mode === "month"
            width: parent.width
            spacing: 4
            readonly property real cellWidth: (width - 6 * 4) / 7
            readonly property int rows: Math.max(1, Math.ceil(calendar.cells.count / 7))
            readonly property real cellHeight: Math.max(30, Math.min(64, (view.height - monthView.y - curve.height - 24 - 20 - rows * 4) / rows))

            Row {
                spacing: 4
                Repeater {
                    model: calendar.weekdayHeads
                    Text {
                        required property string modelData
                        width: monthView.cellWidth
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        color: Theme.textFaint
                        font.pixelSize: Theme.fontCaption
                    }
                }
            }
            Grid {
                objectName: "calendarGrid"
                columns: 7
                spacing: 4
                Repeater {
                    model: calendar.cells
                    delegate: Rectangle {
                        required property string date
                        required property int day
                        required property bool recorded
                        required property bool dimmed
                        required property bool future
                        required property string returnText
                        required property string profitText
                        required property string tone
                        required property real strength
                        readonly property color toneColor: recorded ? tone : "transparent"
                        width: monthView.cellWidth
                        height: monthView.cellHeight
                        radius: Theme.radiusSmall
                        // Blanks keep their place in the grid, which skips invisible items.
                        opacity: day <= 0 ? 0 : dimmed ? 0.45 : 1
                        // The quiet look's neutral tone is white: a lighter wash keeps the figures legible on it.
                        color: recorded ? Qt.rgba(toneColor.r, toneColor.g, toneColor.b, (0.12 + 0.5 * strength) * (Theme.quiet ? 0.4 : 1)) : Theme.subtle
                        border.color: recorded ? Qt.rgba(toneColor.r, toneColor.g, toneColor.b, 0.35 + 0.4 * strength) : "transparent"
                        Text {
                            x: 5; y: 3
                            text: day
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontCaption
                        }
                        Column {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: 4
                            Text {
                                anchors.right: parent.right
                                text: returnText
                                color: recorded ? Theme.text : Theme.textFaint
                                font.pixelSize: recorded ? Theme.fontSmall : Theme.fontTiny
                                font.bold: recorded
                            }
                            Text {
                                anchors.right: parent.right
                                visible: profitText.length > 0 && monthView.cellHeight >= 44
                                text: profitText
                                color: Theme.textMuted
                                font.pixelSize: Theme.fontTiny
                            }
                        }
                    }
                }
            }
        }

        // Year view: twelve small months; a click opens that month.
        Grid {
            id: yearView
            objectName: "calendarYear"
            visible: calendar.mode === "year"
            width: parent.width
            columns: view.narrow ? 4 : 6
            spacing: Theme.spacing
            readonly property real monthWidth: (width - (columns - 1) * spacing) / columns
            Repeater {
                model: calendar.months
                delegate: Rectangle {
                    id: mini
                    required property int month
                    required property string title
                    required property string compound
                    required property string tone
                    required property var cells
                    objectName: "yearMonth_" + month
                    width: yearView.monthWidth
                    height: miniColumn.implicitHeight + 12
                    radius: Theme.radiusMedium
                    color: miniArea.containsMouse ? Theme.subtleHover : Theme.subtle
                    Column {
                        id: miniColumn
                        x: 6; y: 6
                        width: parent.width - 12
                        spacing: 4
                        Row {
                            width: parent.width
                            Text { width: parent.width / 2; text: mini.title; color: Theme.text; font.pixelSize: Theme.fontSmall; font.bold: true }
                            Text { width: parent.width / 2; horizontalAlignment: Text.AlignRight; text: mini.compound; color: mini.tone || Theme.textFaint; font.pixelSize: Theme.fontSmall }
                        }
                        // Room for six weeks in every month, so the twelve cards line up.
                        Item {
                            readonly property real cellWidth: (miniColumn.width - 12) / 7
                            width: miniColumn.width
                            height: 6 * cellWidth * 0.7 + 5 * 2
                        Grid {
                            columns: 7
                            spacing: 2
                            Repeater {
                                model: mini.cells
                                Rectangle {
                                    required property var modelData
                                    readonly property color toneColor: modelData.recorded ? modelData.tone : "transparent"
                                    width: parent.parent.cellWidth
                                    height: width * 0.7
                                    radius: 2
                                    opacity: modelData.day <= 0 ? 0 : modelData.dimmed ? 0.4 : 1
                                    color: modelData.recorded ? Qt.rgba(toneColor.r, toneColor.g, toneColor.b, (0.25 + 0.75 * modelData.strength) * (Theme.quiet ? 0.4 : 1)) : Theme.subtle
                                }
                            }
                        }
                        }
                    }
                    MouseArea { id: miniArea; anchors.fill: parent; hoverEnabled: true; onClicked: calendar.showMonth(mini.month) }
                }
            }
        }

        // Cumulative return of the shown span, drawn like the holdings' sparklines.
        Item {
            id: curve
            width: parent.width
            height: view.narrow ? 48 : 72
            Text {
                id: curveLabel
                text: calendar.mode === "year" ? "年度累计收益" : "本月累计收益"
                color: Theme.textFaint
                font.pixelSize: Theme.fontCaption
            }
            // Where the curve ends, beside its title.
            Text {
                objectName: "curveEndValue"
                anchors { left: curveLabel.right; leftMargin: Theme.spacing; baseline: curveLabel.baseline }
                visible: calendar.curve.length > 1
                text: calendar.curveEndValue
                color: calendar.curveColor
                font.pixelSize: Theme.fontCaption
                font.bold: true
            }
            Sparkline {
                id: curveLine
                objectName: "calendarCurve"
                anchors { top: curveLabel.bottom; topMargin: 2; left: zeroLabel.right; leftMargin: 4; right: parent.right }
                height: parent.height - curveLabel.height - 2 - (view.narrow ? 0 : dateRow.height)
                visible: calendar.curve.length > 1
                values: calendar.curve
                color: calendar.curveColor
            }
            // The curve starts at 0 %; the dashed line is that level only
            // when the span never went below it, so the label sits at the start.
            Text {
                id: zeroLabel
                anchors { left: parent.left; top: curveLine.top; topMargin: curveLine.startY - height / 2 }
                visible: curveLine.visible
                text: "0%"
                color: Theme.textFaint
                font.pixelSize: Theme.fontTiny
            }
            Item {
                id: dateRow
                anchors { left: curveLine.left; right: curveLine.right; top: curveLine.bottom }
                visible: curveLine.visible && !view.narrow
                height: startDate.implicitHeight
                Text { id: startDate; text: calendar.curveStart; color: Theme.textFaint; font.pixelSize: Theme.fontTiny }
                Text {
                    anchors.right: parent.right
                    visible: calendar.curveEnd !== calendar.curveStart
                    text: calendar.curveEnd
                    color: Theme.textFaint
                    font.pixelSize: Theme.fontTiny
                }
            }
            Text {
                anchors.centerIn: parent
                visible: calendar.curve.length <= 1
                text: "暂无收益记录：每个交易日收盘后自动记下当天收益"
                color: Theme.textFaint
                font.pixelSize: Theme.fontSmall
            }
        }
    }

    component SummaryFigure: Column {
        property string label
        property string value
        property color valueColor
        property string note
        spacing: 2
        Text { text: parent.label; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
        Text { text: parent.value; color: parent.valueColor; font.pixelSize: view.narrow ? 18 : 24; font.weight: Font.Black }
        Text { visible: text.length > 0; text: parent.note; color: Theme.textFaint; font.pixelSize: Theme.fontCaption }
    }
}
