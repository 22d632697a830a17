// The debug window "宠物调试": the catalogue on top, then the workshop: the
// current pet animated on a preview stage, its size, a preview return with
// the lock that shows it in every window, the animation speed, the action
// preview and assignment, and "播放调试动作" that plays on the pet window.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Drovix.Core
import Drovix.Controls
import Drovix.Panels

WindowFrame {
    id: frame

    readonly property DebugWorkshopModel model: workshop
    property alias store: workshop.store

    objectName: "debugWindow"
    title: "宠物调试"

    // The window's own state provider, as every window has.
    DrovixStoreProvider { id: windowStore }
    Binding { target: Theme; property: "quiet"; value: windowStore.quietLook; when: windowStore.hydrated }
    DebugWorkshopModel { id: workshop; objectName: "debugWorkshop"; store: windowStore }

    // However the window goes away (its close button or the system's close
    // request), the pet stops the preview at once.
    Connections {
        target: frame.hostWindow
        function onVisibleChanged() { if (!frame.hostWindow.visible) workshop.endPreviewOnPet() }
    }

    component SectionTitle: Row {
        property string title
        property string value
        spacing: Theme.spacing
        Text { text: parent.title; color: Theme.text; font.pixelSize: Theme.fontBody; font.bold: true }
        Text { visible: text.length > 0; text: parent.value; color: Theme.text; font.pixelSize: Theme.fontBody }
    }

    Flickable {
        id: scroller
        objectName: "debugScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.height + 2 * Theme.padding
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: Theme.padding
            y: Theme.padding
            width: scroller.width - 2 * Theme.padding
            spacing: Theme.spacingLoose

            CataloguePane {
                width: parent.width
                model: workshop.catalogue
            }

            Rectangle { width: parent.width; height: 1; color: Theme.border }

            // Header of the workshop.
            Column {
                width: parent.width
                spacing: 2
                Row {
                    spacing: Theme.spacing
                    Icon { anchors.verticalCenter: parent.verticalCenter; name: "workshop"; color: Theme.textMuted }
                    Text { text: "素材调试"; color: Theme.text; font.pixelSize: Theme.fontLarge; font.bold: true }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: workshop.petName
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontSmall
                    }
                }
                Text {
                    width: parent.width
                    text: "选择宠物后，在这里预览不同收益状态和动作。"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                }
            }

            // The preview stage: the pet as the pet window draws it.
            Rectangle {
                objectName: "previewStage"
                width: parent.width
                height: 170
                radius: Theme.radiusLarge
                color: Theme.surface
                border.color: Theme.border

                PetSprite {
                    id: stageSprite
                    objectName: "previewSprite"
                    anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 4 }
                    width: 118
                    height: 130
                    store: workshop.store
                    actionOverride: workshop.settings.previewAction
                    restartToken: workshop.settings.previewToken
                    playing: frame.hostWindow.visible
                }
                Rectangle {
                    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 8 }
                    width: badgeText.implicitWidth + 16
                    height: 22
                    radius: 11
                    color: Theme.panel
                    border.color: workshop.previewReturnColor
                    Text {
                        id: badgeText
                        objectName: "previewBadge"
                        anchors.centerIn: parent
                        text: workshop.previewReturnText
                        color: workshop.previewReturnColor
                        font.pixelSize: Theme.fontSmall
                        font.bold: true
                    }
                }
            }

            PetSettingsPane {
                width: parent.width
                model: workshop.settings
                showActions: false
            }

            Column {
                width: parent.width
                spacing: Theme.spacing
                SectionTitle { title: "总收益率"; value: workshop.previewReturnText }
                ValueSlider {
                    objectName: "returnSlider"
                    width: parent.width
                    from: -10
                    to: 10
                    stepSize: 0.01
                    value: workshop.previewReturn
                    onMoved: workshop.previewReturn = value
                }
                Flow {
                    width: parent.width
                    spacing: Theme.spacingTight
                    Repeater {
                        model: workshop.returnPresets
                        delegate: PillButton {
                            required property var modelData
                            objectName: "returnPreset_" + modelData.label
                            implicitHeight: 26
                            text: modelData.label
                            active: Math.abs(workshop.previewReturn - modelData.value) < 0.005
                            onClicked: workshop.previewReturn = modelData.value
                        }
                    }
                }
            }

            Column {
                width: parent.width
                spacing: Theme.spacing
                SectionTitle { title: "动画播放速度"; value: workshop.speedText }
                ValueSlider {
                    objectName: "speedSlider"
                    width: parent.width
                    from: 0.25
                    to: 3
                    stepSize: 0.05
                    snapMode: Slider.SnapAlways
                    value: workshop.speed
                    onMoved: workshop.speed = value
                }
                Flow {
                    width: parent.width
                    spacing: Theme.spacingTight
                    Repeater {
                        model: workshop.speedPresets
                        delegate: PillButton {
                            required property var modelData
                            objectName: "speedPreset_" + modelData.label
                            implicitHeight: 26
                            text: modelData.label
                            active: modelData.active
                            onClicked: workshop.speed = modelData.value
                        }
                    }
                }
                Text { text: "对所有卡通宠物生效，自动保存"; color: Theme.textMuted; font.pixelSize: Theme.fontCaption }
            }

            PetSettingsPane {
                width: parent.width
                model: workshop.settings
                showScale: false
            }

            TextButton {
                objectName: "playDebugAction"
                width: parent.width
                primary: true
                text: "播放调试动作"
                onClicked: workshop.playDebugAction()
            }

            Column {
                width: parent.width
                spacing: Theme.spacing
                TextButton {
                    objectName: "lockReturn"
                    width: parent.width
                    text: workshop.lockText
                    primary: workshop.locked
                    onClicked: workshop.lockReturn()
                }
                TextButton {
                    objectName: "unlockReturn"
                    width: parent.width
                    text: workshop.unlockText
                    onClicked: workshop.unlockReturn()
                }
            }
        }
    }
    // The workshop is taller than most screens leave the window: the cut edge
    // fades and a bar in the right margin shows there is more below.
    EdgeFade { flickable: scroller; surface: Theme.panel }
    ScrollTrack {
        flickable: scroller
        vertical: true
        anchors { right: parent.right; rightMargin: 3; top: scroller.top; bottom: scroller.bottom }
        width: thickness
    }
}
