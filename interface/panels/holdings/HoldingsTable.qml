// The holdings table: the header and one row per holding, in the stored
// order. Columns shrink in the narrow layout and drop out below 600 and
// 430 px; in the wide layout the table keeps its width (the default window
// shows it whole) and scrolls sideways in a narrower one, the name column
// staying put so every row still says whose figures these are.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Flickable {
    id: table

    required property HoldingsPanelModel panel
    // The watchlist (自选) in the same columns; its rows have no amounts.
    property bool watching: false
    readonly property bool narrow: panel.narrow
    // The table area of the default 1,000 px window, less the panel's margins.
    readonly property real wideMinimum: 950
    readonly property real tableWidth: narrow ? width : Math.max(width, wideMinimum)
    readonly property real rowHeight: narrow ? 52 : 64
    // Column weights: name, trend, amount, share, price, change, holding profit, holding return, monitor.
    // Watched symbols have no amount, share or holding figures: those columns go.
    readonly property bool moneyShown: panel.showMoneyColumns && !watching
    readonly property bool holdingShown: panel.showHoldingColumns && !watching
    readonly property var weights: [2, panel.showSparklines ? 1.6 : 0, moneyShown ? 1.2 : 0,
                                    moneyShown ? 0.9 : 0, 1.1, 1.1,
                                    holdingShown ? 1.5 : 0, holdingShown ? 1.1 : 0, 1.3]
    readonly property real weightSum: weights.reduce((a, b) => a + b, 0)
    function columnWidth(i) { return (tableWidth - 2 * Theme.spacing) * weights[i] / weightSum }
    // Amounts, shares, prices and holding figures line up on their last digit.
    function numeric(i) { return i === 2 || i === 3 || i === 4 || i === 6 || i === 7 }
    readonly property int numericPadding: 14
    // How far the table has moved sideways: the name column moves back by it.
    readonly property real pinnedShift: Math.max(0, contentX)
    // Behind the pinned column: the panel under a row's faint fill, opaque.
    readonly property color pinnedSurface: "#161A22"
    readonly property color pinnedRowSurface: "#22252D"
    // Scrolling sideways, the bar gets a strip of its own under the rows.
    readonly property real scrollStrip: contentWidth > width ? sideBar.thickness + 4 : 0

    contentWidth: tableWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    interactive: contentWidth > width

    Column {
        width: table.tableWidth
        height: table.height

        Row {
            id: header
            x: Theme.spacing
            height: 30
            Repeater {
                model: table.panel.columnHeads
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: table.columnWidth(index)
                    visible: width > 0
                    height: header.height
                    // Moved by a transform: the Row owns x.
                    transform: Translate { x: index === 0 ? table.pinnedShift : 0 }
                    z: index === 0 ? 1 : 0
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: index === 0 ? Text.AlignLeft : table.numeric(index) ? Text.AlignRight : Text.AlignHCenter
                    rightPadding: table.numeric(index) ? table.numericPadding : 0
                    // Opaque while pinned, so the heads scrolled under it do not show through.
                    Rectangle {
                        visible: parent.index === 0 && table.pinnedShift > 0
                        z: -1
                        x: -Theme.spacing
                        width: parent.width + Theme.spacing
                        height: parent.height
                        color: table.pinnedSurface
                    }
                    text: modelData
                    color: Theme.textFaint
                    font.pixelSize: Theme.fontCaption
                    elide: Text.ElideRight
                }
            }
        }

        // Whole rows only, also while scrolling; the bar at the right says
        // how many more there are.
        ListView {
            id: rows
            width: parent.width - (rowBar.visible ? rowBar.thickness + 4 : 0)
            height: Math.max(table.rowHeight, Math.floor((parent.height - header.height - table.scrollStrip) / table.rowHeight)
                                              * table.rowHeight)
            snapMode: ListView.SnapToItem
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Rows below the fold fade out instead of ending on a cut one.
            EdgeFade {
                parent: rows
                flickable: rows
                surface: Theme.panel
                x: 0
                y: 0
                depth: 18  // a hint over the last whole row, not a veil
            }
            model: table.watching ? table.panel.watched : table.panel.holdings
            delegate: Item {
                id: row
                required property int index
                required property string positionId
                objectName: (table.watching ? "watchedRow_" : "holdingRow_") + positionId
                required property string name
                required property string symbol
                required property string phaseLabel
                required property string phaseColor
                required property string fundBadge
                required property string fundTooltip
                required property bool fundFaint
                required property var trend
                required property string toneColor
                required property string amount
                required property string share
                required property string latestPrice
                required property string change
                required property string holdingProfit
                required property string holdingReturn
                required property string holdingColor
                required property bool monitorEnabled
                required property bool monitored
                required property string monitorLabel
                required property string monitorTooltip
                readonly property color tone: toneColor
                width: rows.width
                height: table.rowHeight

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: Theme.radiusMedium
                    color: Theme.subtle
                    opacity: 0.5
                }
                HoverHandler { id: rowHover }
                // Moves between the lists and the watchlist's order, on hover
                // over the name so they never cover a figure.
                Rectangle {
                    objectName: "rowActions_" + row.positionId
                    z: 5
                    visible: rowHover.hovered
                    x: Theme.spacing + table.columnWidth(0) - width - 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: actions.implicitWidth + 8
                    height: actions.implicitHeight + 4
                    radius: Theme.radiusSmall
                    color: Theme.menu
                    Row {
                        id: actions
                        anchors.centerIn: parent
                        spacing: 8
                        RowAction { visible: !table.watching; label: "移到自选"; onActivated: table.panel.watchHolding(row.positionId) }
                        RowAction { visible: table.watching && row.index > 0; label: "上移"; onActivated: table.panel.moveWatched(row.positionId, -1) }
                        RowAction { visible: table.watching && row.index < rows.count - 1; label: "下移"; onActivated: table.panel.moveWatched(row.positionId, 1) }
                        RowAction { visible: table.watching; label: "转为持仓"; onActivated: table.panel.holdWatched(row.positionId) }
                        RowAction { visible: table.watching; label: "移除"; onActivated: table.panel.removeWatched(row.positionId) }
                    }
                }
                Row {
                    x: Theme.spacing
                    height: parent.height
                    // The name stays put while the table scrolls sideways, on an
                    // opaque backing so the cells passing under it do not show.
                    Item {
                        objectName: "holdingName_" + row.positionId
                        width: table.columnWidth(0)
                        height: parent.height
                        z: 1
                        transform: Translate { x: table.pinnedShift }
                        Rectangle {
                            visible: table.pinnedShift > 0
                            x: -Theme.spacing + 2
                            y: 2
                            width: parent.width + Theme.spacing - 2
                            height: parent.height - 4
                            radius: Theme.radiusMedium
                            color: table.pinnedRowSurface
                        }
                        // The name opens the holding's page, as the sparkline does.
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: table.panel.openHoldingPage(row.positionId)
                        }
                    Column {
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Text {
                            width: parent.width - 4; text: row.name; elide: Text.ElideRight
                            color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true
                        }
                        Row {
                            spacing: 4
                            Text {
                                text: row.symbol; color: Theme.textMuted; font.pixelSize: Theme.fontCaption
                                width: Math.min(implicitWidth, table.columnWidth(0) - tag.width - badge.width - 12)
                                elide: Text.ElideRight
                            }
                            // Says the price is an estimate, not a net value anyone can trade at.
                            Rectangle {
                                id: badge
                                objectName: "fundBadge_" + row.positionId
                                visible: row.fundBadge !== ""
                                width: visible ? badgeText.implicitWidth + 6 : 0; height: badgeText.implicitHeight + 2
                                radius: 4
                                // Our own estimate from the holdings looks unlike the platform's.
                                color: row.fundBadge === "算" ? Theme.phaseOvernight : Theme.phasePaused
                                opacity: row.fundFaint ? 0.55 : 1
                                Text {
                                    id: badgeText; anchors.centerIn: parent; text: row.fundBadge
                                    color: Theme.textOnBadge; font.pixelSize: Theme.fontTiny; font.bold: true
                                }
                                MouseArea {
                                    id: badgeArea
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    ToolTipText {
                                        text: row.fundTooltip; shown: badgeArea.containsMouse && row.fundTooltip !== ""
                                        x: 0
                                    }
                                }
                                Accessible.role: Accessible.StaticText
                                Accessible.name: row.fundTooltip
                            }
                            Rectangle {
                                id: tag
                                readonly property color phase: row.phaseColor
                                width: tagText.implicitWidth + 8; height: tagText.implicitHeight + 2
                                radius: 4
                                color: Qt.rgba(phase.r, phase.g, phase.b, 0.16)
                                Text {
                                    id: tagText; anchors.centerIn: parent; text: row.phaseLabel
                                    color: tag.phase; font.pixelSize: Theme.fontTiny
                                }
                            }
                        }
                    }
                    }
                    Item {
                        width: table.columnWidth(1)
                        height: parent.height
                        visible: width > 0
                        Sparkline {
                            id: spark
                            objectName: "sparkline_" + row.positionId
                            anchors.centerIn: parent
                            width: parent.width - 16
                            height: table.narrow ? 30 : 54
                            values: row.trend
                            shortSeriesAsMarker: true
                            color: row.tone
                            hovered: sparkArea.containsMouse
                            MouseArea {
                                id: sparkArea
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: table.panel.openHoldingPage(row.positionId)
                                ToolTipText { text: "查看分时与K线"; shown: sparkArea.containsMouse }
                            }
                            Accessible.role: Accessible.Button
                            Accessible.name: "打开个股页"
                        }
                    }
                    Cell { width: table.columnWidth(2); figure: true; text: row.amount }
                    Cell { width: table.columnWidth(3); figure: true; text: row.share; color: Theme.textMuted }
                    // An estimate of ours that was far off lately is drawn fainter.
                    Cell {
                        width: table.columnWidth(4); figure: true; text: row.latestPrice; color: row.tone; font.bold: true
                        opacity: row.fundFaint ? 0.55 : 1
                    }
                    Item {
                        width: table.columnWidth(5)
                        height: parent.height
                        opacity: row.fundFaint ? 0.55 : 1
                        Rectangle {
                            anchors.centerIn: parent
                            width: Math.min(parent.width - 6, pill.implicitWidth + 14)
                            height: 24
                            radius: 12
                            color: Qt.rgba(row.tone.r, row.tone.g, row.tone.b, 0.16)
                            Text { id: pill; anchors.centerIn: parent; text: row.change; color: row.tone; font.pixelSize: Theme.fontSmall; font.bold: true }
                        }
                    }
                    Cell {
                        objectName: "holdingProfit_" + row.positionId
                        width: table.columnWidth(6); figure: true; text: row.holdingProfit; color: row.holdingColor
                    }
                    Cell {
                        objectName: "holdingReturn_" + row.positionId
                        width: table.columnWidth(7); figure: true; text: row.holdingReturn; color: row.holdingColor; font.bold: true
                    }
                    Item {
                        width: table.columnWidth(8)
                        height: parent.height
                        // Not `enabled: false` while there is no price: a
                        // disabled item gets no hover, and its tooltip is the
                        // one place that says why it cannot be pressed.
                        Rectangle {
                            id: monitorButton
                            objectName: "monitor_" + row.positionId
                            readonly property bool usable: row.monitorEnabled
                            anchors.centerIn: parent
                            width: Math.min(parent.width - 6, monitorIcon.width + 3 + monitorCaption.implicitWidth + 18)
                            height: 26
                            radius: 13
                            opacity: usable ? 1 : 0.4
                            color: row.monitored ? Theme.accentSoft : usable && monitorArea.containsMouse ? Theme.subtleHover : Theme.subtle
                            border.color: row.monitored ? Theme.accent : Theme.border
                            Accessible.role: Accessible.Button
                            Accessible.name: row.monitorTooltip
                            Row {
                                id: monitorContent
                                anchors.centerIn: parent
                                spacing: 3
                                Icon {
                                    id: monitorIcon
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: row.monitored ? "bell-active" : "bell-outline"
                                    size: Theme.iconSizeSmall
                                    color: row.monitored ? Theme.text : Theme.textMuted
                                }
                                Text {
                                    id: monitorCaption
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, monitorButton.width - 12 - monitorIcon.width - 3)
                                    text: row.monitorLabel
                                    color: Theme.text
                                    font.pixelSize: Theme.fontSmall
                                    elide: Text.ElideRight
                                }
                            }
                            MouseArea {
                                id: monitorArea
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: monitorButton.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
                                onClicked: if (monitorButton.usable) table.panel.openPriceMonitor(row.positionId)
                                ToolTipText { text: row.monitorTooltip; shown: monitorArea.containsMouse; alignRight: true }
                            }
                        }
                    }
                }
            }
        }
    }

    // The wide table is at least 1,000 px and scrolls sideways in a narrower
    // window; the bar says so and how far, and drags the last column into view.
    ScrollTrack {
        id: rowBar
        objectName: "holdingsRowBar"
        parent: table
        flickable: rows
        vertical: true
        anchors { right: parent.right; top: parent.top; topMargin: header.height }
        height: rows.height
        width: thickness
    }

    ScrollTrack {
        id: sideBar
        objectName: "tableScrollBar"
        parent: table
        flickable: table
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: Theme.spacing; rightMargin: Theme.spacing }
        height: thickness
    }

    component Cell: Text {
        property bool figure: false
        height: table.rowHeight
        visible: width > 0
        horizontalAlignment: figure ? Text.AlignRight : Text.AlignHCenter
        rightPadding: figure ? table.numericPadding : 0
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pixelSize: Theme.fontSmall
        elide: Text.ElideRight
    }

    component RowAction: Text {
        property string label
        signal activated()
        text: label
        color: Theme.accent
        font.pixelSize: Theme.fontCaption
        MouseArea {
            anchors.fill: parent
            anchors.margins: -3
            cursorShape: Qt.PointingHandCursor
            onClicked: parent.activated()
        }
    }

    component ToolTipText: Rectangle {
        property alias text: tipLabel.text
        property bool shown: false
        // The last column's tip ends at its button, inside the table.
        property bool alignRight: false
        visible: shown
        z: 10
        y: -height - 4
        x: alignRight ? parent.width - width : (parent.width - width) / 2
        width: tipLabel.implicitWidth + 12
        height: tipLabel.implicitHeight + 6
        radius: 4
        color: Theme.menu
        Text { id: tipLabel; anchors.centerIn: parent; color: Theme.text; font.pixelSize: Theme.fontCaption }
    }
}
