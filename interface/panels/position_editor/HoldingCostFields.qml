// A holding's quantity and cost price under its name and code, and the
// journal fill. A refused figure is not stored; its reason stays under the
// fields until the next edit.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Column {
    id: fields

    required property PositionEditorModel editor
    required property string positionId
    required property string quantity
    required property string costPrice
    // The holding's currency sign: the cost price is typed in it.
    required property string unit

    property string note: ""
    property bool noteRefused: false

    function setNote(text, refused) {
        note = text
        noteRefused = refused
    }

    spacing: Theme.spacingTight

    Flow {
        width: fields.width
        spacing: Theme.spacingTight
        LiveField {
            objectName: "positionQuantity_" + fields.positionId
            width: Math.max(72, (fields.width - journal.width - 2 * Theme.spacingTight) / 2)
            placeholder: "持有数量"
            keepsLabel: true  // no column head names these two
            shown: fields.quantity
            onEdited: text => fields.setNote(fields.editor.setPositionQuantity(fields.positionId, text), true)
        }
        LiveField {
            objectName: "positionCost_" + fields.positionId
            width: Math.max(72, (fields.width - journal.width - 2 * Theme.spacingTight) / 2)
            placeholder: "成本价"
            keepsLabel: true
            unit: fields.unit
            shown: fields.costPrice
            onEdited: text => fields.setNote(fields.editor.setPositionCostPrice(fields.positionId, text), true)
        }
        TextButton {
            id: journal
            objectName: "positionCostFromJournal_" + fields.positionId
            height: Theme.fieldHeight
            text: "从交易记录计算"
            onClicked: {
                const outcome = fields.editor.fillCostFromJournal(fields.positionId)
                fields.setNote(outcome.text, outcome.refused)
            }
        }
    }

    Text {
        objectName: "positionCostNote_" + fields.positionId
        visible: fields.note.length > 0
        width: fields.width
        text: fields.note
        color: fields.noteRefused ? Theme.danger : Theme.textMuted
        font.pixelSize: Theme.fontCaption
        wrapMode: Text.Wrap
    }
}
