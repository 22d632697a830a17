// The settings card "备份与恢复": back up the local data into the download
// folder, or choose a backup, confirm what it holds and restore it. The
// confirmation covers `dialogParent` (the window's frame) and dims it.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Drovix.Controls
import Drovix.Core
import Drovix.Panels

SettingsCard {
    id: card

    property alias store: backup.store
    property Item dialogParent: card
    readonly property BackupModel model: backup

    objectName: "backupCard"
    icon: "restore"
    title: "备份与恢复"

    BackupModel {
        id: backup
        objectName: "backupModel"
        onFileDialogRequested: fileDialog.open()
    }

    FileDialog {
        id: fileDialog
        title: backup.fileDialogTitle
        nameFilters: ["啵啵鲸备份 (*.json)", "所有文件 (*)"]
        onAccepted: backup.fileChosen(selectedFile)
        onRejected: backup.fileCancelled()
    }

    // A finished backup or restore: a check, what happened, the file or
    // folder by its name (cut in the middle, so its end stays readable; the
    // whole path in the tooltip) and a way to see it in the file manager.
    component DoneRow: Rectangle {
        id: done
        property string headline: ""
        property string path: ""
        signal revealClicked()
        readonly property string shortName: path.substring(path.lastIndexOf("/") + 1)
        width: parent ? parent.width : 0
        visible: path.length > 0
        implicitHeight: doneRow.implicitHeight + 2 * Theme.spacing
        radius: Theme.radiusMedium
        color: Theme.field
        border.color: Theme.border
        Row {
            id: doneRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: Theme.spacing; rightMargin: Theme.spacing }
            spacing: Theme.spacing
            Icon { anchors.verticalCenter: parent.verticalCenter; name: "check"; color: Theme.text }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: doneRow.width - 2 * doneRow.spacing - Theme.iconSize - revealButton.width
                spacing: 1
                Text {
                    width: parent.width
                    text: done.headline
                    color: Theme.text
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: done.objectName + "Name"
                    width: parent.width
                    text: done.shortName
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideMiddle
                    MouseArea { id: nameArea; anchors.fill: parent; hoverEnabled: true }
                    ToolTip.visible: nameArea.containsMouse
                    ToolTip.delay: 400
                    ToolTip.text: done.path
                }
            }
            TextButton {
                id: revealButton
                objectName: done.objectName + "Reveal"
                anchors.verticalCenter: parent.verticalCenter
                text: "在文件夹中显示"
                icon: "folder"
                onClicked: done.revealClicked()
            }
        }
    }

    // A title with its detail and status lines, the action on the right.
    component ActionRow: Item {
        id: row
        property string title: ""
        property string detail: ""
        property string status: ""
        property bool statusBad: false
        property bool statusShown: true
        property alias action: actionButton
        width: parent ? parent.width : 0
        implicitHeight: Math.max(texts.implicitHeight, actionButton.implicitHeight) + 2 * Theme.spacing

        Column {
            id: texts
            anchors { left: parent.left; right: actionButton.left; rightMargin: Theme.spacingLoose; verticalCenter: parent.verticalCenter }
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                color: Theme.text
                font.pixelSize: Theme.fontBody
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: row.detail
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
            Text {
                objectName: row.objectName + "Status"
                width: parent.width
                visible: row.statusShown && text.length > 0
                text: row.status
                color: row.statusBad ? Theme.warning : Theme.textMuted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.WrapAnywhere
            }
        }
        TextButton {
            id: actionButton
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        }
    }

    ActionRow {
        objectName: "backupRow"
        title: "备份本机数据"
        detail: "持仓、交易、收益记录和自定义宠物存为一个文件，放进下载文件夹；不含密钥"
        status: backup.backupStatus
        statusBad: backup.backupStatusBad
        action.objectName: "backupButton"
        action.text: "备份"
        action.icon: "download"
        action.enabled: !backup.busy
        action.onClicked: backup.createBackup()
        statusShown: backup.backupFile.length === 0
    }
    DoneRow {
        objectName: "backupDone"
        headline: "已备份到下载文件夹"
        path: backup.backupFile
        onRevealClicked: backup.revealBackup()
    }

    Rectangle { width: parent.width; height: 1; color: Theme.border }

    ActionRow {
        objectName: "restoreRow"
        title: "从备份恢复"
        detail: "选择备份文件，确认后替换本机数据；原有数据会先移到数据文件夹里保存"
        status: backup.restoreStatus
        statusBad: backup.restoreStatusBad
        action.objectName: "restoreButton"
        action.text: "选择备份…"
        action.icon: "upload"
        action.enabled: !backup.busy
        action.onClicked: backup.startRestore()
        statusShown: backup.asideFolder.length === 0
    }
    DoneRow {
        objectName: "restoreDone"
        headline: backup.restoredText + "，原有数据已移到"
        path: backup.asideFolder
        onRevealClicked: backup.revealAside()
    }

    DialogBackdrop {
        id: backdrop
        objectName: "restoreBackdrop"
        parent: card.dialogParent
        radius: Theme.radiusLarge
        open: backup.confirmOpen
        onClosed: {
            backup.cancelRestore()
            open = Qt.binding(() => backup.confirmOpen)
        }

        RestoreConfirmDialog {
            anchors.centerIn: parent
            width: Math.min(440, backdrop.width - 2 * Theme.padding)
            model: backup
            onCloseRequested: backdrop.close()
        }
    }
}
