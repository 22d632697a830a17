// The Alpaca credentials form over the holdings panel: the status box, the
// two masked key fields, the sign-up link, and clear, cancel and save. Each
// opening asks the keyring once and starts with empty fields; closing throws
// away whatever was typed. The owner hides it on `closeRequested`.
import QtQuick
import Drovix.Controls
import Drovix.Panels

DialogFrame {
    id: dialog

    readonly property AlpacaCredentialsModel model: credentials

    objectName: "alpacaCredentialsDialog"
    width: 440
    title: "Alpaca 美股夜盘"
    icon: "key"
    subtitle: "密钥只写入当前用户的系统钥匙串"

    function discardTyped() {
        apiKeyField.text = ""
        apiSecretField.text = ""
    }

    onVisibleChanged: {
        discardTyped()
        if (visible) {
            credentials.open()
            apiKeyField.inputItem.forceActiveFocus()
        }
    }
    onCloseRequested: discardTyped()

    AlpacaCredentialsModel {
        id: credentials
        objectName: "alpacaCredentialsModel"
        onSaved: dialog.discardTyped()
    }

    Column {
        width: dialog.width - 2 * Theme.padding
        spacing: Theme.spacingLoose

        Rectangle {
            objectName: "alpacaStatusBox"
            width: parent.width
            height: statusText.implicitHeight + 2 * Theme.spacingLoose
            radius: Theme.radiusMedium
            color: Qt.rgba(statusColour.r, statusColour.g, statusColour.b, 0.12)
            border.color: statusColour
            readonly property color statusColour: credentials.statusColor

            Text {
                id: statusText
                objectName: "alpacaStatusText"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingLoose }
                text: credentials.status
                color: parent.statusColour
                font.pixelSize: Theme.fontBody
                wrapMode: Text.Wrap
            }
        }

        Column {
            width: parent.width
            spacing: Theme.spacingTight
            Text { text: "API Key"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
            InputField {
                id: apiKeyField
                objectName: "apiKeyField"
                width: parent.width
                placeholder: "API Key"
                secret: true
                onAccepted: apiSecretField.inputItem.forceActiveFocus()
                // Keys stay out of input-method history and suggestions.
                Component.onCompleted: inputItem.inputMethodHints = Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                                                   | Qt.ImhNoAutoUppercase | Qt.ImhHiddenText
            }
        }

        Column {
            width: parent.width
            spacing: Theme.spacingTight
            Text { text: "Secret Key"; color: Theme.textMuted; font.pixelSize: Theme.fontSmall }
            InputField {
                id: apiSecretField
                objectName: "apiSecretField"
                width: parent.width
                placeholder: "Secret Key"
                secret: true
                onAccepted: if (!credentials.busy) credentials.save(apiKeyField.text, apiSecretField.text)
                Component.onCompleted: inputItem.inputMethodHints = Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                                                   | Qt.ImhNoAutoUppercase | Qt.ImhHiddenText
            }
        }

        Row {
            objectName: "alpacaSignupLink"
            property alias text: signupText.text
            spacing: 3
            Accessible.role: Accessible.Link
            Accessible.name: signupText.text
            Accessible.onPressAction: credentials.openSignup()
            Text {
                id: signupText
                anchors.verticalCenter: parent.verticalCenter
                text: "免费注册并获取 API Key"
                color: signupArea.containsMouse ? Theme.text : Theme.link
                font.pixelSize: Theme.fontSmall
                font.underline: signupArea.containsMouse
            }
            // The outside-link mark: this opens the browser, not a page of the program.
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "open-external"
                size: Theme.iconSizeSmall
                color: signupText.color
            }
            MouseArea {
                id: signupArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: credentials.openSignup()
            }
        }

        Item {
            width: parent.width
            height: Theme.controlHeight

            TextButton {
                objectName: "clearCredentials"
                anchors.left: parent.left
                visible: credentials.stored
                enabled: !credentials.busy
                text: "清除密钥"
                color: Theme.accentSoft
                border.color: Theme.danger
                onClicked: if (enabled) credentials.clear()
            }
            Row {
                anchors.right: parent.right
                spacing: Theme.spacing
                TextButton {
                    objectName: "cancelCredentials"
                    text: "取消"
                    onClicked: dialog.closeRequested()
                }
                TextButton {
                    objectName: "saveCredentials"
                    text: "安全保存"
                    primary: true
                    enabled: !credentials.busy
                    onClicked: if (enabled) credentials.save(apiKeyField.text, apiSecretField.text)
                }
            }
        }
    }
}
