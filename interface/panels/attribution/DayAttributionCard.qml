// The "今日归因" card: the day's return and profit beside the CSI 300, the
// month so far, the holdings that added and took away most, one bar per
// market and the exchange rates' part. Every text comes from the model.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    property alias store: cardModel.store
    readonly property AttributionCardModel model: cardModel

    // Everything at once, for an owner that sizes the card to fit.
    readonly property real fullHeight: headerHeight + body.implicitHeight + 3 * Theme.padding

    objectName: "dayAttributionCard"
    title: cardModel.title
    subtitle: cardModel.benchmarkLine
    icon: "chart"

    AttributionCardModel { id: cardModel; objectName: "attributionCardModel" }

    Flickable {
        id: scroller
        width: dialog.width - 2 * Theme.padding
        height: dialog.height - dialog.headerHeight - 3 * Theme.padding
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            width: scroller.width
            spacing: Theme.spacingLoose

            Row {
                spacing: Theme.spacingLoose
                Text {
                    objectName: "attributionReturn"
                    text: cardModel.returnText
                    color: cardModel.returnColor
                    font.pixelSize: 30
                    font.weight: Font.Black
                }
                Text {
                    anchors.baseline: parent.children[0].baseline
                    text: cardModel.profitText
                    color: cardModel.returnColor
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
            }
            Text {
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: cardModel.monthLine
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
            }
            Text {
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: cardModel.restingLine
                color: Theme.warning
                font.pixelSize: Theme.fontSmall
            }
            Text {
                visible: text.length > 0
                text: cardModel.emptyText
                color: Theme.textMuted
                font.pixelSize: Theme.fontBody
            }

            MoverList { title: "拉动"; rows: cardModel.risers }
            MoverList { title: "拖累"; rows: cardModel.fallers }

            Column {
                visible: cardModel.markets.count > 0
                width: parent.width
                spacing: Theme.spacingTight
                Text { text: "市场"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
                Repeater {
                    model: cardModel.markets
                    delegate: Item {
                        required property string name
                        required property string points
                        required property string profit
                        required property string tone
                        required property double fraction
                        width: body.width
                        height: 22
                        Text { id: marketName; width: 40; anchors.verticalCenter: parent.verticalCenter; text: parent.name; color: Theme.text; font.pixelSize: Theme.fontSmall }
                        Rectangle {
                            anchors { left: marketName.right; verticalCenter: parent.verticalCenter }
                            width: Math.max(2, (body.width - 220) * parent.fraction)
                            height: 8
                            radius: 4
                            color: parent.tone
                        }
                        Text {
                            anchors { right: marketProfit.left; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                            text: parent.points; color: parent.tone; font.pixelSize: Theme.fontSmall; font.bold: true
                        }
                        Text {
                            id: marketProfit
                            width: 96
                            horizontalAlignment: Text.AlignRight
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            text: parent.profit; color: Theme.textMuted; font.pixelSize: Theme.fontSmall
                        }
                    }
                }
            }

            Text {
                objectName: "attributionRate"
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: cardModel.rateLine
                color: Theme.textMuted
                font.pixelSize: Theme.fontSmall
            }
        }
    }

    component MoverList: Column {
        property string title
        property var rows
        visible: rows.count > 0
        width: body.width
        spacing: Theme.spacingTight
        Text { text: parent.title; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
        Repeater {
            model: parent.rows
            delegate: Item {
                required property string name
                required property string points
                required property string profit
                required property string note
                required property string tone
                required property double fraction
                width: body.width
                height: note.length > 0 ? 34 : 24
                Text {
                    id: moverName
                    width: Math.min(implicitWidth, 120)
                    elide: Text.ElideRight
                    anchors { left: parent.left; top: parent.top; topMargin: 2 }
                    text: parent.name; color: Theme.text; font.pixelSize: Theme.fontBody
                }
                Text {
                    anchors { left: parent.left; top: moverName.bottom }
                    visible: text.length > 0
                    text: parent.note; color: Theme.textFaint; font.pixelSize: Theme.fontTiny
                }
                Rectangle {
                    anchors { left: parent.left; leftMargin: 128; verticalCenter: parent.verticalCenter }
                    width: Math.max(2, (body.width - 128 - 180) * parent.fraction)
                    height: 8
                    radius: 4
                    color: parent.tone
                    opacity: 0.85
                }
                Text {
                    anchors { right: moverProfit.left; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
                    text: parent.points; color: parent.tone; font.pixelSize: Theme.fontBody; font.bold: true
                }
                Text {
                    id: moverProfit
                    width: 96
                    horizontalAlignment: Text.AlignRight
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    text: parent.profit; color: Theme.textMuted; font.pixelSize: Theme.fontSmall
                }
            }
        }
    }
}
