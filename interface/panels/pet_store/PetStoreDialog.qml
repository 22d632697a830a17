// The pet store over the holdings panel: every pet with its tagline and a
// use button, and the import of a pet folder. Tinted in the tone of the
// displayed return. The owner passes its state provider and hides the dialog
// on `closeRequested`; each opening and closing forgets the feedback line.
import QtQuick
import QtQuick.Dialogs
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    property alias store: storeModel.store
    readonly property PetStoreModel model: storeModel

    // The tallest the owner allows; the dialog ends under its last whole row.
    property real maxHeight: 560

    objectName: "petStoreDialog"
    width: 560
    height: implicitHeight
    title: "宠物商城"
    subtitle: "挑一只喜欢的伙伴陪你看盘 · 当前全部免费"

    onVisibleChanged: {
        storeModel.reset()
        if (visible) Qt.callLater(showCurrent)
    }
    // Opens on the pet in use, so its card with "使用中" is in view even
    // when it sits further down the list.
    function showCurrent() {
        for (let i = 0; i < storeModel.pets.count; ++i) {
            if (storeModel.pets.get(i).current) {
                grid.positionViewAtIndex(i, GridView.Contain)
                return
            }
        }
    }

    PetStoreModel {
        id: storeModel
        objectName: "petStoreModel"
        onFolderDialogRequested: folderDialog.open()
    }

    FolderDialog {
        id: folderDialog
        title: storeModel.folderDialogTitle
        onAccepted: storeModel.folderChosen(selectedFolder)
        onRejected: storeModel.folderCancelled()
    }

    Column {
        id: top
        width: parent.width
        spacing: Theme.spacing

        Row {
            spacing: Theme.spacing
            TextButton {
                objectName: "petStoreImport"
                text: "导入素材"
                enabled: !storeModel.importing
                onClicked: storeModel.startImport()
            }
        }
        Text {
            objectName: "petStoreFeedback"
            width: parent.width
            visible: text.length > 0
            text: storeModel.feedback
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
    }

    // Whole cards only: the grid's height rounds down to a row's, and its
    // scroll bar has a strip of its own at the right.
    GridView {
        id: grid
        objectName: "petStoreGrid"
        anchors { left: parent.left; top: top.bottom; topMargin: Theme.spacing }
        width: parent.width - (storeBar.visible ? storeBar.width + 4 : 0)
        height: Math.max(cellHeight, Math.floor((dialog.maxHeight - dialog.headerHeight - 3 * Theme.padding - top.height
                                                 - Theme.spacing) / cellHeight) * cellHeight)
        clip: true
        // Two cards a row; one in a narrow panel, so names and taglines fit.
        cellWidth: width < 440 ? width : width / 2
        cellHeight: 96
        model: storeModel.pets
        boundsBehavior: Flickable.StopAtBounds

        delegate: Item {
            id: cell
            required property string petId
            required property string name
            required property string tagline
            required property bool imported
            required property bool current
            required property string actionsLine
            required property string buttonText
            required property url picture
            required property int sheetRow
            required property int sheetColumn

            width: grid.cellWidth
            height: grid.cellHeight

            Rectangle {
                anchors { fill: parent; margins: 4 }
                radius: Theme.radiusMedium
                color: Theme.surface
                border.width: cell.current ? 2 : 1
                border.color: cell.current ? storeModel.toneColor : Theme.border

                PetPicture {
                    id: thumb
                    anchors { left: parent.left; leftMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                    width: 64
                    height: 70
                    petId: cell.petId
                    imported: cell.imported
                    source: cell.picture
                    sheetRow: cell.sheetRow
                    sheetColumn: cell.sheetColumn
                }

                Column {
                    anchors { left: thumb.right; leftMargin: Theme.spacing; right: parent.right; rightMargin: Theme.spacing
                              verticalCenter: parent.verticalCenter }
                    spacing: 3
                    Text {
                        width: parent.width
                        text: cell.name
                        color: Theme.text
                        font.pixelSize: Theme.fontBody
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: cell.tagline
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontCaption
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: cell.imported
                        text: cell.actionsLine
                        color: storeModel.toneColor
                        font.pixelSize: Theme.fontCaption
                    }
                    Rectangle {
                        objectName: "use_" + cell.petId
                        width: useLabel.implicitWidth + 2 * Theme.spacing
                        height: 22
                        radius: 11
                        enabled: !cell.current
                        color: enabled ? storeModel.toneColor : Theme.subtle
                        Accessible.role: Accessible.Button
                        Accessible.name: cell.buttonText
                        Accessible.onPressAction: if (enabled) storeModel.use(cell.petId)
                        Text {
                            id: useLabel
                            anchors.centerIn: parent
                            text: cell.buttonText
                            // White does not read on the bright green.
                            color: !parent.enabled ? Theme.textMuted
                                   : Qt.colorEqual(Theme.green, storeModel.toneColor) ? Theme.textOnLight : Theme.text
                            font.pixelSize: Theme.fontCaption
                            font.bold: true
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: storeModel.use(cell.petId)
                        }
                    }
                }
            }
        }
    }
    ScrollTrack {
        id: storeBar
        flickable: grid
        vertical: true
        anchors { right: parent.right; top: grid.top }
        height: grid.height
        width: thickness
    }
}
