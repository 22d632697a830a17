// The pet window's stage: transparent, with the product name until the pet
// itself arrives here.
import QtQuick
import Drovix.Host

Item {
    id: stage

    required property Window hostWindow
    property int exitListener: 0
    property bool exiting: false

    Rectangle {
        anchors.centerIn: parent
        width: nameText.implicitWidth + 28
        height: nameText.implicitHeight + 14
        radius: height / 2
        color: "#CC1B2230"
        Text {
            id: nameText
            anchors.centerIn: parent
            text: Host.productName
            color: "white"
            font.pixelSize: 20
            font.bold: true
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: stage.hostWindow.startSystemMove()
    }

    Component.onCompleted: {
        exitListener = Host.listen("drovix-exit-requested", function () {
            if (stage.exiting)
                return
            stage.exiting = true
            Host.exitProcess(0)
        })
    }
    Component.onDestruction: Host.unlisten(exitListener)
}
