// The animated pet, as the pet window, the picker, the share card and the
// debug window show it. Every decision and the motion's pose come from
// SpriteAnimator; this file only lays them out.
import QtQuick
import Drovix.Core

Item {
    id: root

    // Inputs.
    property DrovixStoreProvider store: null
    property string petId: ""            // empty: the store's selected pet
    property string actionOverride: ""   // empty: idle cycle and hover
    property bool hovered: false
    property var restartToken: undefined
    property bool playing: visible
    // On top of the pet's own scale: the desktop pet shrinks in the quiet look.
    property real scaleFactor: 1
    readonly property real shownScale: animator.petScale * scaleFactor

    readonly property alias animator: animator

    implicitWidth: 145
    implicitHeight: 160

    SpriteAnimator {
        id: animator
        store: root.store
        petId: root.petId
        actionOverride: root.actionOverride
        hovered: root.hovered
        restartToken: root.restartToken
        playing: root.playing
    }

    // Soft drop shadow under the feet.
    Rectangle {
        width: root.width * 0.46 * root.shownScale
        height: 10 * root.shownScale
        radius: height / 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        color: "#000000"
        opacity: 0.16
    }

    // The motion turns and shifts the body about the middle of its bottom
    // edge. The pet's own scale sizes the frame instead of transforming it:
    // a frame drawn at the size it was scaled to is copied, not filtered, on
    // every repaint of a resting pet. At rest (the breath only shifts it by
    // whole pixels) the frames are drawn unfiltered: the same pixels, but the
    // software renderer then copies them on the GUI thread instead of handing
    // each filtered copy to worker threads and waiting for them.
    Item {
        id: body
        width: root.width
        height: root.height
        opacity: 1 - 0.18 * Math.max(0, animator.pose.dim)

        transform: [
            Scale {
                origin.x: body.width / 2
                origin.y: body.height
                xScale: animator.pose.scale
                yScale: animator.pose.scale
            },
            Rotation {
                origin.x: body.width / 2
                origin.y: body.height
                angle: animator.pose.rotation
            },
            Translate {
                x: animator.pose.x
                y: animator.pose.y - animator.pose.lift
            }
        ]

        SpriteFrame {
            width: body.width * root.shownScale
            height: body.height * root.shownScale
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            visible: !animator.isImported
            smooth: animator.moving
            source: animator.currentFrameSource
            Accessible.role: Accessible.Graphic
            Accessible.name: animator.petName
            onFailed: animator.reportImageError()
        }

        SpriteSheetCell {
            width: body.width * root.shownScale
            height: body.height * root.shownScale
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            visible: animator.isImported
            smooth: animator.moving
            // Read only for an imported pet, so a built-in pet's frames do
            // not wake these bindings.
            petId: animator.isImported ? animator.shownPetId : ""
            row: animator.isImported ? animator.sheetRow : 0
            column: animator.isImported ? animator.sheetColumn : 0
            Accessible.role: Accessible.Graphic
            Accessible.name: "导入宠物"
        }
    }
}
