// The news section's cards: the notice sources and the live broadcast.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Column {
    id: root

    required property NewsSettingsModel model

    width: parent ? parent.width : 0
    spacing: Theme.padding

    SettingsCard {
        width: parent.width
        icon: "mail"
        title: "推送通知"

        SettingsBlock {
            objectName: "providersBlock"
            label: "新闻源（可多选）"
            help: root.model.newsProvidersHelp
            Flow {
                width: parent.width
                spacing: Theme.spacingTight
                Repeater {
                    model: root.model.newsProviders
                    delegate: PillButton {
                        required property var modelData
                        objectName: "provider_" + modelData.id
                        text: modelData.label
                        icon: modelData.enabled ? "check" : ""
                        active: modelData.enabled
                        Accessible.name: modelData.label
                        onClicked: root.model.toggleNewsProvider(modelData.id)
                    }
                }
            }
        }

        SettingsDivider {}

        SettingsBlock {
            objectName: "newsScopeBlock"
            label: "新闻范围"
            help: root.model.newsScopeHelp
            SegmentedChoice {
                objectName: "newsHoldingsOnly"
                options: [{ value: false, text: "全部财经" }, { value: true, text: "只看持仓" }]
                current: root.model.newsHoldingsOnly
                onChosen: (value) => root.model.setPreference("newsHoldingsOnly", value)
            }
        }

        SettingsDivider {}

        SettingsBlock {
            objectName: "pushIntervalBlock"
            label: "系统通知间隔"
            help: "多个新闻源的新内容会合并，单次最多发送 1 条系统通知。"
            ChoiceBox {
                objectName: "pushInterval"
                width: Math.min(parent.width, 240)
                model: root.model.pushIntervalTexts
                currentIndex: root.model.pushIntervalIndex
                onActivated: (index) => root.model.chooseNewsPushInterval(index)
                Accessible.name: "系统通知间隔"
            }
        }
    }

    SettingsCard {
        width: parent.width
        icon: "broadcast"
        title: "实时资讯播报"

        SwitchRow {
            objectName: "liveBroadcastEnabled"
            width: parent.width
            title: "播报新闻"
            detail: "默认开启；新快讯进入应用后立即播放"
            checked: root.model.liveBroadcastEnabled
            onToggled: (on) => root.model.setPreference("liveBroadcastEnabled", on)
        }
        SwitchRow {
            objectName: "broadcastReturnsEnabled"
            width: parent.width
            title: "播报收益率"
            detail: "附加在新闻之后，包含估算盈亏和本次记录高点回落"
            checked: root.model.broadcastReturnsEnabled
            onToggled: (on) => root.model.setPreference("broadcastReturnsEnabled", on)
        }

        SettingsDivider {}

        SettingsBlock {
            objectName: "broadcastScopeBlock"
            label: "资讯播报范围"
            help: root.model.broadcastScopeHelp
            Column {
                width: parent.width
                spacing: Theme.spacing
                SegmentedChoice {
                    objectName: "broadcastNewsScope"
                    options: [{ value: "importantEvents", text: "重要事件" },
                              { value: "allJin10", text: "金十全部快讯" }]
                    current: root.model.broadcastNewsScope
                    onChosen: (value) => root.model.setPreference("broadcastNewsScope", value)
                }
                SettingsNote {
                    objectName: "jin10Warning"
                    visible: root.model.jin10Missing
                    text: "请先在上方新闻源中启用金十数据"
                    color: Theme.warning
                }
            }
        }

        SettingsDivider {}

        SwitchRow {
            objectName: "headphonesOnly"
            width: parent.width
            title: "仅在耳机播放"
            detail: "默认开启；切换到扬声器会立即停止"
            checked: root.model.headphonesOnly
            onToggled: (on) => root.model.setPreference("headphonesOnly", on)
        }

        Rectangle {
            objectName: "outputLine"
            width: parent.width
            height: Theme.fieldHeight + Theme.spacing
            radius: Theme.radiusMedium
            color: root.model.outputBlocked ? "#1AFFB347" : Theme.field
            border.color: root.model.outputBlocked ? "#66FFB347" : Theme.border

            Row {
                anchors { left: parent.left; leftMargin: Theme.spacingLoose; right: previewButton.left
                          rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                spacing: Theme.spacing
                Icon {
                    objectName: "outputIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.model.outputIsHeadphones ? "headphones" : "broadcast"
                    color: root.model.outputBlocked ? Theme.warning : Theme.text
                }
                Text {
                    objectName: "outputText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x
                    text: root.model.outputText
                    color: root.model.outputBlocked ? Theme.warning : Theme.text
                    font.pixelSize: Theme.fontBody
                    elide: Text.ElideMiddle
                }
            }
            TextButton {
                id: previewButton
                objectName: "previewButton"
                anchors { right: parent.right; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                text: "试听"
                enabled: !root.model.outputBlocked
                onClicked: if (enabled) root.model.previewBroadcast()
            }
        }

        SettingsNote {
            objectName: "previewNote"
            visible: text !== ""
            text: root.model.previewNote
            color: Theme.warning
        }

        SettingsNote {
            text: "只播报客观资讯和本机估算数据，不提供价格预测、选股或买卖建议。"
            color: Theme.textFaint
        }
    }
}
