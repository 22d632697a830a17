// Fades the top and bottom edges of a scrolling list where more lies beyond,
// so an item cut by the view's edge reads as "there is more" rather than as
// a clipped drawing. Lay it over the Flickable (it takes the same geometry)
// and give it the colour of the surface behind the list.
import QtQuick

Item {
    id: fade

    required property Flickable flickable
    property color surface: Theme.dialog
    property int depth: 28

    readonly property bool moreAbove: flickable.contentY - flickable.originY > 1
    readonly property bool moreBelow: flickable.contentY - flickable.originY + flickable.height < flickable.contentHeight - 1
    readonly property color clear: Qt.rgba(surface.r, surface.g, surface.b, 0)

    x: flickable.x
    y: flickable.y
    width: flickable.width
    height: flickable.height
    z: flickable.z + 1

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: fade.depth
        visible: fade.moreAbove
        gradient: Gradient {
            GradientStop { position: 0; color: fade.surface }
            GradientStop { position: 1; color: fade.clear }
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: fade.depth
        visible: fade.moreBelow
        gradient: Gradient {
            GradientStop { position: 0; color: fade.clear }
            GradientStop { position: 1; color: fade.surface }
        }
    }
}
