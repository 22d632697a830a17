// The program's one icon set: Material Icons (Apache-2.0, from Debian's
// fonts-material-design-icons-iconfont, compiled into the controls' resources
// so every window draws the same outlines whatever fonts the desktop has).
// Views name an icon by what it means; the font's code points stay here.
pragma Singleton
import QtQuick
import Drovix.Controls  // IconFont, this module's C++ half

QtObject {
    readonly property string family: IconFont.family

    // Name -> code point. One drawing per meaning, so "close" looks the same
    // in a dialog, a search box and a news card.
    readonly property var codes: ({
        "add": 0xe145,
        "bell": 0xe7f4,
        "bell-active": 0xe7f7,
        "bell-off": 0xe7f6,
        "bell-outline": 0xe7f5,
        "broadcast": 0xe050,
        "workshop": 0xe869,
        "calendar": 0xebcc,
        "chart": 0xe6e1,
        "chevron-left": 0xe5cb,
        "chevron-right": 0xe5cc,
        "close": 0xe5cd,
        "collapse": 0xe15b,
        "date": 0xe935,
        "delete": 0xe872,
        "download": 0xf090,
        "expand-less": 0xe5ce,
        "expand-more": 0xe5cf,
        "eye": 0xe8f4,
        "eye-off": 0xe8f5,
        "folder": 0xe2c8,
        "home": 0xe88a,
        "info": 0xe88e,
        "key": 0xe73c,
        "keyboard": 0xe312,
        "mail": 0xe158,
        "maximise": 0xe3c6,
        "menu": 0xe5d2,
        "minimise": 0xe15b,
        "moon": 0xe51c,
        "news": 0xeb81,
        "open-external": 0xe89e,
        "pets": 0xe91d,
        "pin": 0xf10d,
        "power": 0xe8ac,
        "refresh": 0xe5d5,
        "reset": 0xf053,
        "restore": 0xe8b3,
        "settings": 0xe8b8,
        "share": 0xe80d,
        "shield": 0xe9e0,
        "swap": 0xe8d5,
        "index-bar": 0xe429,
        "today": 0xe8df,
        "upload": 0xf09b,
        "hourglass": 0xe88b,
        "headphones": 0xf01f,
        "receipt": 0xef6e,
        "sync": 0xe627,
        "check": 0xe5ca,
        "search": 0xe8b6
    })

    // The character that draws `name` in `family`, or "" for an unknown name,
    // so a misspelt icon shows nothing rather than a stray letter.
    function glyph(name) {
        const code = codes[name]
        return code === undefined ? "" : String.fromCharCode(code)
    }
}
