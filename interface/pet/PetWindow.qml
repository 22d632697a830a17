// The pet window's content: the compact pet (sprite, bubble, return badge,
// quick actions, context menu) and, when expanded, the holdings panel.
// Every decision is PetWindowController's or, for the figures, PetBadge's;
// this file draws and forwards input.
import QtQuick
import Drovix.Host
import Drovix.Core
import Drovix.Pet
import Drovix.Controls

Item {
    id: view

    required property Window hostWindow

    DrovixStoreProvider { id: store }
    Binding { target: Theme; property: "quiet"; value: store.quietLook; when: store.hydrated }

    PetWindowController {
        id: pet
        objectName: "petController"
        window: view.hostWindow
        store: store
        onExitApproved: Host.exitProcess(0)
    }

    PetBadge {
        id: figures
        pet: pet
    }

    // Closing the pet window ends the program through the same saving path.
    Connections {
        target: view.hostWindow
        function onClosing(close) {
            close.accepted = false
            pet.requestExit()
        }
    }

    Item {
        id: compact
        anchors.fill: parent
        visible: !pet.expanded

        HoverHandler {
            id: hover
            onHoveredChanged: hovered ? pet.pointerEntered() : pet.pointerExited()
        }

        MouseArea {
            id: stage
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
            onPressed: function (mouse) {
                if (mouse.button === Qt.RightButton)
                    pet.openContextMenu(mouse.x, mouse.y)
                else
                    pet.pointerPressed(mouse.x, mouse.y, true, false)
            }
            onPositionChanged: function (mouse) { pet.pointerMoved(mouse.x, mouse.y, pressed) }
            onReleased: function (mouse) { pet.pointerReleased(mouse.button === Qt.LeftButton, false) }

            HoverTip {
                shown: stage.containsMouse && !stage.pressed && !pet.menuOpen
                delay: 900
                text: "单击查看持仓，按住拖动，右键打开菜单"
            }
        }

        PetSprite {
            // Resting while every held market is shut: a little faded.
            opacity: pet.restText.length > 0 ? 0.82 : 1
            scaleFactor: figures.petScaleFactor
            // Centred over the return badge, which is centred in the window.
            x: Math.round((compact.width - width) / 2)
            // The feet stay 11 px above the badge (24 px high, 18 px above the
            // bottom) when the window is smaller than the pet's box, as in the
            // quiet look, where the pet shrinks about its feet.
            y: Math.min(7, compact.height - 18 - 24 - 11 - height)
            width: 145
            height: 160
            store: pet.store
            actionOverride: pet.spriteAction
            hovered: pet.hovered
            restartToken: pet.spriteRestartToken
            playing: compact.visible
        }

        PetBubble {
            x: 0
            y: 0
            badge: figures
        }

        // The resting note takes the bubble's place: no change bubble shows then.
        Rectangle {
            id: restNote
            objectName: "petRestNote"
            visible: pet.restText.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            width: Math.min(parent.width - 4, restNoteText.implicitWidth + 14)
            height: 20
            radius: height / 2
            color: Theme.surface
            border.width: 1
            border.color: Theme.border

            Text {
                id: restNoteText
                anchors.centerIn: parent
                width: parent.width - 10
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: pet.restText
                color: Theme.text
                font.pixelSize: 9
                font.weight: Font.DemiBold
            }
        }

        Rectangle {  // soft shadow: keeps the pill legible on light desktops
            visible: badge.visible
            x: badge.x
            y: badge.y + 2
            width: badge.width
            height: badge.height
            radius: badge.radius
            color: Theme.shadow
        }

        Rectangle {
            id: badge
            // No badge while the percentages are hidden: the pet shows its mood only.
            visible: figures.returnText.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            width: Math.max(67, badgeText.implicitWidth + 20)
            height: 24
            radius: height / 2
            color: figures.color
            border.width: 1
            border.color: Theme.border

            Text {
                id: badgeText
                anchors.centerIn: parent
                text: figures.returnText
                color: Theme.text
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Black
            }
            HoverHandler { id: badgeHover }
            HoverTip {
                shown: badgeHover.hovered
                delay: 400
                text: figures.returnLabel
            }
        }

        Column {
            id: quickActions
            anchors.top: parent.top
            anchors.topMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 7
            spacing: 5
            opacity: pet.hovered ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 130 } }
            Accessible.role: Accessible.ToolBar
            Accessible.name: "桌宠快捷操作"

            IconButton {
                icon: "news"
                tip: "热门资讯"
                count: figures.newsCount
                // The compact popover shows the news once it lands.
                onClicked: pet.compactPopoverWanted("news")
            }
            IconButton {
                icon: "workshop"
                tip: "调试当前宠物素材"
                onClicked: Host.bringToFront(Host.windows.debug)
            }
            IconButton {
                icon: "settings"
                tip: "设置"
                onClicked: Host.bringToFront(Host.windows.preferences)
            }
        }

        Rectangle {
            id: contextMenu
            objectName: "petContextMenu"
            visible: pet.menuOpen
            x: pet.menuPosition.x
            y: pet.menuPosition.y
            width: 116
            height: 100
            radius: 8
            color: Theme.menu
            border.color: Theme.borderMenu

            Column {
                anchors.fill: parent
                anchors.margins: 5
                Repeater {
                    model: [
                        { key: "hideAmounts", mark: figures.amountsHidden ? "check" : "", text: "隐藏金额" },
                        { key: "quietMode", mark: figures.quietMode ? "check" : "", text: "低调模式" },
                        { key: "exit", mark: "close", text: "关闭人物" }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "petMenu_" + modelData.key
                        width: contextMenu.width - 10
                        height: 30
                        radius: 6
                        color: itemArea.containsMouse ? Theme.menuHover : "transparent"
                        Icon {
                            x: 6
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.mark.length > 0
                            name: modelData.mark
                            size: Theme.iconSizeSmall
                            color: modelData.key === "exit" ? Theme.danger : Theme.text
                        }
                        Text {
                            x: 26
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.text
                            color: Theme.text
                            font.pixelSize: Theme.fontSmall
                        }
                        MouseArea {
                            id: itemArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: modelData.key === "exit" ? pet.requestExit() : pet.togglePreference(modelData.key)
                        }
                    }
                }
            }
        }
    }

    // Built when the pet expands and dropped when it collapses, so the
    // compact pet carries none of the panel's models or bindings. It is named
    // by its file, not its type, so not even its QML is read until then.
    Loader {
        id: panelLoader
        anchors.fill: parent
        active: pet.expanded
        focus: true
        Component.onCompleted: setSource("qrc:/qt-project.org/imports/Drovix/Panels/holdings/HoldingsPanel.qml",
                                         { hostWindow: view.hostWindow })
    }
    readonly property bool panelReady: panelLoader.status === Loader.Ready
    Binding { target: panelLoader.item; when: view.panelReady; property: "store"; value: pet.store }
    Binding { target: panelLoader.item; when: view.panelReady; property: "pinned"; value: pet.pinned }
    Binding { target: panelLoader.item; when: view.panelReady; property: "marketError"; value: pet.quotes ? pet.quotes.error : "" }
    Binding { target: panelLoader.item; when: view.panelReady; property: "refreshing"; value: pet.quotes ? pet.quotes.refreshing : false }
    Binding { target: panelLoader.item; when: view.panelReady; property: "sourceNotice"; value: pet.sourceHealth ? pet.sourceHealth.notice : "" }
    Connections {
        target: view.panelReady ? panelLoader.item : null
        ignoreUnknownSignals: true
        function onRefreshRequested() { pet.quotes.refresh() }
        function onPinToggleRequested() { pet.togglePin() }
        function onCollapseRequested() { pet.collapse() }
        function onWindowRequested(label) { Host.bringToFront(label) }
    }
}
