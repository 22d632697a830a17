// The trade editor: date, type, category, futures reasons, fill-in from a
// holding, the five number fields, the note with its counter, the reference
// profit, and delete / cancel / save. Enter in a field saves when valid.
import QtQuick
import QtQuick.Controls
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    required property TradeEditorModel editor

    objectName: "tradeEditor"
    // Tall enough for the form and the footer, so no empty band sits between
    // them; the owner caps it to the window and the form scrolls.
    readonly property real fittedHeight: headerHeight + form.height + Theme.spacing + Theme.controlHeight + 4 * Theme.padding
    title: editor.heading
    subtitle: "本地保存"
    onCloseRequested: editor.close()

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: footer.height + Theme.spacing
        // Room below for the date popover only while it is open, so the form
        // otherwise ends right above the footer.
        contentHeight: form.height + (dialog.editor.pickerOpen ? 320 : 0)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: scroller.width
            spacing: Theme.spacingLoose

            Labelled {
                label: "日期"
                z: 30
                DatePickerField { editor: dialog.editor; width: 240; accent: dialog.editor.accentColor }
            }
            Labelled {
                label: "类型"
                Row {
                    spacing: 6
                    Segment { objectName: "typeBuy"; text: "买入"; chosen: dialog.editor.type === "buy"; onClicked: dialog.editor.type = "buy" }
                    Segment { objectName: "typeSell"; text: "卖出"; chosen: dialog.editor.type === "sell"; onClicked: dialog.editor.type = "sell" }
                }
            }
            Labelled {
                label: "种类"
                Row {
                    spacing: 6
                    PillButton { objectName: "categorySpot"; text: "现货"; accent: dialog.editor.accentColor; active: dialog.editor.category === "spot"; onClicked: dialog.editor.category = "spot" }
                    PillButton { objectName: "categoryFutures"; text: "期货"; accent: dialog.editor.accentColor; active: dialog.editor.category === "futures"; onClicked: dialog.editor.category = "futures" }
                }
            }
            ReasonPicker {
                visible: dialog.editor.category === "futures"
                width: form.width
                title: "入场理由"
                accent: dialog.editor.accentColor
                options: dialog.editor.entryOptions
                customText: dialog.editor.customEntry
                onToggled: reason => dialog.editor.toggleEntryReason(reason)
                onCustomEdited: text => dialog.editor.customEntry = text
                onAddRequested: dialog.editor.addCustomEntry()
            }
            ReasonPicker {
                visible: dialog.editor.category === "futures"
                width: form.width
                title: "出场理由"
                accent: dialog.editor.accentColor
                options: dialog.editor.exitOptions
                customText: dialog.editor.customExit
                onToggled: reason => dialog.editor.toggleExitReason(reason)
                onCustomEdited: text => dialog.editor.customExit = text
                onAddRequested: dialog.editor.addCustomExit()
            }
            Labelled {
                label: "从持仓填入"
                visible: dialog.editor.positionChoices.length > 0
                ChoiceBox {
                    objectName: "fillFromPosition"
                    width: 260
                    model: dialog.editor.positionChoices
                    currentIndex: 0
                    onActivated: index => {
                        if (index > 0) dialog.editor.fillFromPosition(index - 1)
                        currentIndex = 0
                    }
                }
            }
            Grid {
                id: numberGrid
                columns: form.width > 420 ? 3 : 2
                columnSpacing: Theme.spacing
                rowSpacing: Theme.spacing
                NumberField { objectName: "nameField"; label: "名称"; placeholder: "英特尔"; text: dialog.editor.name; onEdited: t => dialog.editor.name = t; numeric: false }
                NumberField { objectName: "codeField"; label: "代码"; placeholder: "USINTC"; text: dialog.editor.code; onEdited: t => dialog.editor.code = t; numeric: false }
                NumberField { objectName: "buyField"; label: "买入价"; placeholder: "105.45"; text: dialog.editor.buyPrice; onEdited: t => dialog.editor.buyPrice = t }
                NumberField { objectName: "sellField"; label: "卖出价"; placeholder: "112.80"; text: dialog.editor.sellPrice; onEdited: t => dialog.editor.sellPrice = t }
                NumberField { objectName: "quantityField"; label: "数量"; placeholder: "100"; text: dialog.editor.quantity; onEdited: t => dialog.editor.quantity = t }
            }
            Column {
                width: form.width
                spacing: 4
                Item {
                    width: parent.width
                    height: noteLabel.height
                    Text { id: noteLabel; text: "备注"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
                    Text {
                        objectName: "noteCounter"
                        anchors.right: parent.right
                        text: dialog.editor.noteCounter
                        color: dialog.editor.noteFull ? Theme.warning : Theme.textFaint
                        font.pixelSize: Theme.fontCaption
                        font.bold: dialog.editor.noteFull
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 3 * 18 + 12
                    radius: Theme.radiusMedium
                    color: Theme.field
                    border.color: note.activeFocus ? Theme.borderFocus : Theme.border
                    TextEdit {
                        id: note
                        objectName: "noteField"
                        anchors.fill: parent
                        anchors.margins: 6
                        wrapMode: TextEdit.Wrap
                        color: Theme.text
                        font.pixelSize: Theme.fontBody
                        clip: true
                        text: dialog.editor.note
                        // The model keeps at most 250 characters; a longer paste is cut back here.
                        onTextChanged: {
                            if (text === dialog.editor.note) return
                            dialog.editor.note = text
                            // The kept text is a prefix; removing the rest keeps the binding.
                            if (text !== dialog.editor.note) remove(dialog.editor.note.length, length)
                        }
                        Text {
                            visible: note.text.length === 0
                            text: "可选"
                            color: Theme.placeholder
                            font: note.font
                        }
                    }
                }
            }
            Row {
                spacing: Theme.spacing
                Text { text: "参考盈亏"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "referenceProfit"
                    text: dialog.editor.profitText
                    color: dialog.editor.profitColor !== "" ? dialog.editor.profitColor : Theme.text
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
            }
        }
    }

    // Delete at the left edge; cancel and save end on the right content edge.
    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.controlHeight
        TextButton {
            objectName: "deleteTrade"
            anchors.left: parent.left
            visible: dialog.editor.editing
            text: "删除记录"
            color: Qt.rgba(1, 0.27, 0.31, 0.18)
            border.color: Theme.danger
            onClicked: dialog.editor.requestDelete()
        }
        TextButton {
            id: cancelButton
            objectName: "cancelTrade"
            anchors { right: saveButton.left; rightMargin: Theme.spacing }
            text: "取消"
            onClicked: dialog.editor.close()
        }
        Rectangle {
            id: saveButton
            objectName: "saveTrade"
            anchors.right: parent.right
            width: 96
            height: Theme.controlHeight
            radius: Theme.radiusMedium
            enabled: dialog.editor.valid
            opacity: enabled ? 1 : 0.45
            color: dialog.editor.typeColor
            Accessible.role: Accessible.Button
            Accessible.name: "保存记录"
            Text { anchors.centerIn: parent; text: "保存记录"; color: Theme.textOnLight; font.pixelSize: Theme.fontBody; font.bold: true }
            MouseArea { anchors.fill: parent; onClicked: dialog.editor.save() }
        }
    }

    component Labelled: Row {
        property string label
        spacing: Theme.spacingLoose
        Text { width: 72; text: parent.label; color: Theme.textMuted; font.pixelSize: Theme.fontSmall; anchors.verticalCenter: parent.verticalCenter }
    }

    component Segment: Rectangle {
        property string text
        property bool chosen: false
        signal clicked()
        width: 72
        height: Theme.controlHeight
        radius: Theme.radiusMedium
        color: chosen ? dialog.editor.typeColor : Theme.subtle
        border.color: chosen ? "transparent" : Theme.border
        Accessible.role: Accessible.Button
        Accessible.name: text
        Text { anchors.centerIn: parent; text: parent.text; color: parent.chosen ? Theme.textOnLight : Theme.text; font.pixelSize: Theme.fontBody; font.bold: parent.chosen }
        MouseArea { anchors.fill: parent; onClicked: parent.clicked() }
    }

    component NumberField: Column {
        id: numberField
        property string label
        property string placeholder
        property string text
        property bool numeric: true
        signal edited(string text)
        spacing: 4
        Text { text: numberField.label; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
        InputField {
            // The last field of a row ends on the content edge; whole pixels, so
            // rounding never pushes it onto the next row.
            width: Math.max(120, Math.floor((form.width - (numberGrid.columns - 1) * numberGrid.columnSpacing) / numberGrid.columns))
            placeholder: numberField.placeholder
            text: numberField.text
            inputItem.objectName: numberField.objectName + "Input"
            inputItem.inputMethodHints: numberField.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
            onTextChanged: if (text !== numberField.text) numberField.edited(text)
            onAccepted: dialog.editor.save()
        }
    }
}
