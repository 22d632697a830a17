// The privacy and data section's cards, the discretion rows among them.
import QtQuick
import Drovix.Controls
import Drovix.Core
import Drovix.Panels

Column {
    id: root
    objectName: "privacySection"

    required property PrivacySettingsModel model
    required property DrovixStoreProvider store
    // The restore confirmation covers the whole window, not just this column.
    property Item dialogParent: root

    width: parent ? parent.width : 0
    spacing: Theme.padding

    DiscretionSettings {
        id: discretion
        objectName: "discretionSettings"
        store: root.store
    }

    SettingsCard {
        width: parent.width
        icon: "home"
        title: "本机数据"
        SettingsNote {
            text: "持仓、调试和所有偏好设置保存在本机；持仓截图只在设备上识别，不会作为附件上传。"
            color: Theme.text
            font.pixelSize: Theme.fontBody
        }
    }

    SettingsCard {
        width: parent.width
        icon: "power"
        title: "启动"
        SwitchRow {
            objectName: "launchAtLogin"
            width: parent.width
            title: "开机自动启动"
            detail: "登录桌面后自动显示宠物"
            checked: root.model.launchAtLogin
            onToggled: (on) => root.model.setLaunchAtLogin(on)
        }
        SettingsNote {
            objectName: "launchAtLoginError"
            visible: text !== ""
            text: root.model.launchAtLoginError
            color: Theme.warning
        }
    }

    SettingsCard {
        width: parent.width
        icon: "info"
        title: "匿名统计与第三方说明"
        SettingsNote {
            objectName: "statisticsNote"
            text: root.model.statisticsNote
            color: Theme.text
            font.pixelSize: Theme.fontBody
        }
        Row {
            spacing: Theme.spacing
            TextButton {
                objectName: "privacyPolicyLink"
                text: "隐私政策"
                icon: "open-external"
                iconTrailing: true
                Accessible.role: Accessible.Link
                onClicked: root.model.openPrivacyPolicy()
            }
            TextButton {
                objectName: "thirdPartyLink"
                text: "第三方说明"
                icon: "open-external"
                iconTrailing: true
                Accessible.role: Accessible.Link
                onClicked: root.model.openThirdPartyNotices()
            }
        }
    }

    SettingsCard {
        objectName: "discretionCard"
        width: parent.width
        icon: "eye-off"
        title: "上班模式"

        SwitchRow {
            objectName: "hideAmounts"
            width: parent.width
            title: "隐藏金额"
            detail: "所有窗口的金额、价格和盈亏显示为 ∗∗∗∗，百分比照常显示"
            checked: discretion.hideAmounts
            onToggled: (on) => discretion.setSwitch("hideAmounts", on)
        }
        SwitchRow {
            objectName: "hidePercentages"
            width: parent.width
            enabled: discretion.hideAmounts
            title: "同时隐藏百分比"
            detail: "涨跌幅和收益率也显示为 ∗∗∗∗，宠物只用表情表达涨跌"
            checked: discretion.hidePercentages
            onToggled: (on) => discretion.setSwitch("hidePercentages", on)
        }

        SettingsDivider {}

        SwitchRow {
            objectName: "quietMode"
            width: parent.width
            title: "低调模式"
            detail: "宠物缩小，不弹涨跌气泡也不奔跑庆祝；涨跌不用红绿色，只用 ▲/▼ 标示"
            checked: discretion.quietMode
            onToggled: (on) => discretion.setSwitch("quietMode", on)
        }

        SettingsDivider {}

        SettingsBlock {
            objectName: "bossKeyBlock"
            label: "老板键"
            help: discretion.recording && !discretion.recorderRefused
                  ? "需要包含 Ctrl、Alt 或 Win 键；按 Esc 取消"
                  : "按下后立即隐藏全部窗口，再按一次恢复到原来的位置"
            status: discretion.bossKeySet ? discretion.bossKeyStatus : ""
            statusColor: discretion.bossKeyStatusBad ? Theme.warning : Theme.textMuted
            Row {
                spacing: Theme.spacing
                Rectangle {
                    id: recorder
                    objectName: "bossKeyRecorder"
                    width: 180
                    height: Theme.controlHeight
                    radius: Theme.radiusMedium
                    color: discretion.recording ? Theme.subtleHover : Theme.subtle
                    border.color: discretion.recording ? (discretion.recorderRefused ? Theme.warning : Theme.accent)
                                                       : Theme.border
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "录制老板键"
                    Text {
                        anchors.centerIn: parent
                        text: discretion.recording ? "请按下组合键…" : discretion.bossKeyText
                        color: discretion.bossKeySet || discretion.recording ? Theme.text : Theme.textMuted
                        font.pixelSize: Theme.fontBody
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            recorder.forceActiveFocus()
                            discretion.startRecording()
                        }
                    }
                    Keys.onPressed: (event) => { event.accepted = discretion.keyPressed(event.key, event.modifiers) }
                    onActiveFocusChanged: if (!activeFocus && discretion.recording) discretion.cancelRecording()
                }
                TextButton {
                    objectName: "bossKeyClear"
                    visible: discretion.bossKeySet
                    text: "关闭老板键"
                    onClicked: discretion.clearBossKey()
                }
            }
        }
        SettingsNote {
            objectName: "bossKeyRecorderRefusal"
            visible: discretion.recording && discretion.recorderRefused
            text: discretion.recorderMessage
            color: Theme.warning
        }
        SettingsNote {
            objectName: "bossKeyUnsupported"
            visible: !discretion.bossKeySet && discretion.bossKeyStatusBad
            text: discretion.bossKeyStatus
            color: Theme.warning
        }
    }

    BackupCard {
        width: parent.width
        store: root.store
        dialogParent: root.dialogParent
    }
}
