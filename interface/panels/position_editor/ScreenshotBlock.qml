// The screenshot entry: a button opening the desktop's file chooser, the
// whole block as a drop target, and the sample rows that show the flow
// without a brokerage login. Recognition runs on the device.
import QtQuick
import QtQuick.Dialogs
import Drovix.Controls
import Drovix.Panels

Rectangle {
    id: block

    required property PositionEditorModel editor

    implicitHeight: entry.height + 2 * Theme.spacing
    radius: Theme.radiusMedium
    color: editor.dropHighlight ? Theme.accentSoft : Theme.subtle
    border.color: editor.dropHighlight ? Theme.accent : Theme.border

    DropArea {
        objectName: "screenshotDropArea"
        anchors.fill: parent
        onEntered: block.editor.dragEntered()
        onExited: block.editor.dragExited()
        onDropped: function (drop) {
            block.editor.dropFiles(drop.urls)
            drop.accept()
        }
    }

    Rectangle {
        id: entry
        objectName: "chooseScreenshot"
        anchors { left: parent.left; right: sample.left; top: parent.top; margins: Theme.spacing }
        height: 48
        radius: Theme.radiusMedium
        enabled: !block.editor.recognising
        opacity: enabled ? 1 : 0.6
        color: entryArea.containsMouse ? Theme.subtleHover : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: block.editor.uploadTitle
        Accessible.onPressAction: if (enabled) chooser.open()

        Icon {
            id: icon
            anchors { left: parent.left; leftMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
            name: block.editor.recognising ? "hourglass" : "upload"
            size: Theme.iconSizeLarge
            RotationAnimation on rotation {
                running: block.editor.recognising
                from: 0; to: 360; duration: 900; loops: Animation.Infinite
                onRunningChanged: if (!running) icon.rotation = 0
            }
        }
        Column {
            anchors { left: icon.right; leftMargin: Theme.spacingLoose; right: parent.right; verticalCenter: parent.verticalCenter }
            Text {
                width: parent.width
                text: block.editor.uploadTitle
                color: Theme.text
                font.pixelSize: Theme.fontBody
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: "点击选择或拖入图片 · 仅在本机识别"
                color: Theme.textMuted
                font.pixelSize: Theme.fontCaption
                elide: Text.ElideRight
            }
        }
        MouseArea {
            id: entryArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: chooser.open()
        }
    }

    TextButton {
        id: sample
        objectName: "loadSample"
        anchors { right: parent.right; rightMargin: Theme.spacing; verticalCenter: entry.verticalCenter }
        text: "免登录示例"
        onClicked: block.editor.loadSample()
    }

    // The desktop's own chooser (through the portal where there is one).
    // Each acceptance is handled afresh, so the same file can be chosen again.
    FileDialog {
        id: chooser
        objectName: "screenshotChooser"
        // Made before the block is in a window, so it cannot find one itself.
        parentWindow: block.Window.window
        currentFolder: block.editor.pictureFolder
        title: "选择持仓截图"
        nameFilters: ["图片 (*.png *.jpg *.jpeg *.jpe *.webp *.bmp)"]
        onAccepted: block.editor.recognizeFile(selectedFile)
    }
}
