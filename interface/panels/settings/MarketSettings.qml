// The market section's cards: what the pet's number shows, the colours and the overnight quotes.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Column {
    id: root

    required property MarketSettingsModel model

    width: parent ? parent.width : 0
    spacing: Theme.padding

    SettingsCard {
        width: parent.width
        icon: "chart"
        title: "收益显示"

        SettingsBlock {
            objectName: "returnModeBlock"
            label: "宠物收益展示"
            help: root.model.returnModeHelp
            Column {
                width: parent.width
                spacing: Theme.spacing
                SegmentedChoice {
                    objectName: "returnMode"
                    options: [{ value: "totalPortfolio", text: "总收益" },
                              { value: "selectedPosition", text: "个股收益" },
                              { value: "holdingReturn", text: "持有收益率" }]
                    current: root.model.returnDisplayMode
                    onChosen: (value) => root.model.chooseReturnDisplayMode(value)
                }
                SettingsNote {
                    objectName: "noPositionsHint"
                    visible: root.model.returnDisplayMode === "selectedPosition" && !root.model.hasPositions
                    text: "请先添加持仓，再选择需要展示收益的个股。"
                    color: Theme.warning
                }
                ChoiceBox {
                    objectName: "positionChooser"
                    visible: root.model.returnDisplayMode === "selectedPosition" && root.model.hasPositions
                    width: Math.min(parent.width, 280)
                    model: root.model.positionNames
                    currentIndex: root.model.positionIndex
                    onActivated: (index) => root.model.choosePosition(index)
                    Accessible.name: "展示收益的个股"
                }
            }
        }

        SettingsDivider {}

        SettingsBlock {
            objectName: "colourBlock"
            label: "涨跌颜色"
            Row {
                spacing: Theme.spacingLoose
                SegmentedChoice {
                    objectName: "priceColorStyle"
                    options: [{ value: "redUpGreenDown", text: "红涨绿跌" },
                              { value: "greenUpRedDown", text: "绿涨红跌" }]
                    current: root.model.priceColorStyle
                    onChosen: (value) => root.model.setPreference("priceColorStyle", value)
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Theme.spacingTight
                    Repeater {
                        model: [{ name: "riseLegend", text: "涨", tone: root.model.riseColor },
                                { name: "fallLegend", text: "跌", tone: root.model.fallColor }]
                        delegate: Rectangle {
                            required property var modelData
                            objectName: modelData.name
                            width: 36
                            height: 22
                            radius: 11
                            color: "transparent"
                            border.color: modelData.tone
                            Text {
                                anchors.centerIn: parent
                                text: parent.modelData.text
                                color: parent.modelData.tone
                                font.pixelSize: Theme.fontSmall
                                font.bold: true
                            }
                        }
                    }
                }
            }
        }

        SettingsDivider {}

        SwitchRow {
            objectName: "includeUSInReturn"
            width: parent.width
            title: "总收益算入美股"
            detail: "仅影响总收益模式；关闭后只统计 A 股和港股持仓"
            checked: root.model.includeUSInReturn
            onToggled: (on) => root.model.setPreference("includeUSInReturn", on)
        }
    }

    SettingsCard {
        width: parent.width
        icon: "moon"
        title: "美股夜盘行情"

        Text {
            objectName: "alpacaStatus"
            width: parent.width
            text: root.model.alpacaStatus
            color: Theme.text
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
        }
        SettingsNote {
            text: "默认使用新浪盘后收盘价；需要真实隔夜逐笔行情时，可在主页面顶栏的月亮图标里配置 Alpaca。"
        }
    }
}
