// The catalogue of pets: category tabs, a grid of thumbnails and the import
// of a pet folder. The owner gives the view-model; a close button shows only
// when the owner sets `closable`.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Drovix.Controls
import Drovix.Panels

Column {
    id: pane

    required property CatalogueModel model
    property bool closable: false
    property int columns: 3
    property int gridHeight: 218
    signal closeRequested()

    objectName: "cataloguePane"
    spacing: Theme.spacing

    Connections {
        target: pane.model
        function onFolderDialogRequested() { folderDialog.open() }
    }

    FolderDialog {
        id: folderDialog
        title: pane.model.folderDialogTitle
        onAccepted: pane.model.folderChosen(selectedFolder)
        onRejected: pane.model.folderCancelled()
    }

    Item {
        width: parent.width
        height: Theme.iconButtonSize

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing
            Text {
                text: "选择宠物"
                color: Theme.text
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            Text {
                anchors.baseline: parent.children[0].baseline
                text: pane.model.currentName
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
            }
        }
        Row {
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: Theme.spacingTight
            IconButton {
                objectName: "catalogueImport"
                icon: "upload"
                tip: "导入宠物素材"
                enabled: !pane.model.importing
                opacity: enabled ? 1 : 0.45
                onClicked: pane.model.startImport()
            }
            IconButton {
                visible: pane.closable
                icon: "close"
                tip: "关闭"
                onClicked: pane.closeRequested()
            }
        }
    }

    Text {
        objectName: "catalogueFeedback"
        width: parent.width
        visible: text.length > 0
        text: pane.model.feedback
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
    }

    Row {
        spacing: Theme.spacingTight
        Repeater {
            model: pane.model.categories
            delegate: PillButton {
                required property var modelData
                objectName: "category_" + modelData.key
                text: modelData.label
                implicitHeight: 26
                active: pane.model.category === modelData.key
                onClicked: pane.model.category = modelData.key
            }
        }
    }

    // The grid shows whole rows only (its height rounds down to a row's),
    // with its scroll bar in a strip beside it.
    Item {
        width: parent.width
        height: grid.height

        GridView {
            id: grid
            objectName: "catalogueGrid"
            width: parent.width - (gridBar.visible ? gridBar.width + 4 : 0)
            height: Math.max(cellHeight, Math.floor(pane.gridHeight / cellHeight) * cellHeight)
            clip: true
            cellWidth: width / pane.columns
            cellHeight: 104
            model: pane.model.pets
            boundsBehavior: Flickable.StopAtBounds

            delegate: Item {
                id: cell
                required property string petId
                required property string name
                required property string tagline
                required property bool featured
                required property bool imported
                required property bool current
                required property url picture
                required property url fallbackPicture
                required property int sheetRow
                required property int sheetColumn

                width: grid.cellWidth
                height: grid.cellHeight

                Rectangle {
                    objectName: "pet_" + cell.petId
                    anchors { fill: parent; margins: 3 }
                    radius: Theme.radiusMedium
                    color: cell.current ? Theme.accentSoft : area.containsMouse ? Theme.surfaceHover : Theme.surface
                    border.color: cell.current ? Theme.accent : Theme.border

                    Accessible.role: Accessible.Button
                    Accessible.name: cell.name
                    Accessible.description: cell.tagline
                    Accessible.onPressAction: pane.model.choose(cell.petId)

                    PetPicture {
                        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 6 }
                        width: 62
                        height: 68
                        petId: cell.petId
                        imported: cell.imported
                        source: cell.picture
                        fallback: cell.fallbackPicture
                        sheetRow: cell.sheetRow
                        sheetColumn: cell.sheetColumn
                    }
                    Text {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 5 }
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.name
                        color: Theme.text
                        font.pixelSize: Theme.fontCaption
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        visible: cell.featured
                        anchors { right: parent.right; top: parent.top; margins: 4 }
                        width: badge.implicitWidth + 8
                        height: 16
                        radius: 8
                        color: Theme.accent
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            text: "推荐"
                            color: Theme.text
                            font.pixelSize: Theme.fontTiny
                        }
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: pane.model.choose(cell.petId)
                        ToolTip.visible: containsMouse && cell.tagline.length > 0
                        ToolTip.delay: 500
                        ToolTip.text: cell.tagline
                    }
                }
            }
        }
        ScrollTrack {
            id: gridBar
            flickable: grid
            vertical: true
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: thickness
        }
    }
}
