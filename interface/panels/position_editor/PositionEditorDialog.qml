// The position editor "管理持仓": the screenshot import, the security search
// and the live position list. Edits go straight into the AppState; "保存并刷新"
// only asks for fresh quotes and closes. Use it inside a DialogBackdrop:
//   PositionEditorDialog { anchors.centerIn: parent; visible: ...; store: ...
//                          onCloseRequested: ...; onRefreshRequested: ... }
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    property alias store: editorModel.store
    readonly property alias editor: editorModel
    // The account the panel shows; new holdings and an import go there ("" leaves the editor's choice).
    property string groupId: ""
    // The positions changed: quotes and minute trends are wanted now.
    signal refreshRequested()

    objectName: "positionEditorDialog"
    width: Math.min(640, parent ? parent.width - 2 * Theme.padding : 640)
    height: Math.min(640, parent ? parent.height - 2 * Theme.padding : 640)
    title: "管理持仓"
    subtitle: "搜索股票或 ETF 并补充持仓市值，名称和证券代码会自动填写"

    // The view state belongs to one opening; the positions are already stored.
    onVisibleChanged: {
        if (visible) {
            if (groupId !== "") editorModel.groupId = groupId
            Qt.callLater(focusSearch)
        } else {
            editorModel.reset()
        }
    }
    Component.onCompleted: if (visible) Qt.callLater(focusSearch)
    // What the editor does not take (nothing to clear, no preview) closes it.
    Keys.onEscapePressed: event => event.accepted = editorModel.escape()
    // Later than the opener's own focus handling, which runs on the same change.
    function focusSearch() { if (visible) search.field.inputItem.forceActiveFocus() }

    PositionEditorModel {
        id: editorModel
        // Found by this name in scripted sessions (gallery, end-to-end runs).
        objectName: "positionEditorModel"
        onRefreshRequested: dialog.refreshRequested()
    }

    // Cards of mixed heights cannot end on a whole one: the edge where more
    // lies fades out, and the bar beside the list shows how far it goes.
    Flickable {
        id: scroller
        objectName: "positionEditorScroller"
        anchors { left: parent.left; right: scrollerBar.visible ? scrollerBar.left : parent.right; rightMargin: scrollerBar.visible ? 6 : 0
                  top: parent.top; bottom: footer.top; bottomMargin: Theme.spacingLoose }
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            spacing: Theme.spacingLoose

            ScreenshotBlock { width: content.width; editor: editorModel }
            Text {
                objectName: "importMessage"
                width: content.width
                visible: editorModel.preview.count === 0 && text.length > 0
                text: editorModel.importMessage
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
            ImportPreview {
                objectName: "importPreview"
                width: content.width
                visible: editorModel.preview.count > 0
                editor: editorModel
            }
            SearchBox { id: search; width: content.width; editor: editorModel }
            PositionList { width: content.width; editor: editorModel }
        }
    }
    EdgeFade { flickable: scroller }
    ScrollTrack {
        id: scrollerBar
        flickable: scroller
        vertical: true
        anchors { right: parent.right; top: scroller.top; bottom: scroller.bottom }
        width: thickness
    }

    Item {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: saveButton.height
        Text {
            anchors { left: parent.left; right: saveButton.left; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
            text: "搜索结果来自公开行情服务，数据仅保存在本机"
            color: Theme.textFaint
            font.pixelSize: Theme.fontCaption
            wrapMode: Text.Wrap
        }
        TextButton {
            id: saveButton
            objectName: "saveAndRefresh"
            anchors.right: parent.right
            primary: true
            text: "保存并刷新"
            onClicked: {
                dialog.refreshRequested()
                dialog.closeRequested()
            }
        }
    }
}
