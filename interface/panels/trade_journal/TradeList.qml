// The trade list on the trades tab: the add button, the empty note, or a
// table of at least 1,320 px that scrolls sideways, newest date first.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Item {
    id: list

    required property HoldingsPanelModel panel
    readonly property var heads: ["日期", "类型", "种类", "名称 / 代码", "入场理由", "出场理由", "买入价", "卖出价",
                                  "数量", "参考盈亏", "备注", "操作"]
    // The note takes the room the wide table has over the window, so every
    // figure up to the reference profit shows in the default window and only
    // the note and the edit button lie beyond the sideways scroll.
    readonly property var weights: [1, 0.7, 0.7, 1.5, 1, 1, 0.9, 0.9, 0.9, 1.3, 3.3, 0.8]
    readonly property real weightSum: weights.reduce((a, b) => a + b, 0)
    readonly property real tableWidth: Math.max(width, 1320)
    function columnWidth(i) { return tableWidth * weights[i] / weightSum }
    // Prices, quantity and profit line up on their last digit.
    function numeric(i) { return i >= 6 && i <= 9 }

    TextButton {
        id: addButton
        objectName: "addTrade"
        primary: true
        text: "添加交易记录"
        onClicked: list.panel.openTradeEditor("")
    }

    Column {
        anchors.centerIn: parent
        visible: list.panel.trades.count === 0
        spacing: Theme.spacing
        Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "receipt"; size: 36; color: Theme.textFaint }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "暂无交易记录"; color: Theme.text; font.pixelSize: Theme.fontLarge }
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "买入价、卖出价和参考盈亏会在这里汇总"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
    }

    Flickable {
        id: tradeTable
        visible: list.panel.trades.count > 0
        anchors.top: addButton.bottom
        anchors.topMargin: Theme.spacingLoose
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: list.tableWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: headRow
            height: 28
            Repeater {
                model: list.heads
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: list.columnWidth(index)
                    horizontalAlignment: list.numeric(index) ? Text.AlignRight : Text.AlignLeft
                    rightPadding: list.numeric(index) ? 18 : 0
                    text: modelData
                    color: Theme.textFaint
                    font.pixelSize: Theme.fontCaption
                }
            }
        }

        ListView {
            anchors.top: headRow.bottom
            anchors.bottom: parent.bottom
            // The sideways bar has a strip of its own under the rows.
            anchors.bottomMargin: tableBar.visible ? tableBar.thickness + 4 : 0
            width: list.tableWidth
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: list.panel.trades
            delegate: Row {
                id: trade
                required property string tradeId
                required property string date
                required property string typeText
                required property string typeColor
                required property string categoryText
                required property string categoryColor
                required property string name
                required property string symbol
                required property string entryReasons
                required property string exitReasons
                required property string buyPrice
                required property string sellPrice
                required property string quantity
                required property string profit
                required property string profitColor
                required property string note
                height: 44
                Cell { column: 0; text: trade.date }
                Cell { column: 1; text: trade.typeText; color: trade.typeColor }
                Cell { column: 2; text: trade.categoryText; color: trade.categoryColor }
                Column {
                    width: list.columnWidth(3)
                    anchors.verticalCenter: parent.verticalCenter
                    Text { width: parent.width - 6; text: trade.name; color: Theme.text; font.pixelSize: Theme.fontSmall; font.bold: true; elide: Text.ElideRight }
                    Text { width: parent.width - 6; text: trade.symbol; color: Theme.textMuted; font.pixelSize: Theme.fontCaption; elide: Text.ElideRight }
                }
                Cell { column: 4; text: trade.entryReasons }
                Cell { column: 5; text: trade.exitReasons }
                Cell { column: 6; text: trade.buyPrice }
                Cell { column: 7; text: trade.sellPrice }
                Cell { column: 8; text: trade.quantity }
                Cell { column: 9; text: trade.profit; color: trade.profitColor !== "" ? trade.profitColor : Theme.text }
                Cell { column: 10; text: trade.note }
                Item {
                    width: list.columnWidth(11)
                    height: parent.height
                    TextButton {
                        objectName: "editTrade_" + trade.tradeId
                        anchors.verticalCenter: parent.verticalCenter
                        text: "编辑"
                        tip: "编辑"
                        onClicked: list.panel.openTradeEditor(trade.tradeId)
                    }
                }
            }
        }
    }

    ScrollTrack {
        id: tableBar
        objectName: "tradeScrollBar"
        visible: tradeTable.visible && needed
        flickable: tradeTable
        anchors { left: tradeTable.left; right: tradeTable.right; bottom: tradeTable.bottom }
        height: thickness
    }

    component Cell: Text {
        property int column: 0
        width: list.columnWidth(column)
        height: 44
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: list.numeric(column) ? Text.AlignRight : Text.AlignLeft
        color: Theme.text
        font.pixelSize: Theme.fontSmall
        elide: Text.ElideRight
        rightPadding: list.numeric(column) ? 18 : 6
    }
}
