// The live position list: every keystroke is stored at once, so the list
// always shows the AppState itself.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Column {
    id: list

    required property PositionEditorModel editor
    // Narrow panels give the name and code the room; figures are short.
    readonly property bool narrow: width < 520
    // The value field also names its currency ("HK$") at its right end.
    readonly property int valueWidth: narrow ? 96 : 110
    readonly property int changeWidth: narrow ? 64 : 92
    readonly property int gap: Theme.spacing

    spacing: Theme.spacing

    Item {
        width: list.width
        height: Theme.controlHeight
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing
            Text {
                text: "当前持仓"
                color: Theme.text
                font.pixelSize: Theme.fontBody
                font.bold: true
            }
            Text {
                objectName: "positionCount"
                text: list.editor.positions.count
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                anchors.baseline: parent.children[0].baseline
            }
        }
        TextButton {
            objectName: "addBlankPosition"
            anchors.right: parent.right
            text: "手动添加"
            onClicked: list.editor.addBlankPosition()
        }
    }

    Row {
        visible: list.editor.positions.count > 0
        spacing: list.gap
        Head { width: list.width - list.valueWidth - list.changeWidth - Theme.iconButtonSize - 3 * list.gap; text: "股票 / 证券代码" }
        Head { width: list.valueWidth; text: "持仓市值" }
        Head { width: list.changeWidth; text: "备用收益率" }
        Head { width: Theme.iconButtonSize; text: "" }
    }

    Repeater {
        model: list.editor.positions
        delegate: Row {
            id: position
            required property string positionId
            required property string name
            required property string symbol
            required property double value
            required property double changePercent
            required property string valueLabel
            required property string changeLabel
            required property string quantity
            required property string costPrice
            required property string unit
            required property int groupIndex

            spacing: list.gap
            Column {
                width: list.width - list.valueWidth - list.changeWidth - Theme.iconButtonSize - 3 * list.gap
                spacing: Theme.spacingTight
                LiveField {
                    objectName: "positionName_" + position.positionId
                    width: parent.width
                    placeholder: "股票名称"
                    shown: position.name
                    onEdited: text => list.editor.setPositionName(position.positionId, text)
                }
                LiveField {
                    objectName: "positionSymbol_" + position.positionId
                    width: parent.width
                    placeholder: "如 SH600519"
                    shown: position.symbol
                    onEdited: function (typed) {
                        const stored = list.editor.setPositionSymbol(position.positionId, typed)
                        if (stored !== typed) text = stored
                    }
                }
                HoldingCostFields {
                    width: parent.width
                    editor: list.editor
                    positionId: position.positionId
                    quantity: position.quantity
                    costPrice: position.costPrice
                    unit: position.unit
                }
                // Which brokerage account holds it, while there are several.
                ChoiceBox {
                    objectName: "positionGroup_" + position.positionId
                    visible: list.editor.showGroupChoice
                    width: Math.min(parent.width, 200)
                    model: list.editor.groupNames
                    currentIndex: position.groupIndex
                    onActivated: (index) => list.editor.setPositionGroup(position.positionId, index)
                    Accessible.name: "所属账户"
                }
            }
            LiveField {
                objectName: "positionValue_" + position.positionId
                width: list.valueWidth
                placeholder: position.valueLabel
                unit: position.unit
                shown: String(position.value)
                onEdited: text => list.editor.setPositionValue(position.positionId, text)
            }
            LiveField {
                objectName: "positionChange_" + position.positionId
                width: list.changeWidth
                placeholder: position.changeLabel
                shown: String(position.changePercent)
                onEdited: text => list.editor.setPositionChangePercent(position.positionId, text)
            }
            IconButton {
                objectName: "deletePosition_" + position.positionId
                anchors.verticalCenter: parent.verticalCenter
                icon: "delete"
                iconSize: Theme.iconSizeSmall
                tip: "删除持仓"
                onClicked: list.editor.removePosition(position.positionId)
            }
        }
    }

    Column {
        visible: list.editor.positions.count === 0
        width: list.width
        topPadding: Theme.spacingLoose
        bottomPadding: Theme.spacingLoose
        spacing: Theme.spacingTight
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "search"
            size: 24
            color: Theme.textFaint
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "从上方搜索并添加第一只股票"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }
    }

    component Head: Text {
        color: Theme.textMuted
        font.pixelSize: Theme.fontCaption
        elide: Text.ElideRight
    }
}
