// The dark rounded surface of a panel. Children go inside the padding;
// `padding` 0 lets a child draw up to the border (a table, a title bar).
import QtQuick

Rectangle {
    id: frame

    property int padding: Theme.paddingPanel
    default property alias content: body.data

    radius: Theme.radiusPanel
    color: Theme.panel
    border.color: Theme.border

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: frame.padding
    }
}
