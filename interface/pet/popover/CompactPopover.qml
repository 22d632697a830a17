// The compact popover's content: one dark card with the holdings by value or
// the latest news. CompactPopoverModel decides everything; this file draws it
// and forwards the pointer.
import QtQuick
import Drovix.Core
import Drovix.Pet
import Drovix.Controls

Item {
    id: view

    required property Window hostWindow

    DrovixStoreProvider { id: store }
    Binding { target: Theme; property: "quiet"; value: store.quietLook; when: store.hydrated }

    CompactPopoverModel {
        id: popover
        objectName: "compactPopover"
        store: store
        shown: view.hostWindow.visible
        onHideWanted: view.hostWindow.hide()
    }

    HoverHandler {
        onHoveredChanged: hovered ? popover.pointerEntered() : popover.pointerExited()
    }

    Rectangle {  // shadow
        anchors.fill: card
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: card.radius
        color: Theme.shadow
    }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 5
        radius: Theme.radiusPanel
        color: Theme.panel
        border.color: Theme.borderFaint
        clip: true

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 35

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Icon {
                    visible: popover.mode === "news"
                    name: "news"
                    size: Theme.iconSizeSmall
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "popoverTitle"
                        // Room for the buttons on the right; the resting note takes
                        // the whole header in a smaller size.
                        width: Math.min(implicitWidth, header.width - 12 - (popover.resting ? 8 : 44))
                        elide: Text.ElideRight
                        text: popover.title
                        color: Theme.textMuted
                        font.pixelSize: popover.resting ? Theme.fontCaption : Theme.fontSmall
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "popoverAttribution"
                        visible: popover.mode === "positions" && text.length > 0
                        // Room left of the scroll hint.
                        width: Math.min(implicitWidth, header.width - 12 - (popover.scrollHint ? 40 : 12))
                        elide: Text.ElideRight
                        text: popover.attributionLine
                        color: Theme.textFaint
                        font.pixelSize: Theme.fontTiny
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                HeaderButton {
                    objectName: "scrollHint"
                    visible: popover.mode === "positions" && popover.scrollHint && !popover.resting
                    icon: "swap"
                    tip: "上下滚动查看更多仓位"
                    clickable: false
                }
                HeaderButton {
                    objectName: "refreshNews"
                    visible: popover.mode === "news"
                    icon: "refresh"
                    tip: "刷新"
                    spinning: popover.refreshing
                    onClicked: popover.refresh()
                }
                Rectangle {
                    objectName: "hideAllNews"
                    visible: popover.mode === "news" && popover.canHideAll
                    width: hideAllText.implicitWidth + 14
                    height: 22
                    radius: 11
                    color: hideAllArea.containsMouse ? Theme.subtleHover : Theme.subtle
                    Accessible.role: Accessible.Button
                    Accessible.name: "隐藏全部"
                    Text {
                        id: hideAllText
                        anchors.centerIn: parent
                        text: "隐藏全部"
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontCaption
                    }
                    MouseArea {
                        id: hideAllArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: popover.hideAllNews()
                    }
                }
            }
        }

        Rectangle {
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: 1
            color: Theme.divider
        }

        // Holdings.
        ListView {
            id: positionList
            objectName: "positionList"
            // One height for every row, so the list still ends on a whole row:
            // two lines while any holding shows its holding return.
            readonly property int rowHeight: popover.twoLineRows ? 38 : 24
            visible: popover.mode === "positions"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: header.height + 2
            // Whole rows only, also while scrolling: a row cut in half under
            // the last one reads as a fourth holding without its figure.
            height: Math.max(1, Math.floor((parent.height - anchors.topMargin - 4) / rowHeight)) * rowHeight
            snapMode: ListView.SnapToItem
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: popover.positions
            delegate: Item {
                id: positionRow
                required property string name
                required property string change
                required property color tone
                required property string holding
                required property color holdingTone
                required property string fundBadge
                width: positionList.width
                height: positionList.rowHeight
                Text {
                    id: nameText
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: badgeText.left
                    anchors.rightMargin: 8
                    y: positionRow.holding.length > 0 ? 4 : (parent.height - height) / 2
                    text: parent.name
                    elide: Text.ElideRight
                    color: Theme.text
                    font.pixelSize: Theme.fontSmall
                }
                Text {
                    objectName: "popoverHolding"
                    visible: positionRow.holding.length > 0
                    anchors.left: nameText.left
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.top: nameText.bottom
                    text: positionRow.holding
                    elide: Text.ElideRight
                    color: positionRow.holdingTone
                    font.pixelSize: Theme.fontCaption
                }
                // A fund's change that is an estimate says whose: 估 the platform's, 算 our own.
                Text {
                    id: badgeText
                    objectName: "popoverFundBadge"
                    anchors.right: changeText.left
                    anchors.rightMargin: text.length > 0 ? 4 : 0
                    anchors.verticalCenter: nameText.verticalCenter
                    text: positionRow.fundBadge
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontCaption
                }
                Text {
                    id: changeText
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: nameText.verticalCenter
                    text: parent.change
                    color: parent.tone
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.DemiBold
                }
            }
        }
        Text {
            visible: popover.mode === "positions" && positionList.count === 0
            anchors.centerIn: parent
            anchors.verticalCenterOffset: header.height / 2
            text: "暂无持仓"
            color: Theme.textFaint
            font.pixelSize: Theme.fontSmall
        }

        // More news below the popover's foot fades out instead of ending on a cut card.
        EdgeFade {
            flickable: newsList
            surface: Theme.panel
            depth: 34
            visible: newsList.visible
        }

        // News.
        ListView {
            id: newsList
            objectName: "newsList"
            visible: popover.mode === "news"
            anchors.fill: parent
            anchors.topMargin: header.height + 4
            anchors.bottomMargin: 10
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: popover.news
            delegate: Rectangle {
                id: newsRow
                required property int index
                required property string newsId
                required property string meta
                required property string title
                width: newsList.width
                height: 68
                color: openArea.containsMouse ? Theme.rowHover : "transparent"

                MouseArea {
                    id: openArea
                    objectName: "openNews"
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: popover.openNews(newsRow.index)
                }
                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: hideOne.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        width: parent.width
                        text: newsRow.meta
                        elide: Text.ElideRight
                        color: Theme.textNewsMeta
                        font.pixelSize: Theme.fontCaption
                    }
                    Text {
                        width: parent.width
                        text: newsRow.title
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Theme.textBright
                        font.pixelSize: Theme.fontSmall
                        lineHeight: 1.1
                    }
                }
                HeaderButton {
                    id: hideOne
                    objectName: "hideNews"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.top: parent.top
                    anchors.topMargin: 6
                    icon: "close"
                    tip: "隐藏此条"
                    onClicked: popover.hideNews(newsRow.newsId)
                }
            }
        }
        Text {
            visible: popover.mode === "news" && newsList.count === 0
            anchors.centerIn: parent
            anchors.verticalCenterOffset: header.height / 2
            text: "暂无新资讯"
            color: Theme.textFaint
            font.pixelSize: Theme.fontSmall
        }
    }

    // A small round icon button of the header; `spinning` turns its icon.
    component HeaderButton: Rectangle {
        id: button
        property string icon
        property string tip
        property bool spinning: false
        property bool clickable: true
        signal clicked()

        width: 22
        height: 22
        radius: 11
        color: clickable && area.containsMouse ? Theme.subtleHover : Theme.subtle
        Accessible.role: clickable ? Accessible.Button : Accessible.StaticText
        Accessible.name: tip

        Icon {
            id: glyphText
            anchors.centerIn: parent
            name: button.icon
            size: 14
            color: Theme.textMuted
            RotationAnimator on rotation {
                running: button.spinning
                from: 0
                to: 360
                duration: 900
                loops: Animation.Infinite
                onRunningChanged: if (!running) glyphText.rotation = 0
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: if (button.clickable) button.clicked()
        }
        HoverTip {
            shown: area.containsMouse && button.tip.length > 0
            delay: 300
            text: button.tip
        }
    }
}
