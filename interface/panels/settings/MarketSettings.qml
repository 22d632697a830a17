// The market section's cards: what the pet's number shows, the colours, the overnight quotes and
// the outside sources' health.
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
            objectName: "petGroupBlock"
            label: "宠物显示的账户"
            help: "宠物和持仓浮窗按所选账户计算收益；「全部账户」合计所有分组。"
            ChoiceBox {
                objectName: "petGroupChooser"
                width: Math.min(parent.width, 280)
                model: root.model.petGroupNames
                currentIndex: root.model.petGroupIndex
                onActivated: (index) => root.model.choosePetGroup(index)
                Accessible.name: "宠物显示的账户"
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

    SettingsCard {
        objectName: "sourcesCard"
        width: parent.width
        icon: "sync"
        title: "数据源状态"

        Column {
            objectName: "sourceRows"
            width: parent.width
            spacing: Theme.spacing
            Repeater {
                model: root.model.sourceRows
                delegate: Column {
                    required property var modelData
                    objectName: "source_" + modelData.source
                    width: parent.width
                    spacing: 2
                    Item {
                        width: parent.width
                        height: Math.max(labelText.implicitHeight, stateLine.implicitHeight)
                        Rectangle {
                            id: dot
                            width: 8
                            height: 8
                            radius: 4
                            anchors.verticalCenter: parent.verticalCenter
                            color: modelData.tone === "ok" ? Theme.statusDone
                                 : modelData.tone === "broken" ? Theme.warning : Theme.textFaint
                        }
                        Text {
                            id: labelText
                            anchors { left: dot.right; leftMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                            width: Math.min(implicitWidth, parent.width * 0.45)
                            text: modelData.label
                            color: Theme.text
                            font.pixelSize: Theme.fontBody
                            elide: Text.ElideRight
                        }
                        Text {
                            id: stateLine
                            objectName: "stateText"
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: Math.min(implicitWidth, parent.width - labelText.width - dot.width - 2 * Theme.spacing)
                            horizontalAlignment: Text.AlignRight
                            text: modelData.stateText
                            color: modelData.tone === "broken" ? Theme.warning : Theme.textMuted
                            font.pixelSize: Theme.fontBody
                            elide: Text.ElideLeft
                        }
                    }
                    SettingsNote {
                        visible: text !== ""
                        leftPadding: dot.width + Theme.spacing
                        text: modelData.detail
                        color: Theme.textFaint
                        elide: Text.ElideRight
                        maximumLineCount: 2
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: probeButton.height
            SettingsNote {
                objectName: "sourcesNote"
                anchors { left: parent.left; right: probeButton.left; rightMargin: Theme.spacing
                          verticalCenter: parent.verticalCenter }
                width: undefined
                text: root.model.sourcesNote
            }
            TextButton {
                id: probeButton
                objectName: "probeSources"
                anchors.right: parent.right
                text: root.model.probingSources ? "检测中…" : "立即检测"
                enabled: !root.model.probingSources
                onClicked: root.probeSources()
            }
        }
    }

    // "3 秒前" keeps counting while the section is on screen; a hidden
    // settings window asks nothing.
    Timer {
        interval: 5000
        repeat: true
        triggeredOnStart: true
        running: root.visible && root.Window.window !== null && root.Window.window.visible
        onTriggered: root.model.refreshSourceHealth()
    }

    function probeSources() { root.model.probeSources() }
}
