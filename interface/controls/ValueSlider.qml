// A slider on the dark panels: a thin track filled in the accent colour up
// to a round handle. Everything else (range, step, snapping, `moved`) is the
// standard slider's.
import QtQuick
import QtQuick.Controls.Basic as Basic

Basic.Slider {
    id: slider

    property color accent: Theme.accent

    implicitHeight: 24
    // The track runs from edge to edge, lined up with the fields above it.
    leftPadding: 0
    rightPadding: 0
    opacity: enabled ? 1 : 0.45

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Theme.subtleHover
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: slider.accent
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 16
        height: 16
        radius: 8
        color: slider.pressed ? Qt.darker(Theme.text, 1.15) : Theme.text
        border.color: slider.accent
        border.width: slider.hovered || slider.pressed || slider.visualFocus ? 3 : 2
    }
}
