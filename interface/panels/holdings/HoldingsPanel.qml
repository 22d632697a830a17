// The expanded pet window's holdings panel: title bar, tabs, summary, sync
// status, index bar, the holdings table or the empty card, the trade list,
// and the dialogs over a dimmed backdrop. The pet window passes its state
// provider and the quote poll's state in and hears the three requests back.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Rectangle {
    id: root

    property alias store: panelModel.store
    property alias pinned: panelModel.pinned
    property alias marketError: panelModel.marketError
    property alias sourceNotice: panelModel.sourceNotice
    property alias refreshing: panelModel.refreshing
    property Window hostWindow: null
    readonly property HoldingsPanelModel model: panelModel
    // A holding's page takes the place of the market content.
    readonly property bool pageOpen: panelModel.holdingPage.open && panelModel.showMarket

    signal refreshRequested()
    signal pinToggleRequested()
    signal collapseRequested()
    signal windowRequested(string label)
    signal dialogRequested(string name)

    radius: Theme.radiusPanel
    color: Theme.panel
    border.color: Theme.border
    focus: true
    // Text fields leave Escape to their parents, so it reaches the panel from
    // anywhere inside: the open dialog closes its innermost layer.
    Keys.onEscapePressed: panelModel.escape()

    HoldingsPanelModel {
        id: panelModel
        objectName: "holdingsPanelModel"
        panelWidth: root.hostWindow ? root.hostWindow.width : root.width
        panelHeight: root.hostWindow ? root.hostWindow.height : root.height
        onRefreshRequested: root.refreshRequested()
        onPinToggleRequested: root.pinToggleRequested()
        onCollapseRequested: root.collapseRequested()
        onWindowRequested: label => root.windowRequested(label)
        onDialogRequested: name => root.dialogRequested(name)
        // A click that opened a dialog may have left the focus in a list.
        onActiveDialogChanged: root.forceActiveFocus()
    }

    Column {
        id: layout
        anchors.fill: parent
        anchors.margins: panelModel.narrow ? Theme.padding : Theme.paddingPanel
        anchors.topMargin: Theme.spacing
        spacing: Theme.spacingLoose

        TitleBar {
            width: parent.width
            panel: panelModel
            hostWindow: root.hostWindow
        }

        Row {
            visible: !panelModel.narrow
            spacing: Theme.spacing
            PillButton { objectName: "tabMarket"; text: "持仓行情"; active: panelModel.tab === "market"; onClicked: panelModel.tab = "market" }
            PillButton { objectName: "tabTrades"; text: "交易记录"; active: panelModel.tab === "trades"; onClicked: panelModel.tab = "trades" }
            PillButton { objectName: "tabCalendar"; text: "收益日历"; active: panelModel.tab === "calendar"; onClicked: panelModel.tab = "calendar" }
        }

        // Holdings or the watchlist, and which account: the summary below is
        // the chosen account's (all of them under "全部账户").
        Item {
            objectName: "groupSwitch"
            // With one account "全部账户" is that account: the switch waits for a second.
            readonly property bool several: panelModel.groupTabs.count > 2
            visible: panelModel.showMarket || (panelModel.showCalendar && several)
            width: parent.width
            height: visible ? 28 : 0
            Row {
                id: listTabs
                visible: panelModel.showMarket
                width: visible ? implicitWidth : 0
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                PillButton { objectName: "listHoldings"; height: 26; text: "持仓"; active: panelModel.listTab === "holdings"; onClicked: panelModel.listTab = "holdings" }
                PillButton { objectName: "listWatchlist"; height: 26; text: "自选"; active: panelModel.listTab === "watchlist"; onClicked: panelModel.listTab = "watchlist" }
            }
            Rectangle {
                id: switchDivider
                visible: listTabs.visible
                anchors { left: listTabs.right; leftMargin: visible ? Theme.spacing : 0; verticalCenter: parent.verticalCenter }
                width: visible ? 1 : 0
                height: 18
                color: Theme.border
            }
            ListView {
                id: groupList
                visible: parent.several
                anchors { left: switchDivider.right; leftMargin: switchDivider.visible ? Theme.spacing : 0; right: manageGroups.left; rightMargin: 4 }
                height: parent.height
                orientation: ListView.Horizontal
                spacing: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: panelModel.groupTabs
                delegate: PillButton {
                    required property var model
                    objectName: "groupTab_" + (model.groupId === "" ? "all" : model.groupId)
                    height: 26
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    text: model.name
                    active: model.active
                    onClicked: panelModel.groupId = model.groupId
                }
            }
            // One account so far: the way to a second is named.
            PillButton {
                objectName: "addFirstGroup"
                visible: !parent.several
                anchors { left: switchDivider.right; leftMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                height: 26
                text: "按账户分组"
                onClicked: panelModel.openViewDialog("groupEditor")
            }
            IconButton {
                id: manageGroups
                objectName: "manageGroups"
                visible: parent.several
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 26
                height: 26
                icon: "settings"
                iconSize: Theme.iconSizeSmall
                tip: "管理账户"
                onClicked: panelModel.openViewDialog("groupEditor")
            }
        }

        // Market content.
        Item {
            id: summary
            visible: panelModel.showMarket && !root.pageOpen
            width: parent.width
            height: panelModel.narrow ? 54 : 72

            Row {
                id: figures
                objectName: "summaryFigures"
                spacing: panelModel.narrow ? Theme.padding : 40
                anchors.verticalCenter: parent.verticalCenter
                Figure { label: panelModel.totalLabel; value: panelModel.totalValue; valueColor: Theme.text }
                Figure {
                    id: dayFigure
                    label: panelModel.returnLabel
                    value: panelModel.returnValue
                    valueColor: panelModel.returnColor
                }
                Figure {
                    objectName: "holdingSummary"
                    visible: panelModel.showHoldingSummary
                    label: panelModel.holdingLabel
                    value: panelModel.holdingValue
                    valueColor: panelModel.holdingColor
                }
                HoverHandler { id: figuresHover }
            }

            // The day's figure opens what made it ("今日归因").
            MouseArea {
                objectName: "dayFigure"
                x: figures.x + dayFigure.x
                y: figures.y + dayFigure.y
                width: dayFigure.width
                height: dayFigure.height
                cursorShape: Qt.PointingHandCursor
                onClicked: panelModel.openViewDialog("dayAttribution")
            }

            // Which rates the totals are in, and since when.
            Rectangle {
                objectName: "fxTooltip"
                visible: figuresHover.hovered
                z: 10
                x: figures.x
                y: figures.y + figures.height + 2
                width: fxText.implicitWidth + 12
                height: fxText.implicitHeight + 6
                radius: 4
                color: Theme.menu
                Text { id: fxText; anchors.centerIn: parent; text: panelModel.fxTooltip; color: Theme.text; font.pixelSize: Theme.fontCaption }
            }

            Row {
                visible: !panelModel.narrow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        anchors.right: parent.right
                        width: Math.min(implicitWidth, summary.width / 2)
                        elide: Text.ElideRight
                        text: panelModel.syncHeadline
                        color: panelModel.syncIsError ? Theme.warning : Theme.textMuted
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        anchors.right: parent.right
                        text: panelModel.refreshStatus
                        color: Theme.textFaint
                        font.pixelSize: Theme.fontCaption
                    }
                }
                IconButton {
                    icon: "refresh"
                    tip: "刷新行情"
                    onClicked: root.refreshRequested()
                    RotationAnimation on rotation {
                        running: panelModel.refreshing
                        from: 0; to: 360; duration: 900; loops: Animation.Infinite
                    }
                }
            }
        }

        IndexBarStrip {
            visible: panelModel.showMarket && !panelModel.narrow && !root.pageOpen
            width: parent.width
            height: visible ? implicitHeight : 0
            model: panelModel.indexCards
        }

        HoldingPage {
            visible: root.pageOpen
            width: parent.width
            height: Math.max(0, layout.height - y)
            page: panelModel.holdingPage
            narrow: panelModel.narrow
            onMinuteDetailRequested: panelModel.openMinuteDetail(panelModel.holdingPage.positionId)
        }

        HoldingsTable {
            visible: panelModel.showMarket && !panelModel.showWatchlist && !panelModel.empty && !root.pageOpen
            width: parent.width
            height: Math.max(0, layout.height - y)
            panel: panelModel
        }

        HoldingsTable {
            objectName: "watchlistTable"
            visible: panelModel.showWatchlist && !panelModel.watchlistEmpty && !root.pageOpen
            width: parent.width
            height: Math.max(0, layout.height - y)
            panel: panelModel
            watching: true
        }

        Rectangle {
            objectName: "watchlistEmpty"
            visible: panelModel.showWatchlist && panelModel.watchlistEmpty && !root.pageOpen
            width: parent.width
            height: 120
            radius: Theme.radiusLarge
            color: Theme.subtle
            border.color: Theme.border
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacing
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "自选里还没有股票"; color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true }
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "在搜索结果中点「加自选」，只看行情，不计入收益"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
                TextButton { anchors.horizontalCenter: parent.horizontalCenter; primary: true; text: "搜索股票"; onClicked: panelModel.trigger("addStock") }
            }
        }

        Rectangle {
            id: emptyCard
            visible: panelModel.showMarket && !panelModel.showWatchlist && panelModel.empty && !root.pageOpen
            readonly property color tone: panelModel.returnColor
            width: parent.width
            height: 180
            radius: Theme.radiusLarge
            // A faint tint of the day's tone: strong enough to tie the card to
            // the figure above, too faint to read as an error box.
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.04)
            border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.16)
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacing
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "还没有添加股票"; color: Theme.text; font.pixelSize: Theme.fontLarge; font.bold: true }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, emptyCard.width - 2 * Theme.padding)
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    text: "搜索股票或 ETF 的名称、代码、拼音首字母"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                }
                TextButton { anchors.horizontalCenter: parent.horizontalCenter; primary: true; text: "搜索股票"; onClicked: panelModel.trigger("addStock") }
            }
        }

        ReturnsCalendar {
            objectName: "returnsCalendar"
            visible: panelModel.showCalendar
            width: parent.width
            height: Math.max(0, layout.height - y)
            store: panelModel.store
            groupId: panelModel.groupId
            narrow: panelModel.narrow
        }

        // Trades content (wide layout only).
        TradeList {
            visible: panelModel.showTrades
            width: parent.width
            height: Math.max(0, layout.height - y)
            panel: panelModel
        }
    }

    // Frameless windows have no resize edges of their own.
    MouseArea {
        objectName: "resizeGrip"
        visible: root.hostWindow !== null
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 18
        height: 18
        cursorShape: Qt.SizeFDiagCursor
        onPressed: root.hostWindow.startSystemResize(Qt.RightEdge | Qt.BottomEdge)
    }

    DialogBackdrop {
        id: backdrop
        objectName: "dialogBackdrop"
        open: panelModel.activeDialog !== ""
        onClosed: {
            panelModel.closeDialog()
            open = Qt.binding(() => panelModel.activeDialog !== "")
        }

        PriceMonitorDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "priceMonitor"
            monitor: panelModel.priceMonitor
        }
        MinuteDetailDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "minuteDetail"
            detail: panelModel.minuteDetail
            width: Math.min(560, root.width - 2 * Theme.padding)
            height: Math.min(560, root.height - 2 * Theme.padding)
        }
        IndexBarEditor {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "indexBar"
            editor: panelModel.indexBarEditor
            width: Math.min(620, root.width - 2 * Theme.padding)
            height: Math.min(600, root.height - 2 * Theme.padding)
        }
        GroupEditorDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "groupEditor"
            panel: panelModel
            width: Math.min(440, root.width - 2 * Theme.padding)
        }
        PositionEditorDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "positionEditor"
            store: panelModel.store
            groupId: panelModel.groupId
            width: Math.min(720, root.width - 2 * Theme.padding)
            height: Math.min(640, root.height - 2 * Theme.padding)
            onCloseRequested: panelModel.closeDialog()
            onRefreshRequested: root.refreshRequested()
        }
        ShareCardDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "shareCard"
            store: panelModel.store
            groupId: panelModel.groupId
            width: Math.min(680, root.width - 2 * Theme.padding)
            height: Math.min(480, root.height - 2 * Theme.padding)
            onCloseRequested: panelModel.closeDialog()
        }
        PetStoreDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "petStore"
            store: panelModel.store
            width: Math.min(560, root.width - 2 * Theme.padding)
            maxHeight: Math.min(600, root.height - 2 * Theme.padding)
            onCloseRequested: panelModel.closeDialog()
        }
        DayAttributionCard {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "dayAttribution"
            store: panelModel.store
            width: Math.min(520, root.width - 2 * Theme.padding)
            height: Math.min(fullHeight, root.height - 2 * Theme.padding)
            onCloseRequested: panelModel.closeDialog()
        }
        AlpacaCredentialsDialog {
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "alpacaCredentials"
            width: Math.min(440, root.width - 2 * Theme.padding)
            onCloseRequested: panelModel.closeDialog()
        }
        TradeEditor {
            id: tradeEditor
            anchors.centerIn: parent
            visible: panelModel.activeDialog === "tradeEditor"
            editor: panelModel.tradeEditor
            width: Math.min(620, root.width - 2 * Theme.padding)
            height: Math.min(tradeEditor.fittedHeight, root.height - 2 * Theme.padding)
        }
    }

    // The trade editor's delete confirmation sits over the editor; a press on
    // its own backdrop closes only the confirmation.
    DialogBackdrop {
        objectName: "confirmBackdrop"
        z: 110
        open: panelModel.tradeEditor.confirmingDelete
        onClosed: {
            panelModel.tradeEditor.cancelDelete()
            open = Qt.binding(() => panelModel.tradeEditor.confirmingDelete)
        }
        DialogFrame {
            objectName: "deleteConfirmation"
            anchors.centerIn: parent
            width: Math.min(360, root.width - 2 * Theme.padding)
            title: "删除这条交易记录？"
            subtitle: "删除后无法从应用内恢复。"
            closable: false
            Row {
                spacing: Theme.spacing
                TextButton { objectName: "cancelDelete"; text: "取消"; onClicked: panelModel.tradeEditor.cancelDelete() }
                TextButton { objectName: "confirmDelete"; text: "删除"; primary: true; onClicked: panelModel.tradeEditor.confirmDelete() }
            }
        }
    }

    component Figure: Column {
        property string label
        property string value
        property color valueColor
        spacing: 2
        Text { text: parent.label; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
        Text { text: parent.value; color: parent.valueColor; font.pixelSize: panelModel.narrow ? 22 : 30; font.weight: Font.Black }
    }
}
