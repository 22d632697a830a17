// The settings window: a sidebar of four sections and the chosen section's
// cards. Every control shows the Preferences value of the moment and writes
// its key at once through the view-model; nothing here is kept apart from
// the state, so a change made in another window shows as it arrives.
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import Drovix.Controls
import Drovix.Core
import Drovix.Panels

WindowFrame {
    id: frame

    readonly property SettingsModel model: settingsModel

    objectName: "settingsWindow"
    title: "设置"

    DrovixStoreProvider { id: stateProvider }

    DiscretionSettings {
        id: discretion
        objectName: "discretionSettings"
        store: stateProvider
    }

    SettingsModel {
        id: settingsModel
        objectName: "settingsModel"
        store: stateProvider
        shown: frame.hostWindow.visible
    }

    // The bubble market's phase follows the clock while the section shows.
    Timer {
        interval: 15000
        repeat: true
        running: frame.hostWindow.visible && settingsModel.section === "pet"
        onTriggered: settingsModel.refreshBubbleStatus()
    }

    // A label, its control and an optional help line under it; `status`
    // sits on the right of the label.
    component Block: Column {
        id: block
        property string label: ""
        property string help: ""
        property string status: ""
        property color statusColor: Theme.textMuted
        default property alias control: holder.data
        width: parent ? parent.width : 0
        spacing: Theme.spacing

        Item {
            width: parent.width
            height: labelText.implicitHeight
            Text {
                id: labelText
                text: block.label
                color: Theme.text
                font.pixelSize: Theme.fontBody
                font.bold: true
            }
            Text {
                objectName: block.objectName + "Status"
                anchors.right: parent.right
                visible: block.status.length > 0
                text: block.status
                color: block.statusColor
                font.pixelSize: Theme.fontSmall
            }
        }
        Item {
            id: holder
            width: parent.width
            height: childrenRect.height
        }
        Text {
            objectName: block.objectName + "Help"
            width: parent.width
            visible: block.help.length > 0
            text: block.help
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
    }

    component Note: Text {
        width: parent ? parent.width : 0
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
    }

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: Theme.border
    }

    Rectangle {
        id: sidebar
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: 184
        color: Theme.sidebar

        Column {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingLoose }
            spacing: Theme.spacingTight

            Text {
                leftPadding: Theme.spacing
                bottomPadding: Theme.spacing
                text: "设置项目"
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }

            Repeater {
                model: settingsModel.sections
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    readonly property bool active: settingsModel.section === modelData.id
                    objectName: "section_" + modelData.id
                    width: parent.width
                    height: 38
                    radius: Theme.radiusMedium
                    color: active ? Theme.accentSoft : entryArea.containsMouse ? Theme.subtleHover : "transparent"
                    border.color: active ? Theme.accent : "transparent"

                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    Accessible.checkable: true
                    Accessible.checked: active
                    Accessible.onPressAction: settingsModel.section = entry.modelData.id

                    Row {
                        anchors { left: parent.left; leftMargin: Theme.spacingLoose; verticalCenter: parent.verticalCenter }
                        spacing: Theme.spacing
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.icon
                            color: entry.active ? Theme.text : Theme.textMuted
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            color: entry.active ? Theme.text : Theme.textMuted
                            font.pixelSize: Theme.fontBody
                            font.bold: entry.active
                        }
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: settingsModel.section = entry.modelData.id
                    }
                }
            }
        }

        Text {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.padding }
            text: "所有设置自动保存在本机"
            color: Theme.textFaint
            font.pixelSize: Theme.fontCaption
            wrapMode: Text.Wrap
        }

        Rectangle {
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 1
            color: Theme.border
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsContent"
        anchors { left: sidebar.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * Theme.paddingPanel
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Long sections scroll; the bar shows there is more below.
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        Connections {
            target: settingsModel
            function onSectionChanged() { scroller.contentY = 0 }
        }

        Column {
            id: content
            x: Theme.paddingPanel
            y: Theme.paddingPanel
            width: scroller.width - 2 * Theme.paddingPanel
            spacing: Theme.padding

            Row {
                spacing: Theme.spacingLoose
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: settingsModel.sectionIcon
                    size: 28
                }
                Column {
                    spacing: 2
                    Text {
                        objectName: "sectionTitle"
                        text: settingsModel.sectionTitle
                        color: Theme.text
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                    }
                    Text {
                        text: settingsModel.sectionSubtitle
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }

            // ---- 行情与持仓
            Column {
                width: parent.width
                spacing: Theme.padding
                visible: settingsModel.section === "market"

                SettingsCard {
                    width: parent.width
                    icon: "chart"
                    title: "收益显示"

                    Block {
                        objectName: "returnModeBlock"
                        label: "宠物收益展示"
                        help: settingsModel.returnModeHelp
                        Column {
                            width: parent.width
                            spacing: Theme.spacing
                            SegmentedChoice {
                                objectName: "returnMode"
                                options: [{ value: "totalPortfolio", text: "总收益" },
                                          { value: "selectedPosition", text: "个股收益" },
                                          { value: "holdingReturn", text: "持有收益率" }]
                                current: settingsModel.returnDisplayMode
                                onChosen: (value) => settingsModel.chooseReturnDisplayMode(value)
                            }
                            Note {
                                objectName: "noPositionsHint"
                                visible: settingsModel.returnDisplayMode === "selectedPosition" && !settingsModel.hasPositions
                                text: "请先添加持仓，再选择需要展示收益的个股。"
                                color: Theme.warning
                            }
                            ChoiceBox {
                                objectName: "positionChooser"
                                visible: settingsModel.returnDisplayMode === "selectedPosition" && settingsModel.hasPositions
                                width: Math.min(parent.width, 280)
                                model: settingsModel.positionNames
                                currentIndex: settingsModel.positionIndex
                                onActivated: (index) => settingsModel.choosePosition(index)
                                Accessible.name: "展示收益的个股"
                            }
                        }
                    }

                    Divider {}

                    Block {
                        objectName: "colourBlock"
                        label: "涨跌颜色"
                        Row {
                            spacing: Theme.spacingLoose
                            SegmentedChoice {
                                objectName: "priceColorStyle"
                                options: [{ value: "redUpGreenDown", text: "红涨绿跌" },
                                          { value: "greenUpRedDown", text: "绿涨红跌" }]
                                current: settingsModel.priceColorStyle
                                onChosen: (value) => settingsModel.setPreference("priceColorStyle", value)
                            }
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: Theme.spacingTight
                                Repeater {
                                    model: [{ name: "riseLegend", text: "涨", tone: settingsModel.riseColor },
                                            { name: "fallLegend", text: "跌", tone: settingsModel.fallColor }]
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

                    Divider {}

                    SwitchRow {
                        objectName: "includeUSInReturn"
                        width: parent.width
                        title: "总收益算入美股"
                        detail: "仅影响总收益模式；关闭后只统计 A 股和港股持仓"
                        checked: settingsModel.includeUSInReturn
                        onToggled: (on) => settingsModel.setPreference("includeUSInReturn", on)
                    }
                }

                SettingsCard {
                    width: parent.width
                    icon: "moon"
                    title: "美股夜盘行情"

                    Text {
                        objectName: "alpacaStatus"
                        width: parent.width
                        text: settingsModel.alpacaStatus
                        color: Theme.text
                        font.pixelSize: Theme.fontBody
                        wrapMode: Text.Wrap
                    }
                    Note {
                        text: "默认使用新浪盘后收盘价；需要真实隔夜逐笔行情时，可在主页面顶栏的月亮图标里配置 Alpaca。"
                    }
                }
            }

            // ---- 资讯设置
            Column {
                width: parent.width
                spacing: Theme.padding
                visible: settingsModel.section === "news"

                SettingsCard {
                    width: parent.width
                    icon: "mail"
                    title: "推送通知"

                    Block {
                        objectName: "providersBlock"
                        label: "新闻源（可多选）"
                        help: settingsModel.newsProvidersHelp
                        Flow {
                            width: parent.width
                            spacing: Theme.spacingTight
                            Repeater {
                                model: settingsModel.newsProviders
                                delegate: PillButton {
                                    required property var modelData
                                    objectName: "provider_" + modelData.id
                                    text: modelData.text
                                    active: modelData.enabled
                                    Accessible.name: modelData.label
                                    onClicked: settingsModel.toggleNewsProvider(modelData.id)
                                }
                            }
                        }
                    }

                    Divider {}

                    Block {
                        objectName: "newsScopeBlock"
                        label: "新闻范围"
                        help: settingsModel.newsScopeHelp
                        SegmentedChoice {
                            objectName: "newsHoldingsOnly"
                            options: [{ value: false, text: "全部财经" }, { value: true, text: "只看持仓" }]
                            current: settingsModel.newsHoldingsOnly
                            onChosen: (value) => settingsModel.setPreference("newsHoldingsOnly", value)
                        }
                    }

                    Divider {}

                    Block {
                        objectName: "pushIntervalBlock"
                        label: "系统通知间隔"
                        help: "多个新闻源的新内容会合并，单次最多发送 1 条系统通知。"
                        ChoiceBox {
                            objectName: "pushInterval"
                            width: Math.min(parent.width, 240)
                            model: settingsModel.pushIntervalTexts
                            currentIndex: settingsModel.pushIntervalIndex
                            onActivated: (index) => settingsModel.chooseNewsPushInterval(index)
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
                        checked: settingsModel.liveBroadcastEnabled
                        onToggled: (on) => settingsModel.setPreference("liveBroadcastEnabled", on)
                    }
                    SwitchRow {
                        objectName: "broadcastReturnsEnabled"
                        width: parent.width
                        title: "播报收益率"
                        detail: "附加在新闻之后，包含估算盈亏和本次记录高点回落"
                        checked: settingsModel.broadcastReturnsEnabled
                        onToggled: (on) => settingsModel.setPreference("broadcastReturnsEnabled", on)
                    }

                    Divider {}

                    Block {
                        objectName: "broadcastScopeBlock"
                        label: "资讯播报范围"
                        help: settingsModel.broadcastScopeHelp
                        Column {
                            width: parent.width
                            spacing: Theme.spacing
                            SegmentedChoice {
                                objectName: "broadcastNewsScope"
                                options: [{ value: "importantEvents", text: "重要事件" },
                                          { value: "allJin10", text: "金十全部快讯" }]
                                current: settingsModel.broadcastNewsScope
                                onChosen: (value) => settingsModel.setPreference("broadcastNewsScope", value)
                            }
                            Note {
                                objectName: "jin10Warning"
                                visible: settingsModel.jin10Missing
                                text: "请先在上方新闻源中启用金十数据"
                                color: Theme.warning
                            }
                        }
                    }

                    Divider {}

                    SwitchRow {
                        objectName: "headphonesOnly"
                        width: parent.width
                        title: "仅在耳机播放"
                        detail: "默认开启；切换到扬声器会立即停止"
                        checked: settingsModel.headphonesOnly
                        onToggled: (on) => settingsModel.setPreference("headphonesOnly", on)
                    }

                    Rectangle {
                        objectName: "outputLine"
                        width: parent.width
                        height: Theme.fieldHeight + Theme.spacing
                        radius: Theme.radiusMedium
                        color: settingsModel.outputBlocked ? Theme.warningSoft : Theme.field
                        border.color: settingsModel.outputBlocked ? Theme.warningBorder : Theme.border

                        Row {
                            anchors { left: parent.left; leftMargin: Theme.spacingLoose; right: previewButton.left
                                      rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                            spacing: Theme.spacing
                            Icon {
                                objectName: "outputIcon"
                                anchors.verticalCenter: parent.verticalCenter
                                name: settingsModel.outputIsHeadphones ? "headphones" : "broadcast"
                                color: settingsModel.outputBlocked ? Theme.warning : Theme.text
                            }
                            Text {
                                objectName: "outputText"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - x
                                text: settingsModel.outputText
                                color: settingsModel.outputBlocked ? Theme.warning : Theme.text
                                font.pixelSize: Theme.fontBody
                                elide: Text.ElideMiddle
                            }
                        }
                        TextButton {
                            id: previewButton
                            objectName: "previewButton"
                            anchors { right: parent.right; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                            text: "试听"
                            enabled: !settingsModel.outputBlocked
                            onClicked: if (enabled) settingsModel.previewBroadcast()
                        }
                    }

                    Note {
                        objectName: "previewNote"
                        visible: text !== ""
                        text: settingsModel.previewNote
                        color: Theme.warning
                    }

                    Note {
                        text: "只播报客观资讯和本机估算数据，不提供价格预测、选股或买卖建议。"
                        color: Theme.textFaint
                    }
                }
            }

            // ---- 宠物反馈
            Column {
                width: parent.width
                spacing: Theme.padding
                visible: settingsModel.section === "pet"

                SettingsCard {
                    width: parent.width
                    icon: "pets"
                    title: "收益动画"

                    SwitchRow {
                        objectName: "returnAnimationEnabled"
                        width: parent.width
                        title: "宠物随着收益率播放特殊动画"
                        detail: "关闭后收益变化不会打断默认轮播"
                        checked: settingsModel.returnAnimationEnabled
                        onToggled: (on) => settingsModel.setPreference("returnAnimationEnabled", on)
                    }

                    Block {
                        objectName: "animationIntervalBlock"
                        label: "收益动画统计周期"
                        SegmentedChoice {
                            objectName: "returnAnimationInterval"
                            options: [{ value: 30, text: "最近 30 秒" }, { value: 60, text: "最近 60 秒" }]
                            current: settingsModel.returnAnimationIntervalSeconds
                            onChosen: (value) => settingsModel.setPreference("returnAnimationIntervalSeconds", value)
                        }
                    }

                    Divider {}

                    SwitchRow {
                        objectName: "returnChangeBubbleEnabled"
                        width: parent.width
                        title: "显示宠物头顶涨跌气泡"
                        detail: "所选市场开盘时按统计周期显示"
                        checked: settingsModel.returnChangeBubbleEnabled
                        onToggled: (on) => settingsModel.setPreference("returnChangeBubbleEnabled", on)
                    }

                    Block {
                        objectName: "bubbleMarketBlock"
                        label: "气泡跟随市场"
                        status: settingsModel.bubbleStatus
                        statusColor: settingsModel.bubbleMarketOpen ? Theme.phaseOpen : Theme.textFaint
                        help: "气泡仅在所选市场正常交易时显示；盘前、午休、盘后和休市都会暂停。"
                        SegmentedChoice {
                            objectName: "returnBubbleMarket"
                            options: [{ value: "cn", text: "A股" }, { value: "us", text: "美股" }]
                            current: settingsModel.returnBubbleMarket
                            onChosen: (value) => settingsModel.setPreference("returnBubbleMarket", value)
                        }
                    }
                }
            }

            // ---- 隐私与数据
            Column {
                objectName: "privacySection"
                width: parent.width
                spacing: Theme.padding
                visible: settingsModel.section === "privacy"

                SettingsCard {
                    width: parent.width
                    icon: "home"
                    title: "本机数据"
                    Note {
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
                        checked: settingsModel.launchAtLogin
                        onToggled: (on) => settingsModel.setLaunchAtLogin(on)
                    }
                    Note {
                        objectName: "launchAtLoginError"
                        visible: text !== ""
                        text: settingsModel.launchAtLoginError
                        color: Theme.warning
                    }
                }

                SettingsCard {
                    width: parent.width
                    icon: "info"
                    title: "匿名统计与第三方说明"
                    Note {
                        objectName: "statisticsNote"
                        text: settingsModel.statisticsNote
                        color: Theme.text
                        font.pixelSize: Theme.fontBody
                    }
                    Row {
                        spacing: Theme.spacing
                        TextButton {
                            objectName: "privacyPolicyLink"
                            text: "隐私政策 ↗"
                            Accessible.role: Accessible.Link
                            onClicked: settingsModel.openPrivacyPolicy()
                        }
                        TextButton {
                            objectName: "thirdPartyLink"
                            text: "第三方说明 ↗"
                            Accessible.role: Accessible.Link
                            onClicked: settingsModel.openThirdPartyNotices()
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
                        detail: "所有窗口的金额、价格和盈亏显示为 ****，百分比照常显示"
                        checked: discretion.hideAmounts
                        onToggled: (on) => discretion.setSwitch("hideAmounts", on)
                    }
                    SwitchRow {
                        objectName: "hidePercentages"
                        width: parent.width
                        enabled: discretion.hideAmounts
                        title: "同时隐藏百分比"
                        detail: "涨跌幅和收益率也显示为 ****，宠物只用表情表达涨跌"
                        checked: discretion.hidePercentages
                        onToggled: (on) => discretion.setSwitch("hidePercentages", on)
                    }

                    Divider {}

                    SwitchRow {
                        objectName: "quietMode"
                        width: parent.width
                        title: "低调模式"
                        detail: "宠物缩小，不弹涨跌气泡也不奔跑庆祝；涨跌不用红绿色，只用 ▲/▼ 标示"
                        checked: discretion.quietMode
                        onToggled: (on) => discretion.setSwitch("quietMode", on)
                    }

                    Divider {}

                    Block {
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
                    Note {
                        objectName: "bossKeyRecorderRefusal"
                        visible: discretion.recording && discretion.recorderRefused
                        text: discretion.recorderMessage
                        color: Theme.warning
                    }
                    Note {
                        objectName: "bossKeyUnsupported"
                        visible: !discretion.bossKeySet && discretion.bossKeyStatusBad
                        text: discretion.bossKeyStatus
                        color: Theme.warning
                    }
                }

                BackupCard { width: parent.width; store: stateProvider; dialogParent: frame }
            }
        }
    }
}
