// A tooltip whose Qt Quick Controls are loaded the first time it is due: the
// compact pet and its popover use it, so a pet nobody points at never loads
// Controls and their style. It fills its parent, where the tooltip sits, as
// the attached ToolTip would.
import QtQuick

Loader {
    id: hoverTip

    property bool shown: false
    property int delay: 0
    property string text

    anchors.fill: parent

    // Loaded once the pointer has rested for the delay: one passing over the
    // pet on its way elsewhere, or resting where the window first appears
    // before it is placed, loads nothing.
    Timer {
        interval: hoverTip.delay
        running: hoverTip.shown && hoverTip.status === Loader.Null
        onTriggered: hoverTip.setSource("qrc:/qt-project.org/imports/Drovix/Controls/HoverTipBody.qml",
                                        { host: hoverTip })
    }
}
