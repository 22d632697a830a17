// Holdings screenshots drawn with QPainter in Noto Sans CJK SC, the way a
// brokerage app lays out its holdings page, for the recognition tests and
// the benchmark.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <vector>

namespace drovix::local::testing {

struct DrawnHolding {
    QString name;
    QString value;    // market value as shown, e.g. "1,680.00"
    QString percent;  // e.g. "+2.35%" or "\u22121.55%"
};

struct ScreenshotLook {
    int width = 720;
    int height = 1280;
    int fontPixels = 30;
    bool darkTheme = false;
    bool nameAboveFigures = false;  // else name and figures share one line
    bool brokerChrome = true;       // title, totals, column labels and tab bar
    int rowPitch = 0;               // from one holding's line to the next; 0 for twice the font
    QColor divider;                 // the rule between holdings; invalid for the muted text colour
};

// PNG bytes of the drawn page.
QByteArray drawHoldingsScreenshot(const std::vector<DrawnHolding>& holdings, const ScreenshotLook& look);

}  // namespace drovix::local::testing
