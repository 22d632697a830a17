// The rows read from a screenshot, for the user to check and complete
// before they are written over the non-US holdings; each says what it will
// do to the holdings, and the holdings it would remove are named.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Rectangle {
    id: preview

    required property PositionEditorModel editor

    implicitHeight: content.implicitHeight + 2 * Theme.spacingLoose
    radius: Theme.radiusMedium
    color: Theme.subtle
    border.color: preview.editor.importWarning ? Theme.warning : Theme.border

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingLoose }
        spacing: Theme.spacing

        Item {
            width: content.width
            height: Math.max(heading.implicitHeight, cancel.height)
            Row {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing
                Text {
                    text: "识别预览"
                    color: Theme.text
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                }
                Text {
                    text: preview.editor.previewCountText
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            IconButton {
                id: cancel
                objectName: "cancelImport"
                anchors.right: parent.right
                width: 24
                height: 24
                icon: "close"
                iconSize: Theme.iconSizeSmall
                tip: "取消本次导入"
                onClicked: preview.editor.cancelImport()
            }
        }
        // A screenshot shows one account: only that account's holdings are
        // replaced.
        Flow {
            objectName: "importGroupChoice"
            width: content.width
            visible: preview.editor.showGroupChoice
            spacing: Theme.spacing
            Text {
                height: 26
                verticalAlignment: Text.AlignVCenter
                text: "这张截图是哪个账户："
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
            }
            Repeater {
                model: preview.editor.groupChoices
                delegate: PillButton {
                    required property var model
                    objectName: "importGroup_" + model.groupId
                    height: 26
                    text: model.name
                    active: model.active
                    onClicked: preview.editor.groupId = model.groupId
                }
            }
        }
        Text {
            objectName: "previewMessage"
            width: content.width
            visible: text.length > 0
            text: preview.editor.importMessage
            color: preview.editor.importWarning ? Theme.warning : Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "previewRemovedNote"
            width: content.width
            visible: text.length > 0
            text: preview.editor.importRemovedNote
            color: Theme.warning
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }

        Repeater {
            model: preview.editor.preview
            delegate: Rectangle {
                id: card
                required property string rowId
                required property string name
                required property string symbol
                required property double value
                required property double changePercent
                required property string valueLabel
                required property string unit
                required property string changeLabel
                required property bool unresolved
                required property string note
                required property bool held

                readonly property int half: (width - 2 * Theme.spacing - Theme.spacing) / 2
                width: content.width
                height: cardRows.implicitHeight + 2 * Theme.spacing
                radius: Theme.radiusMedium
                color: Theme.surface
                border.color: unresolved ? Theme.warning : Theme.border

                Column {
                    id: cardRows
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacing }
                    spacing: Theme.spacingTight
                    LiveField {
                        objectName: "rowName_" + card.rowId
                        width: parent.width
                        placeholder: "股票名称"
                        shown: card.name
                        onEdited: text => preview.editor.setRowName(card.rowId, text)
                    }
                    Row {
                        spacing: Theme.spacing
                        Caption { width: card.half; text: "持仓市值" }
                        Caption { width: card.half; text: "涨跌幅 %" }
                    }
                    Row {
                        spacing: Theme.spacing
                        LiveField {
                            objectName: "rowValue_" + card.rowId
                            width: card.half
                            placeholder: card.valueLabel
                            unit: card.unit
                            shown: String(card.value)
                            onEdited: text => preview.editor.setRowValue(card.rowId, text)
                        }
                        LiveField {
                            objectName: "rowChange_" + card.rowId
                            width: card.half
                            placeholder: card.changeLabel
                            shown: String(card.changePercent)
                            onEdited: text => preview.editor.setRowChangePercent(card.rowId, text)
                        }
                    }
                    LiveField {
                        objectName: "rowSymbol_" + card.rowId
                        width: parent.width
                        placeholder: "证券代码（必填，如 SH513000）"
                        shown: card.symbol
                        border.color: card.unresolved ? Theme.warning
                                    : inputItem.activeFocus ? Theme.borderFocus : Theme.border
                        onEdited: function (typed) {
                            const stored = preview.editor.setRowSymbol(card.rowId, typed)
                            if (stored !== typed) text = stored
                        }
                    }
                    Text {
                        objectName: "rowNote_" + card.rowId
                        width: parent.width
                        visible: text.length > 0
                        text: card.note
                        color: card.held ? Theme.blue : Theme.textMuted
                        font.pixelSize: Theme.fontCaption
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        Item {
            width: content.width
            height: confirm.height
            Text {
                anchors { left: parent.left; right: confirm.left; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                text: preview.editor.unresolvedFooter
                color: Theme.warning
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
            }
            TextButton {
                id: confirm
                objectName: "confirmImport"
                anchors.right: parent.right
                primary: true
                text: "更新仓位（保留美股）"
                onClicked: preview.editor.confirmImport()
            }
        }
    }

    component Caption: Text {
        color: Theme.textMuted
        font.pixelSize: Theme.fontCaption
        elide: Text.ElideRight
    }
}
