// The minute detail dialog "分时明细": the summary of the trend as it was when
// the sparkline was clicked, and one row per sample with its change.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    required property MinuteDetailModel detail

    objectName: "minuteDetailDialog"
    title: detail.title
    subtitle: detail.subtitle
    onCloseRequested: detail.close()

    Item {
        anchors.fill: parent

        Row {
            id: summary
            width: parent.width
            height: 48
            Repeater {
                model: [
                    { label: "更新时间", value: dialog.detail.updatedAt, color: "" },
                    { label: "最新价", value: dialog.detail.latestPrice, color: "" },
                    { label: "采样点数", value: dialog.detail.sampleCount, color: "" },
                    { label: "总差值", value: dialog.detail.totalChange, color: dialog.detail.totalColor }
                ]
                delegate: Column {
                    required property var modelData
                    width: summary.width / 4
                    spacing: 2
                    Text { text: modelData.label; color: Theme.textMuted; font.pixelSize: Theme.fontCaption }
                    Text {
                        width: parent.width - 4
                        text: modelData.value
                        color: modelData.color !== "" ? modelData.color : Theme.text
                        font.pixelSize: Theme.fontBody
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Row {
            id: heads
            anchors.top: summary.bottom
            width: parent.width
            height: 26
            Repeater {
                model: ["序号", "价格", "较上条", "较上条%"]
                delegate: Text {
                    required property string modelData
                    required property int index
                    width: sampleList.width / 4
                    // Figures line up on their last digit, under their heads.
                    horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                    rightPadding: index === 0 ? 0 : 12
                    text: modelData
                    color: Theme.textFaint
                    font.pixelSize: Theme.fontCaption
                }
            }
        }

        Text {
            anchors.top: heads.bottom
            anchors.topMargin: Theme.padding
            width: parent.width
            visible: dialog.detail.emptyText.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.detail.emptyText
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }

        // Whole rows only: the list ends on a row's edge, and the bar beside
        // it says there are more.
        ListView {
            id: sampleList
            anchors.top: heads.bottom
            height: Math.max(0, Math.floor((parent.height - heads.y - heads.height) / 24) * 24)
            width: parent.width - (sampleBar.visible ? sampleBar.width + 4 : 0)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.detail.rows
            delegate: Row {
                id: sample
                required property string number
                required property string price
                required property string change
                required property string changePercent
                required property string color
                readonly property color changeColor: color !== "" ? color : Theme.text
                width: ListView.view.width
                height: 24
                Cell { text: sample.number; color: Theme.textMuted; horizontalAlignment: Text.AlignLeft; rightPadding: 0 }
                Cell { text: sample.price }
                Cell { text: sample.change; color: sample.changeColor }
                Cell { text: sample.changePercent; color: sample.changeColor }
            }
        }
        ScrollTrack {
            id: sampleBar
            flickable: sampleList
            vertical: true
            anchors { right: parent.right; top: sampleList.top }
            height: sampleList.height
            width: thickness
        }
    }

    component Cell: Text {
        width: sampleList.width / 4
        horizontalAlignment: Text.AlignRight
        rightPadding: 12
        color: Theme.text
        font.pixelSize: Theme.fontSmall
        verticalAlignment: Text.AlignVCenter
        height: 24
    }
}
