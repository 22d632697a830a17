// The scroll bar of a Flickable: a quiet track with a thumb that can be
// dragged, shown only while the content is larger than the view. Put it
// beside the view (in a strip of its own, never over the content) and point
// `flickable` at it. Horizontal by default; `vertical: true` for lists.
import QtQuick

Item {
    id: bar

    required property Flickable flickable
    property bool vertical: false
    // The thickness of the strip the bar takes, track included.
    readonly property int thickness: 10

    readonly property real viewSize: vertical ? flickable.height : flickable.width
    readonly property real contentSize: vertical ? flickable.contentHeight : flickable.contentWidth
    readonly property real position: vertical ? flickable.contentY - flickable.originY
                                              : flickable.contentX - flickable.originX
    readonly property bool needed: contentSize > viewSize + 0.5
    readonly property real length: vertical ? height : width
    readonly property real thumbLength: needed ? Math.max(24, length * viewSize / contentSize) : length
    readonly property real thumbStart: needed ? (length - thumbLength) * position / (contentSize - viewSize) : 0

    implicitWidth: vertical ? thickness : 0
    implicitHeight: vertical ? 0 : thickness
    visible: needed

    Accessible.role: Accessible.ScrollBar
    Accessible.name: vertical ? "上下滚动" : "左右滚动"

    function scrollTo(start) {
        const room = length - thumbLength
        const fraction = room > 0 ? Math.max(0, Math.min(1, start / room)) : 0
        const target = fraction * (contentSize - viewSize)
        if (vertical) flickable.contentY = flickable.originY + target
        else flickable.contentX = flickable.originX + target
    }

    function scrollToStart() { scrollTo(0) }
    function scrollToEnd() { scrollTo(length) }

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: bar.vertical ? 6 : parent.width
        height: bar.vertical ? parent.height : 6
        radius: 3
        color: Theme.subtle
    }

    Rectangle {
        id: thumb
        objectName: "scrollThumb"
        x: bar.vertical ? track.x : bar.thumbStart
        y: bar.vertical ? bar.thumbStart : track.y
        width: bar.vertical ? track.width : bar.thumbLength
        height: bar.vertical ? bar.thumbLength : track.height
        radius: 3
        color: area.pressed || area.containsMouse || bar.flickable.moving ? Theme.textMuted : Theme.textFaint
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        property real grab: 0
        onPressed: function (mouse) {
            const at = bar.vertical ? mouse.y : mouse.x
            // A press on the track jumps the thumb there; on the thumb it holds it.
            grab = at >= bar.thumbStart && at <= bar.thumbStart + bar.thumbLength ? at - bar.thumbStart : bar.thumbLength / 2
            bar.scrollTo(at - grab)
        }
        onPositionChanged: function (mouse) {
            if (pressed) bar.scrollTo((bar.vertical ? mouse.y : mouse.x) - grab)
        }
    }
}
