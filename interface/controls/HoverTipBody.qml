// What HoverTip loads on first showing: Qt Quick Controls' tooltip, drawn in
// the window's popup layer like every other tooltip of the program.
import QtQuick
import QtQuick.Controls

Item {
    required property Item host

    anchors.fill: parent
    ToolTip.visible: host.shown
    ToolTip.delay: host.delay
    ToolTip.text: host.text
}
