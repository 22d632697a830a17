// The look of the dark panels and dialogs in one place: colours, radii, type
// sizes and spacing. Views name these instead of repeating literals, so a
// change of look is one edit. The tone and state colours a view-model hands
// out come from interface/core/tone_colors.h and match these values (rise and
// fall follow the user's colour style; the view-model picks which one).
pragma Singleton
import QtQuick

QtObject {
    // Surfaces, darkest first. The panel colour is slightly see-through so
    // the rounded window blends with the desktop at its corners.
    readonly property color panel: "#F2161A22"
    readonly property color surface: "#D91B2230"
    readonly property color surfaceHover: "#E62A3344"
    readonly property color surfacePressed: "#F2000000"
    readonly property color menu: "#1B2230"          // opaque: a menu over the desktop must stay legible
    readonly property color menuHover: "#2A3446"
    readonly property color backdrop: "#8C05070B"   // behind an open dialog
    // Dialogs are opaque: only the backdrop around them dims what lies under.
    readonly property color dialog: "#1E2430"
    readonly property color field: "#14FFFFFF"
    readonly property color fieldFocus: "#1FFFFFFF"
    readonly property color subtle: "#1AFFFFFF"      // resting fill of pills and text buttons
    readonly property color subtleHover: "#2EFFFFFF"
    readonly property color sidebar: "#14FFFFFF"
    readonly property color rowHover: "#0FFFFFFF"

    // Lines.
    readonly property color border: "#33FFFFFF"
    readonly property color borderStrong: "#4DFFFFFF"
    readonly property color borderFocus: "#99FFFFFF"
    readonly property color borderFaint: "#24FFFFFF"
    readonly property color borderMenu: "#40FFFFFF"
    readonly property color divider: "#14FFFFFF"
    readonly property color bubbleBorder: "#1F000000"   // around the white speech bubble
    readonly property color shadow: "#2E000000"

    // Text.
    readonly property color text: "#FFFFFF"
    readonly property color textMuted: "#A8B0BE"
    readonly property color textFaint: "#6E7786"
    // A field's placeholder: a sample figure ("105.45") must not pass for a typed one.
    readonly property color placeholder: "#5C6473"
    readonly property color textOnLight: "#1B2230"
    readonly property color textBright: "#F2F4F8"      // a news title in the popover
    readonly property color textNewsMeta: "#9AA8C2"    // a news item's source and time
    readonly property color textOnBadge: "#1B1F27"     // on the amber fund badge
    readonly property color iconOnLight: "#80000000"   // inside the window buttons

    // Meaning.
    readonly property color red: "#FF4650"
    readonly property color green: "#27EF91"
    readonly property color blue: "#69A9FF"
    // The product's own accent marks what is chosen or on: tabs, chips,
    // switches, sliders, primary buttons. It is neither red nor green, since
    // those two mean a rise or a fall (which one depends on the user's colour
    // style) and a selected tab must not read as a falling price.
    // The quiet look turns the accent a plain grey; an "on" switch stays a
    // light fill against the dark "off" one. Every window's root binds this
    // to its store; the windows share one engine, so they agree.
    property bool quiet: false
    readonly property color quietAccent: "#7D8696"
    readonly property color productAccent: "#6E7BF2"
    readonly property color accent: quiet ? quietAccent : productAccent
    readonly property color accentSoft: quiet ? "#337D8696" : "#336E7BF2"
    readonly property color switchOn: quiet ? "#C4CAD4" : productAccent
    readonly property color warning: "#FFB347"
    readonly property color warningSoft: "#1AFFB347"
    readonly property color warningBorder: "#66FFB347"
    readonly property color danger: "#FF8A92"
    readonly property color phasePaused: "#D5AA45"     // pre-market, lunch, after hours, closed
    readonly property color phaseOpen: green
    readonly property color phaseOvernight: blue
    readonly property color statusPending: "#E7A744"
    readonly property color statusDone: green
    readonly property color link: blue
    readonly property color windowClose: "#FF4B4F"
    readonly property color windowMinimise: "#FFBD17"
    readonly property color windowMaximise: "#14C94A"

    // The light frame of the auxiliary windows.
    readonly property color lightFrame: "#FAFBFD"
    readonly property color lightFrameBorder: "#D9DEE7"
    readonly property color lightFrameBar: "#F1F3F8"
    readonly property color lightFrameHover: "#E3E7EF"
    readonly property color lightFrameCloseHover: "#FFE1E3"
    readonly property color lightFrameIcon: "#4A5263"

    // Radii.
    readonly property int radiusSmall: 6
    readonly property int radiusMedium: 8
    readonly property int radiusLarge: 12
    readonly property int radiusPanel: 16

    // Type sizes in pixels.
    readonly property int fontTiny: 9
    readonly property int fontCaption: 11
    readonly property int fontSmall: 12
    readonly property int fontBody: 13
    readonly property int fontLarge: 15
    readonly property int fontTitle: 18
    readonly property int fontFigure: 40

    // Spacing.
    readonly property int spacingTight: 4
    readonly property int spacing: 8
    readonly property int spacingLoose: 12
    readonly property int padding: 16
    readonly property int paddingPanel: 24

    // Control sizes.
    readonly property int controlHeight: 30
    readonly property int iconButtonSize: 27
    readonly property int fieldHeight: 34
    // Icons: one box size for every icon next to text or on a button, a
    // smaller one only inside small close buttons and pills.
    readonly property int iconSize: 18
    readonly property int iconSizeSmall: 16
    readonly property int iconSizeLarge: 20
}
