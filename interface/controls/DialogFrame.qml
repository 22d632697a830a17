// The card of a dialog: an optional icon (a name from Icons), a title with an optional sub-line,
// a close button ("关闭"), and the dialog's own content under them. The icon
// is drawn filled while `iconFilled` (a bell while its alert is on). Its size follows the
// content unless the owner sets one. Presses inside the card stay inside,
// so a DialogBackdrop around it does not take them for a dismissal.
import QtQuick

Rectangle {
    id: dialog

    property string title: ""
    property string subtitle: ""
    property string icon: ""
    property bool iconFilled: false
    property bool closable: true
    default property alias content: body.data
    // For a dialog that sizes itself to whole rows of a list.
    readonly property real headerHeight: header.height
    signal closeRequested()

    implicitWidth: Math.max(header.implicitWidth + 2 * Theme.padding, body.childrenRect.width + 2 * Theme.padding)
    implicitHeight: header.height + body.childrenRect.height + 3 * Theme.padding
    radius: Theme.radiusLarge
    color: Theme.dialog
    border.color: Theme.border

    Accessible.role: Accessible.Dialog
    Accessible.name: title

    MouseArea {  // swallows presses and wheel turns over the card's blank parts
        anchors.fill: parent
        onWheel: function (wheel) { wheel.accepted = true }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.padding }
        implicitWidth: iconBadge.width + titles.implicitWidth + closeButton.width + 2 * Theme.spacing
        height: Math.max(titles.implicitHeight, closeButton.height, iconBadge.height)

        Rectangle {
            id: iconBadge
            objectName: "dialogIcon"
            readonly property bool filled: dialog.iconFilled
            visible: dialog.icon.length > 0
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: visible ? 32 : 0
            height: visible ? 32 : 0
            radius: 16
            color: filled ? Theme.accent : "transparent"
            border.color: filled ? Theme.accent : Theme.borderStrong
            Icon {
                anchors.centerIn: parent
                name: dialog.icon
            }
        }

        Column {
            id: titles
            anchors { left: iconBadge.right; leftMargin: iconBadge.visible ? Theme.spacing : 0; right: closeButton.left; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
            spacing: 2
            Text {
                width: parent.width
                text: dialog.title
                color: Theme.text
                font.pixelSize: Theme.fontLarge
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: dialog.subtitle.length > 0
                text: dialog.subtitle
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
        }

        IconButton {
            id: closeButton
            anchors { right: parent.right; top: parent.top }
            visible: dialog.closable
            width: 24
            height: 24
            icon: "close"
            iconSize: Theme.iconSizeSmall
            tip: "关闭"
            onClicked: dialog.closeRequested()
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: Theme.padding }
    }
}
