// The trade editor's date field: a button with the date that opens a month
// calendar with a year field, a month list, month moves, today and a
// six-week grid.
import QtQuick
import Drovix.Controls
import Drovix.Panels

Item {
    id: field

    required property TradeEditorModel editor
    property color accent: Theme.accent

    implicitWidth: 220
    implicitHeight: Theme.fieldHeight
    z: 20

    Rectangle {
        id: button
        objectName: "dateButton"
        anchors.fill: parent
        radius: Theme.radiusMedium
        color: Theme.field
        border.color: field.editor.pickerOpen ? Theme.borderFocus : Theme.border
        Accessible.role: Accessible.Button
        Accessible.name: field.editor.date
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 10
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "date"
                size: Theme.iconSizeSmall
                color: Theme.textMuted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: field.editor.date
                color: Theme.text
                font.pixelSize: Theme.fontBody
            }
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 8
            name: field.editor.pickerOpen ? "expand-less" : "expand-more"
            color: Theme.textMuted
        }
        MouseArea { anchors.fill: parent; onClicked: field.editor.togglePicker() }
    }

    Rectangle {
        id: popover
        objectName: "datePopover"
        visible: field.editor.pickerOpen
        anchors.top: button.bottom
        anchors.topMargin: 4
        width: 300
        height: content.implicitHeight + 2 * Theme.spacingLoose
        radius: Theme.radiusLarge
        color: Theme.menu
        border.color: Theme.borderStrong
        MouseArea { anchors.fill: parent }  // presses inside stay inside

        Column {
            id: content
            anchors.fill: parent
            anchors.margins: Theme.spacingLoose
            spacing: Theme.spacing

            Text { text: "选择日期"; color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true }
            Row {
                spacing: 6
                // No validator or length limit: a pasted "2024年" has to reach
                // the editor, which keeps its first four digits; the field
                // then shows what the editor kept.
                InputField {
                    id: yearField
                    objectName: "yearField"
                    width: 72
                    inputItem.inputMethodHints: Qt.ImhDigitsOnly
                    Component.onCompleted: text = field.editor.yearText
                    onTextChanged: if (text !== field.editor.yearText) field.editor.yearText = text
                    Connections {
                        target: field.editor
                        function onDateChanged() {
                            if (yearField.text !== field.editor.yearText) yearField.text = field.editor.yearText
                        }
                    }
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "年"; color: Theme.text; font.pixelSize: Theme.fontBody }
                Rectangle {
                    id: monthBox
                    objectName: "monthBox"
                    width: 64
                    height: Theme.fieldHeight
                    radius: Theme.radiusMedium
                    color: Theme.field
                    border.color: Theme.border
                    Row {
                        anchors.centerIn: parent
                        Text { anchors.verticalCenter: parent.verticalCenter; text: field.editor.viewMonth + "月"; color: Theme.text; font.pixelSize: Theme.fontBody }
                        Icon { anchors.verticalCenter: parent.verticalCenter; name: "expand-more"; size: Theme.iconSizeSmall; color: Theme.textMuted }
                    }
                    MouseArea { anchors.fill: parent; onClicked: monthList.visible = !monthList.visible }
                }
            }
            Grid {
                id: monthList
                visible: false
                columns: 6
                spacing: 4
                Repeater {
                    model: 12
                    delegate: PillButton {
                        required property int index
                        objectName: "month_" + (index + 1)
                        width: 40
                        text: (index + 1) + "月"
                        active: field.editor.viewMonth === index + 1
                        accent: field.accent
                        onClicked: { field.editor.chooseMonth(index + 1); monthList.visible = false }
                    }
                }
            }
            Item {
                width: parent.width
                height: 28
                Text { anchors.verticalCenter: parent.verticalCenter; text: field.editor.calendarHeading; color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true }
                Row {
                    anchors.right: parent.right
                    spacing: 4
                    IconButton { objectName: "previousMonth"; icon: "chevron-left"; tip: "上个月"; onClicked: field.editor.previousMonth() }
                    IconButton { objectName: "today"; icon: "today"; tip: "今天"; onClicked: field.editor.goToday() }
                    IconButton { objectName: "nextMonth"; icon: "chevron-right"; tip: "下个月"; onClicked: field.editor.nextMonth() }
                }
            }
            Grid {
                columns: 7
                spacing: 2
                Repeater {
                    model: ["日", "一", "二", "三", "四", "五", "六"]
                    delegate: Text {
                        required property string modelData
                        width: 36; horizontalAlignment: Text.AlignHCenter
                        text: modelData; color: Theme.textFaint; font.pixelSize: Theme.fontCaption
                    }
                }
                Repeater {
                    model: field.editor.days
                    delegate: Rectangle {
                        required property int day
                        required property string date
                        required property bool inViewMonth
                        required property bool selected
                        objectName: "day_" + date
                        width: 36; height: 28; radius: 6
                        color: selected ? field.accent : dayArea.containsMouse ? Theme.subtleHover : "transparent"
                        Text {
                            anchors.centerIn: parent
                            text: parent.day
                            color: parent.inViewMonth ? Theme.text : Theme.textFaint
                            font.pixelSize: Theme.fontSmall
                        }
                        MouseArea { id: dayArea; anchors.fill: parent; hoverEnabled: true; onClicked: field.editor.pickDate(parent.date) }
                    }
                }
            }
            TextButton { objectName: "dateDone"; anchors.right: parent.right; text: "完成"; onClicked: field.editor.closePicker() }
        }
    }
}
