// The index bar editor "自定义指数栏": the selected list, a search for any
// security, and the fixed groups; every option toggles its symbol on the bar.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    required property IndexBarEditorModel editor

    objectName: "indexBarEditor"
    title: "自定义指数栏"
    subtitle: "选择后会自动保存并刷新行情"
    onCloseRequested: editor.close()

    IconButton {
        objectName: "resetIndices"
        parent: dialog
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: Theme.padding + 24 + Theme.spacing
        anchors.topMargin: Theme.padding
        width: 24
        height: 24
        icon: "reset"
        tip: "重置默认"
        onClicked: dialog.editor.reset()
    }

    Flickable {
        id: editorScroller
        anchors.fill: parent
        // A strip of its own for the bar, so no option runs under it.
        anchors.rightMargin: editorBar.visible ? editorBar.thickness + 4 : 0
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            spacing: Theme.spacingLoose

            Section { text: dialog.editor.selectedHeading }
            Text {
                visible: dialog.editor.selected.count === 0
                text: "暂无，勾选下方指数或搜索添加"
                color: Theme.textFaint
                font.pixelSize: Theme.fontSmall
            }
            OptionFlow { model: dialog.editor.selected }

            Section { text: "搜索添加任意标的" }
            InputField {
                id: searchField
                objectName: "indexSearchField"
                width: parent.width
                placeholder: "股票 / ETF / 指数 名称或代码"
                onTextChanged: dialog.editor.searchText = text
                // Closing forgets the search; the field follows, so the editor
                // never reopens with an old query over no results.
                Connections {
                    target: dialog.editor
                    function onSearchTextChanged() {
                        if (searchField.text !== dialog.editor.searchText) searchField.text = dialog.editor.searchText
                    }
                }
            }
            Text {
                visible: dialog.editor.searching
                text: "搜索中…"
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
            }
            OptionFlow { model: dialog.editor.results }

            Repeater {
                model: dialog.editor.groups
                delegate: Column {
                    required property string title
                    required property var options
                    width: content.width
                    spacing: Theme.spacing
                    Section { text: title }
                    OptionFlow { model: options }
                }
            }
        }
    }

    // The groups below the search results run past the dialog's foot: the
    // bar and the fade say there is more.
    ScrollTrack {
        id: editorBar
        flickable: editorScroller
        vertical: true
        anchors { right: parent.right; top: editorScroller.top }
        height: editorScroller.height
        width: thickness
    }
    EdgeFade { flickable: editorScroller }

    component Section: Text {
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }

    component OptionFlow: Flow {
        id: flow
        property alias model: repeater.model
        width: content.width
        spacing: Theme.spacing
        Repeater {
            id: repeater
            delegate: Rectangle {
                id: option
                required property var model
                // A row model gives its roles, a plain list its items.
                readonly property var entry: model.modelData !== undefined ? model.modelData : model
                objectName: "option_" + entry.symbol
                width: optionContent.implicitWidth + 20
                height: Theme.controlHeight
                radius: Theme.radiusMedium
                color: entry.selected ? Theme.accentSoft : area.containsMouse ? Theme.subtleHover : Theme.subtle
                border.color: entry.selected ? Theme.accent : Theme.border
                Accessible.role: Accessible.Button
                Accessible.name: entry.name
                Row {
                    id: optionContent
                    anchors.centerIn: parent
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: option.entry.selected ? "check" : "add"
                        size: Theme.iconSizeSmall
                        color: option.entry.selected ? Theme.text : Theme.textMuted
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.entry.name + "  " + option.entry.symbol
                        color: Theme.text
                        font.pixelSize: Theme.fontSmall
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: dialog.editor.toggle(option.entry.symbol, option.entry.name)
                }
            }
        }
    }
}
