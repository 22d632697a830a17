// Fades the edges of a scrolling view where more lies beyond, so an item cut
// by the view's edge reads as "there is more" rather than as a clipped
// drawing. Lay it over the Flickable (it takes the same geometry) and give it
// the colour of the surface behind the view. Vertical lists fade at the top
// and bottom; `horizontal: true` fades the left and right of a wide table.
import QtQuick

Item {
    id: fade

    required property Flickable flickable
    property bool horizontal: false
    property color surface: Theme.dialog
    property int depth: 28

    readonly property real position: horizontal ? flickable.contentX - flickable.originX : flickable.contentY - flickable.originY
    readonly property real viewSize: horizontal ? flickable.width : flickable.height
    readonly property real contentSize: horizontal ? flickable.contentWidth : flickable.contentHeight
    readonly property bool moreBefore: position > 1
    readonly property bool moreAfter: position + viewSize < contentSize - 1
    readonly property color clear: Qt.rgba(surface.r, surface.g, surface.b, 0)

    x: flickable.x
    y: flickable.y
    width: flickable.width
    height: flickable.height
    z: flickable.z + 1

    Rectangle {
        x: 0
        y: 0
        width: fade.horizontal ? fade.depth : parent.width
        height: fade.horizontal ? parent.height : fade.depth
        visible: fade.moreBefore
        gradient: Gradient {
            orientation: fade.horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: 0; color: fade.surface }
            GradientStop { position: 1; color: fade.clear }
        }
    }
    Rectangle {
        x: fade.horizontal ? parent.width - width : 0
        y: fade.horizontal ? 0 : parent.height - height
        width: fade.horizontal ? fade.depth : parent.width
        height: fade.horizontal ? parent.height : fade.depth
        visible: fade.moreAfter
        gradient: Gradient {
            orientation: fade.horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: 0; color: fade.clear }
            GradientStop { position: 1; color: fade.surface }
        }
    }
}
