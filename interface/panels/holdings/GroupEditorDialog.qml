// "管理账户": the account groups in their order, renamed in place, moved up
// and down, added at the end and deleted. A delete asks where the group's
// holdings go and says how many there are; the last group cannot go.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    required property HoldingsPanelModel panel

    objectName: "groupEditorDialog"
    title: "管理账户"
    subtitle: "每个券商账户一个分组，合计按汇率折算为人民币"
    onCloseRequested: dialog.panel.closeDialog()

    Column {
        width: dialog.width - 2 * Theme.padding
        spacing: Theme.spacing

        Repeater {
            model: dialog.panel.groups
            delegate: Row {
                id: entry
                required property var model
                objectName: "groupRow_" + model.groupId
                spacing: 6
                InputField {
                    id: nameField
                    width: dialog.width - 2 * Theme.padding - 2 * upButton.width - 30 - 4 * 6 - countText.width
                    text: entry.model.name
                    maximumLength: 20
                    placeholder: "账户名称"
                    onAccepted: dialog.panel.renameGroup(entry.model.groupId, text)
                    inputItem.onActiveFocusChanged: if (!inputItem.activeFocus && text !== entry.model.name) dialog.panel.renameGroup(entry.model.groupId, text)
                }
                Text {
                    id: countText
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.model.count + " 只"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                }
                PillButton { id: upButton; height: 30; text: "上移"; enabled: !entry.model.first; onClicked: dialog.panel.moveGroup(entry.model.groupId, -1) }
                PillButton { height: 30; text: "下移"; enabled: !entry.model.last; onClicked: dialog.panel.moveGroup(entry.model.groupId, 1) }
                IconButton {
                    objectName: "deleteGroup_" + entry.model.groupId
                    width: 30; height: 30; icon: "delete"; tip: "删除账户"
                    enabled: !(entry.model.first && entry.model.last)
                    onClicked: dialog.panel.askRemoveGroup(entry.model.groupId)
                }
            }
        }

        Row {
            spacing: Theme.spacing
            InputField {
                id: newName
                objectName: "newGroupName"
                width: dialog.width - 2 * Theme.padding - addButton.width - Theme.spacing
                placeholder: "新账户名称，如「华泰证券」"
                maximumLength: 20
                onAccepted: addButton.clicked()
            }
            TextButton {
                id: addButton
                objectName: "addGroup"
                text: "添加账户"
                primary: true
                onClicked: {
                    dialog.panel.addGroup(newName.text)
                    newName.text = ""
                }
            }
        }

        // The delete asks: where the holdings go.
        Rectangle {
            objectName: "deleteGroupConfirmation"
            visible: dialog.panel.deletingGroupName !== ""
            width: parent.width
            height: visible ? confirmColumn.implicitHeight + 2 * Theme.spacing : 0
            radius: Theme.radiusMedium
            color: Theme.subtle
            border.color: Theme.warning
            Column {
                id: confirmColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacing }
                spacing: Theme.spacing
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "删除「" + dialog.panel.deletingGroupName + "」？其中的持仓将移到："
                    color: Theme.text
                    font.pixelSize: Theme.fontSmall
                }
                Flow {
                    width: parent.width
                    spacing: 4
                    Repeater {
                        model: dialog.panel.groups
                        delegate: PillButton {
                            required property var model
                            visible: model.groupId !== dialog.panel.deletingGroupId
                            height: 26
                            text: model.name
                            active: model.groupId === dialog.panel.deleteTargetId
                            onClicked: dialog.panel.deleteTargetId = model.groupId
                        }
                    }
                }
                Row {
                    spacing: Theme.spacing
                    TextButton { objectName: "cancelDeleteGroup"; text: "取消"; onClicked: dialog.panel.cancelRemoveGroup() }
                    TextButton { objectName: "confirmDeleteGroup"; text: "删除并移动持仓"; primary: true; onClicked: dialog.panel.confirmRemoveGroup() }
                }
            }
        }
    }
}
