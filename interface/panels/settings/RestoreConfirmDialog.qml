// What a chosen backup holds, and the choice to replace the local data with
// it. The owner closes it on `closeRequested`; confirming starts the restore.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    required property BackupModel model

    objectName: "restoreConfirmDialog"
    title: "从备份恢复"
    icon: "restore"
    subtitle: dialog.model.chosenFileName

    Column {
        width: dialog.width - 2 * Theme.padding
        spacing: Theme.spacingLoose

        Rectangle {
            width: parent.width
            height: contents.implicitHeight + 2 * Theme.spacingLoose
            radius: Theme.radiusMedium
            color: Theme.subtle
            border.color: Theme.border

            Column {
                id: contents
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingLoose }
                spacing: Theme.spacingTight
                Text {
                    objectName: "restoreSummary"
                    width: parent.width
                    text: dialog.model.summaryText
                    color: Theme.text
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: dialog.model.createdText
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                }
            }
        }

        Text {
            width: parent.width
            text: "恢复会用备份替换本机的持仓、交易、收益记录、自定义宠物和偏好设置。原有数据不会删除，会移到数据文件夹中以“恢复前”和时间命名的文件夹里。"
            color: Theme.text
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }

        Row {
            anchors.right: parent.right
            spacing: Theme.spacing
            TextButton {
                objectName: "restoreCancel"
                text: "取消"
                onClicked: dialog.closeRequested()
            }
            TextButton {
                objectName: "restoreConfirm"
                text: "恢复"
                primary: true
                onClicked: dialog.model.confirmRestore()
            }
        }
    }
}
