// What HoverTip loads when it is first due: Qt Quick Controls' tooltip,
// drawn in the window's popup layer like every other tooltip of the program.
import QtQuick
import QtQuick.Controls

Item {
    id: body

    required property Item host
    // The first showing has already waited out its delay in HoverTip.
    property bool waited: true

    anchors.fill: parent
    ToolTip.visible: host.shown
    ToolTip.delay: waited ? 0 : host.delay
    ToolTip.text: host.text

    Connections {
        target: body.host
        function onShownChanged() { if (!body.host.shown) body.waited = false }
    }
}
