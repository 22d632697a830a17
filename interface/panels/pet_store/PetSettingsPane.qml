// The current pet's settings: its size ("scale") and the action preview
// with the assignment of actions to the four roles ("actions"). The debug
// window puts its own tools between the two, so an owner may show one part.
import QtQuick
import QtQuick.Controls
import Drovix.Controls
import Drovix.Panels

Column {
    id: pane

    required property PetSettingsModel model
    property bool showScale: true
    property bool showActions: true

    spacing: Theme.spacingLoose

    component SectionTitle: Row {
        property string title
        property string value
        property string hint
        spacing: Theme.spacing
        Text { text: parent.title; color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true }
        Text { visible: text.length > 0; text: parent.value; color: Theme.text; font.pixelSize: Theme.fontBody }
        Text { visible: text.length > 0; text: parent.hint; color: Theme.textMuted; font.pixelSize: Theme.fontCaption
               anchors.verticalCenter: parent.verticalCenter }
    }

    Column {
        visible: pane.showScale
        width: parent.width
        spacing: Theme.spacing

        SectionTitle { title: "人物大小"; value: pane.model.scaleText }
        ValueSlider {
            objectName: "scaleSlider"
            width: parent.width
            from: pane.model.scaleMin
            to: pane.model.scaleMax
            stepSize: pane.model.scaleStep
            snapMode: Slider.SnapAlways
            value: pane.model.scale
            onMoved: pane.model.scale = value
        }
        Flow {
            width: parent.width
            spacing: Theme.spacingTight
            Repeater {
                model: pane.model.scalePresets
                delegate: PillButton {
                    required property var modelData
                    objectName: "scalePreset_" + modelData.label
                    implicitHeight: 26
                    text: modelData.label
                    active: modelData.active
                    onClicked: pane.model.scale = modelData.value
                }
            }
        }
        Text { text: "仅对当前宠物生效"; color: Theme.textMuted; font.pixelSize: Theme.fontCaption }
    }

    Column {
        visible: pane.showActions
        width: parent.width
        spacing: Theme.spacing

        SectionTitle { title: "动作预览与分配"; hint: "点击动作立即播放" }
        Flow {
            width: parent.width
            spacing: Theme.spacingTight
            Repeater {
                model: pane.model.actions
                delegate: PillButton {
                    required property var modelData
                    objectName: "action_" + modelData.action
                    implicitHeight: 26
                    text: modelData.label
                    active: modelData.highlighted
                    onClicked: pane.model.choosePreview(modelData.action)
                }
            }
        }
        Grid {
            objectName: "roleGrid"
            width: parent.width
            columns: 2
            spacing: Theme.spacingTight
            Repeater {
                model: pane.model.roles
                delegate: Rectangle {
                    required property var modelData
                    width: (pane.width - Theme.spacingTight) / 2
                    height: 40
                    radius: Theme.radiusSmall
                    color: Theme.surface
                    border.color: Theme.border
                    Column {
                        anchors { left: parent.left; leftMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                        Text { text: modelData.label; color: Theme.textMuted; font.pixelSize: Theme.fontCaption }
                        Text { text: modelData.actionLabel; color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true }
                    }
                }
            }
        }
        Text { text: pane.model.assignPrompt; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
        Flow {
            width: parent.width
            spacing: Theme.spacingTight
            Repeater {
                model: pane.model.roles
                delegate: TextButton {
                    required property var modelData
                    objectName: "assign_" + modelData.field
                    implicitHeight: 26
                    text: modelData.assignLabel
                    onClicked: pane.model.assign(modelData.field)
                }
            }
        }
    }
}
