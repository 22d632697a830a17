// The animated pet, as the pet window, the picker, the share card and the
// debug window show it. All decisions live in SpriteAnimator; this file only
// draws its outputs and lays the motions over them.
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

    // Motion keyframes: [point of the period, x, y, rotation, scale, dim].
    // Each list starts and ends at rest unless the motion swings between two poses.
    readonly property var motion: {
        const a = animator.shownAction
        if (animator.isRobot) {
            if (a === "jump" || a === "happy")
                return { period: 900, frames: [[0, 0, 0, 0, 1, 0], [0.48, 0, -12, -3, 1, 0], [0.68, 0, -6, 3, 1, 0], [1, 0, 0, 0, 1, 0]] }
            if (a === "waving")
                return { period: 780, frames: [[0, 0, 0, 0, 1, 0], [0.35, -2, -3, -6, 1, 0], [0.7, 2, 0, 5, 1, 0], [1, 0, 0, 0, 1, 0]] }
            if (a === "failed" || a === "sad")
                return { period: 1050, frames: [[0, 0, 0, 0, 1, 0], [0.55, 3, 5, 7, 1, 1], [1, 0, 0, 0, 1, 0]] }
            if (a === "runright" || a === "run")
                return { period: 750, frames: [[0, -4, 0, 0, 1, 0], [0.5, 7, -4, 0, 1, 0], [1, -4, 0, 0, 1, 0]] }
            if (a === "runleft")
                return { period: 750, frames: [[0, 4, 0, 0, 1, 0], [0.5, -7, -4, 0, 1, 0], [1, 4, 0, 0, 1, 0]] }
            if (a === "review")
                return { period: 1400, frames: [[0, 0, 0, 0, 1, 0], [0.5, 0, 0, 0, 0.97, -1], [1, 0, 0, 0, 1, 0]] }
        } else {
            if (a === "runright" || a === "run")
                return { period: 630, frames: [[0, -5, 0, -4.5, 1, 0], [0.5, 5, -4, 4.5, 1, 0], [1, -5, 0, -4.5, 1, 0]] }
            if (a === "runleft")
                return { period: 630, frames: [[0, 5, 0, 4.5, 1, 0], [0.5, -5, -4, -4.5, 1, 0], [1, 5, 0, 4.5, 1, 0]] }
        }
        return null
    }

    property real motionPhase: 0
    property int restLift: 0   // breathing lift in whole pixels, 0 to 2

    function pose(index) {
        const m = motion
        if (!m) return index === 4 ? 1 : 0
        const f = m.frames
        for (let i = 1; i < f.length; ++i) {
            if (motionPhase <= f[i][0]) {
                const span = f[i][0] - f[i - 1][0]
                const t = span > 0 ? (motionPhase - f[i - 1][0]) / span : 1
                return f[i - 1][index] + (f[i][index] - f[i - 1][index]) * t
            }
        }
        return f[f.length - 1][index]
    }

    // One stepped clock drives both the motion and the breathing. A pet sits
    // on the desktop all day: stepping at a modest rate, and breathing in
    // whole pixels, keeps it from repainting at the screen's refresh rate.
    property double motionStartedAt: 0
    onMotionChanged: { motionStartedAt = Date.now(); motionPhase = 0 }

    Timer {
        interval: root.motion ? 40 : 150
        repeat: true
        running: root.playing
        onTriggered: {
            const now = Date.now()
            // Breathing: up 2 px and back over 1.8 s, eased.
            root.restLift = Math.round(2 * (1 - Math.cos(2 * Math.PI * (now % 1800) / 1800)) / 2)
            if (root.motion)
                root.motionPhase = ((now - root.motionStartedAt) % root.motion.period) / root.motion.period
        }
    }

    // Soft drop shadow under the feet.
    Rectangle {
        width: root.width * 0.46 * animator.petScale
        height: 10 * animator.petScale
        radius: height / 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        color: "#000000"
        opacity: 0.16
    }

    Item {
        id: body
        width: root.width
        height: root.height
        opacity: 1 - 0.18 * Math.max(0, root.pose(5))

        transform: [
            Scale {
                origin.x: body.width / 2
                origin.y: body.height
                xScale: animator.petScale * root.pose(4)
                yScale: animator.petScale * root.pose(4)
            },
            Rotation {
                origin.x: body.width / 2
                origin.y: body.height
                angle: root.pose(3)
            },
            Translate {
                x: root.pose(1)
                y: root.pose(2) - root.restLift
            }
        ]

        Image {
            id: frameImage
            anchors.fill: parent
            visible: !animator.isImported
            source: animator.currentFrameSource
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: animator.petName
            onStatusChanged: if (status === Image.Error) animator.reportImageError()
        }

        SpriteSheetCell {
            anchors.fill: parent
            visible: animator.isImported
            petId: animator.isImported ? animator.shownPetId : ""
            row: animator.sheetRow
            column: animator.sheetColumn
            Accessible.role: Accessible.Graphic
            Accessible.name: "导入宠物"
        }
    }
}
