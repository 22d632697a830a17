// A thin rule between the groups of a settings card.
import QtQuick
import Drovix.Controls

Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: Theme.border
}
