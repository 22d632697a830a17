// A note line of a settings card: small muted text wrapped to the card's width.
import QtQuick
import Drovix.Controls

Text {
    width: parent ? parent.width : 0
    color: Theme.textMuted
    font.pixelSize: Theme.fontSmall
    wrapMode: Text.Wrap
}
