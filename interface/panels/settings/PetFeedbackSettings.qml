// The pet feedback section's card: the return animations and the bubble over the pet's head.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Column {
    id: root

    required property PetFeedbackSettingsModel model
    // Whether the window is on screen.
    property bool live: false

    width: parent ? parent.width : 0
    spacing: Theme.padding

    // The bubble market's phase follows the clock while the section shows.
    Timer {
        interval: 15000
        repeat: true
        running: root.live && root.visible
        onTriggered: root.model.refreshBubbleStatus()
    }

    SettingsCard {
        width: parent.width
        icon: "pets"
        title: "收益动画"

        SwitchRow {
            objectName: "returnAnimationEnabled"
            width: parent.width
            title: "宠物随着收益率播放特殊动画"
            detail: "关闭后收益变化不会打断默认轮播"
            checked: root.model.returnAnimationEnabled
            onToggled: (on) => root.model.setPreference("returnAnimationEnabled", on)
        }

        SettingsBlock {
            objectName: "animationIntervalBlock"
            label: "收益动画统计周期"
            SegmentedChoice {
                objectName: "returnAnimationInterval"
                options: [{ value: 30, text: "最近 30 秒" }, { value: 60, text: "最近 60 秒" }]
                current: root.model.returnAnimationIntervalSeconds
                onChosen: (value) => root.model.setPreference("returnAnimationIntervalSeconds", value)
            }
        }

        SettingsDivider {}

        SwitchRow {
            objectName: "returnChangeBubbleEnabled"
            width: parent.width
            title: "显示宠物头顶涨跌气泡"
            detail: "所选市场开盘时按统计周期显示"
            checked: root.model.returnChangeBubbleEnabled
            onToggled: (on) => root.model.setPreference("returnChangeBubbleEnabled", on)
        }

        SettingsBlock {
            objectName: "bubbleMarketBlock"
            label: "气泡跟随市场"
            status: root.model.bubbleStatus
            statusColor: root.model.bubbleMarketOpen ? Theme.phaseOpen : Theme.textFaint
            help: "气泡仅在所选市场正常交易时显示；盘前、午休、盘后和休市都会暂停。"
            SegmentedChoice {
                objectName: "returnBubbleMarket"
                options: [{ value: "cn", text: "A股" }, { value: "us", text: "美股" }]
                current: root.model.returnBubbleMarket
                onChosen: (value) => root.model.setPreference("returnBubbleMarket", value)
            }
        }
    }
}
