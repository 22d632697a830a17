// The share card dialog: the live preview of the poster, the two privacy
// switches, and share, copy and save. The owner passes its state provider in
// and hides the dialog on `closeRequested`; each opening starts with both
// switches off and no feedback.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    property alias store: cardModel.store
    property alias groupId: cardModel.groupId
    readonly property ShareCardModel model: cardModel

    objectName: "shareCardDialog"
    width: 680
    height: 480
    title: "晒收益"
    subtitle: "生成带宠物的收益海报，可隐藏金额和持仓"

    onVisibleChanged: if (visible) cardModel.reset()

    ShareCardModel { id: cardModel; objectName: "shareCardModel" }

    // Side by side; in a narrow dialog the options go under the preview.
    Item {
        id: layout
        readonly property bool stacked: width < 520
        anchors.fill: parent

        ShareCardPreview {
            id: preview
            objectName: "shareCardPreview"
            model: cardModel
            x: layout.stacked ? (layout.width - width) / 2 : 0
            height: layout.stacked ? Math.max(120, layout.height - options.implicitHeight - Theme.padding) : layout.height
            width: Math.min(layout.stacked ? layout.width : layout.width * 0.55, height * 540 / 660)
            cornerRadius: Theme.radiusLarge
            Accessible.role: Accessible.Graphic
            Accessible.name: "收益海报预览"
        }

        Column {
            id: options
            x: layout.stacked ? 0 : preview.width + Theme.padding
            y: layout.stacked ? preview.height + Theme.padding : 0
            width: layout.stacked ? layout.width : layout.width - preview.width - Theme.padding
            height: layout.stacked ? implicitHeight : layout.height
            spacing: Theme.spacing

            SwitchRow {
                objectName: "showAmountSwitch"
                width: parent.width
                title: "显示今日收益金额"
                detail: "默认隐藏具体金额，海报仍会显示收益率"
                checked: cardModel.showAmount
                onToggled: function (on) { cardModel.showAmount = on }
            }
            SwitchRow {
                objectName: "showTopThreeSwitch"
                width: parent.width
                title: "显示前三持仓"
                detail: "关闭后不在海报中暴露具体持仓名称"
                checked: cardModel.showTopThree
                onToggled: function (on) { cardModel.showTopThree = on }
            }

            // The actions follow the switches they act on; an empty band
            // between them would part the buttons from what they share.
            Item { width: 1; height: layout.stacked ? 0 : Theme.spacing }

            Row {
                id: actions
                spacing: Theme.spacing

                // The main action wears the tone of the day's return.
                Rectangle {
                    id: shareButton
                    objectName: "shareButton"
                    width: shareLabel.implicitWidth + 2 * Theme.padding
                    height: Theme.controlHeight
                    radius: Theme.radiusMedium
                    color: shareArea.pressed ? Qt.darker(cardModel.toneColor, 1.2) : cardModel.toneColor
                    Accessible.role: Accessible.Button
                    Accessible.name: "分享"
                    Accessible.onPressAction: cardModel.share()
                    Text {
                        id: shareLabel
                        anchors.centerIn: parent
                        text: "分享"
                        // White does not read on the bright green.
                        color: cardModel.redTone ? Theme.text : Theme.textOnLight
                        font.pixelSize: Theme.fontBody
                        font.bold: true
                    }
                    MouseArea {
                        id: shareArea
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: cardModel.share()
                    }
                }
                TextButton { objectName: "copyButton"; text: "复制"; onClicked: cardModel.copy() }
                TextButton { objectName: "saveButton"; text: "保存"; onClicked: cardModel.save() }
            }

            Text {
                id: feedback
                objectName: "shareFeedback"
                width: parent.width
                // Keeps its line when empty, so the buttons do not jump.
                height: Math.max(implicitHeight, 20)
                text: cardModel.feedback
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
        }
    }
}
