// A tooltip whose Qt Quick Controls are loaded the first time it shows: the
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
    onShownChanged: {
        if (shown && status === Loader.Null)
            setSource("qrc:/qt-project.org/imports/Drovix/Controls/HoverTipBody.qml", { host: hoverTip })
    }
}
