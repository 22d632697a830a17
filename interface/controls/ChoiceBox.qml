// A drop-down choice on the dark panels: the closed box looks like an input
// field, the list opens below it in the menu colours. `model` is a list of
// texts; `activated(index)` fires when the user picks one.
import QtQuick
import QtQuick.Controls.Basic as Basic

Basic.ComboBox {
    id: box

    implicitWidth: 220
    implicitHeight: Theme.fieldHeight
    font.pixelSize: Theme.fontBody
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        radius: Theme.radiusMedium
        color: box.visualFocus || box.popup.visible ? Theme.fieldFocus : box.hovered ? Theme.subtleHover : Theme.field
        border.color: box.popup.visible ? Theme.borderFocus : Theme.border
    }

    contentItem: Text {
        leftPadding: 10
        rightPadding: box.indicator.width + 6
        verticalAlignment: Text.AlignVCenter
        text: box.displayText
        color: Theme.text
        font: box.font
        elide: Text.ElideRight
    }

    indicator: Icon {
        x: box.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        name: "expand-more"
        color: Theme.textMuted
    }

    delegate: Basic.ItemDelegate {
        id: choice
        required property int index
        required property var modelData
        width: box.width
        height: Theme.fieldHeight
        highlighted: box.highlightedIndex === index
        contentItem: Text {
            text: choice.modelData
            color: choice.index === box.currentIndex ? Theme.text : Theme.textMuted
            font: box.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: Theme.radiusSmall
            color: choice.highlighted ? Theme.menuHover : "transparent"
        }
    }

    popup: Basic.Popup {
        y: box.height + 4
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight + 8, 280)
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
        background: Rectangle {
            radius: Theme.radiusMedium
            color: Theme.menu
            border.color: Theme.border
        }
    }
}
