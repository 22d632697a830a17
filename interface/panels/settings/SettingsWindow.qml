// The settings window: a sidebar of four sections and the chosen section's
// cards, each section a view of its own over its part of the view-model.
// Every control shows the Preferences value of the moment and writes its key
// at once; nothing here is kept apart from the state, so a change made in
// another window shows as it arrives.
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import Drovix.Controls
import Drovix.Core
import Drovix.Panels

WindowFrame {
    id: frame

    readonly property SettingsModel model: settingsModel

    objectName: "settingsWindow"
    title: "设置"

    DrovixStoreProvider { id: stateProvider }
    Binding { target: Theme; property: "quiet"; value: stateProvider.quietLook; when: stateProvider.hydrated }

    SettingsModel {
        id: settingsModel
        objectName: "settingsModel"
        store: stateProvider
        shown: frame.hostWindow.visible
    }

    Rectangle {
        id: sidebar
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: 184
        color: "#14FFFFFF"

        Column {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingLoose }
            spacing: Theme.spacingTight

            Text {
                leftPadding: Theme.spacing
                bottomPadding: Theme.spacing
                text: "设置项目"
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }

            Repeater {
                model: settingsModel.sections
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    readonly property bool active: settingsModel.section === modelData.id
                    objectName: "section_" + modelData.id
                    width: parent.width
                    height: 38
                    radius: Theme.radiusMedium
                    color: active ? Theme.accentSoft : entryArea.containsMouse ? Theme.subtleHover : "transparent"
                    border.color: active ? Theme.accent : "transparent"

                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    Accessible.checkable: true
                    Accessible.checked: active
                    Accessible.onPressAction: settingsModel.section = entry.modelData.id

                    Row {
                        anchors { left: parent.left; leftMargin: Theme.spacingLoose; verticalCenter: parent.verticalCenter }
                        spacing: Theme.spacing
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.icon
                            color: entry.active ? Theme.text : Theme.textMuted
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            color: entry.active ? Theme.text : Theme.textMuted
                            font.pixelSize: Theme.fontBody
                            font.bold: entry.active
                        }
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: settingsModel.section = entry.modelData.id
                    }
                }
            }
        }

        Text {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.padding }
            text: "所有设置自动保存在本机"
            color: Theme.textFaint
            font.pixelSize: Theme.fontCaption
            wrapMode: Text.Wrap
        }

        Rectangle {
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 1
            color: Theme.border
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsContent"
        anchors { left: sidebar.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * Theme.paddingPanel
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Long sections scroll; the bar shows there is more below.
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        // Every section starts at the same fixed place under the top edge, so
        // the heading never moves when the user changes section or resizes.
        Connections {
            target: settingsModel
            function onSectionChanged() { scroller.contentY = 0 }
        }

        Column {
            id: content
            x: Theme.paddingPanel
            y: Theme.paddingPanel
            width: scroller.width - 2 * Theme.paddingPanel
            spacing: Theme.padding

            Row {
                id: heading
                spacing: Theme.spacingLoose
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: settingsModel.sectionIcon
                    size: 28
                }
                Column {
                    spacing: 2
                    Text {
                        objectName: "sectionTitle"
                        text: settingsModel.sectionTitle
                        color: Theme.text
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                    }
                    Text {
                        text: settingsModel.sectionSubtitle
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }

            MarketSettings {
                id: marketSection
                objectName: "marketSection"
                model: settingsModel.market
                visible: settingsModel.section === "market"
            }
            NewsSettings {
                id: newsSection
                objectName: "newsSection"
                model: settingsModel.news
                visible: settingsModel.section === "news"
            }
            PetFeedbackSettings {
                id: petSection
                objectName: "petSection"
                model: settingsModel.pet
                live: frame.hostWindow.visible
                visible: settingsModel.section === "pet"
            }
            PrivacySettings {
                id: privacySection
                model: settingsModel.privacy
                store: stateProvider
                dialogParent: frame
                visible: settingsModel.section === "privacy"
            }
        }
    }
}
