// The security search: the field, a busy mark or the clear button beside it,
// and under it the results with their "已添加" / "加入持仓" marks.
import QtQuick
import QtQuick.Controls
import Drovix.Controls
import Drovix.Panels

Column {
    id: box

    required property PositionEditorModel editor
    property alias field: field

    spacing: Theme.spacing

    Item {
        width: box.width
        height: Theme.fieldHeight

        InputField {
            id: field
            objectName: "positionSearchField"
            anchors { left: parent.left; right: parent.right }
            placeholder: "搜索股票或 ETF，例如：纳指 / 513100 / ndq"
            // Room for the busy mark and the clear button inside the field.
            Component.onCompleted: inputItem.anchors.rightMargin = side.width + Theme.spacing
            onTextChanged: box.editor.query = text
            Connections {
                target: box.editor
                function onQueryChanged() { if (field.text !== box.editor.query) field.text = box.editor.query }
            }
        }

        Item {
            id: side
            anchors { right: parent.right; rightMargin: (Theme.fieldHeight - height) / 2; verticalCenter: parent.verticalCenter }
            width: 22
            height: 22

            Icon {
                objectName: "searchBusy"
                anchors.centerIn: parent
                visible: box.editor.searching
                name: "sync"
                size: Theme.iconSizeSmall
                color: Theme.textMuted
                Accessible.ignored: false
                Accessible.role: Accessible.Indicator
                Accessible.name: "正在搜索"
                RotationAnimation on rotation {
                    running: box.editor.searching
                    from: 0; to: 360; duration: 900; loops: Animation.Infinite
                }
            }
            IconButton {
                objectName: "clearSearch"
                anchors.fill: parent
                visible: !box.editor.searching && box.editor.query.length > 0
                icon: "close"
                iconSize: Theme.iconSizeSmall
                tip: "清空搜索"
                onClicked: box.editor.clearSearch()
            }
        }
    }

    Column {
        objectName: "searchResultArea"
        width: box.width
        visible: box.editor.showResultArea
        spacing: Theme.spacingTight

        Text {
            visible: box.editor.showSearchPending
            text: "正在查找匹配股票…"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }
        Text {
            width: parent.width
            visible: !box.editor.showSearchPending && box.editor.searchMessage.length > 0
            text: box.editor.searchMessage
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }

        Repeater {
            model: box.editor.results
            delegate: Rectangle {
                id: result
                required property int index
                required property string symbol
                required property string name
                required property string instrumentName
                required property string marketName
                required property bool held
                required property bool watched

                objectName: "result_" + symbol
                width: box.width
                height: 46
                radius: Theme.radiusMedium
                enabled: !held
                color: area.containsMouse && enabled ? Theme.subtleHover : Theme.subtle
                border.color: Theme.border
                Accessible.role: Accessible.Button
                Accessible.name: name + " " + symbol + (held ? " 已添加" : " 加入持仓")

                Rectangle {
                    id: badge
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    visible: result.instrumentName.length > 0
                    width: visible ? badgeText.implicitWidth + 10 : 0
                    height: 18
                    radius: Theme.radiusSmall
                    color: Theme.accentSoft
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: result.instrumentName
                        color: Theme.text
                        font.pixelSize: Theme.fontCaption
                    }
                }
                Column {
                    anchors { left: badge.right; leftMargin: 8; right: watchMark.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    Text {
                        width: parent.width
                        text: result.name
                        color: Theme.text
                        font.pixelSize: Theme.fontBody
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: result.symbol + " · " + result.marketName
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontCaption
                        elide: Text.ElideRight
                    }
                }
                Text {
                    id: mark
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    text: result.held ? "已添加" : "加入持仓"
                    color: result.held ? Theme.textFaint : Theme.accent
                    font.pixelSize: Theme.fontSmall
                    font.bold: !result.held
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: result.held ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: box.editor.addResult(result.index)
                }
                // Watching is the second way in: the row's own click holds.
                Text {
                    id: watchMark
                    objectName: "watch_" + result.symbol
                    z: 1
                    visible: !result.held
                    anchors { right: mark.left; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    text: result.watched ? "已自选" : "加自选"
                    color: result.watched ? Theme.textFaint : Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        enabled: !result.watched
                        cursorShape: Qt.PointingHandCursor
                        onClicked: box.editor.watchResult(result.index)
                    }
                }
            }
        }
    }
}
