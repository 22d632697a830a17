// A pet's picture in a list: a built-in pet's still image file, or a cell of
// an imported pet's sprite sheet. With a fallback set, a still image that
// cannot be read is replaced by it once.
import QtQuick
import Drovix.Core

Item {
    id: picture

    property string petId: ""
    property bool imported: false
    property url source
    property url fallback
    property int sheetRow: 0
    property int sheetColumn: 0
    property bool usingFallback: false

    onSourceChanged: usingFallback = false

    SpriteFrame {
        anchors.fill: parent
        visible: !picture.imported
        trimmed: true
        source: picture.imported ? "" : (picture.usingFallback ? picture.fallback : picture.source)
        onFailed: if (!picture.usingFallback && picture.fallback.toString() !== "") picture.usingFallback = true
    }
    SpriteSheetCell {
        anchors.fill: parent
        visible: picture.imported
        petId: picture.imported ? picture.petId : ""
        row: picture.sheetRow
        column: picture.sheetColumn
    }
}
