// One icon of the set, by name (see Icons), tinted by the theme. All icons
// share the set's stroke weight; `size` is the drawing's box in pixels, 18
// by default (the set's own small size, where its strokes fall on whole
// pixels).
import QtQuick

Text {
    id: icon

    property string name: ""
    property int size: Theme.iconSize

    width: size
    height: size
    text: Icons.glyph(name)
    color: Theme.text
    font.family: Icons.family
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
