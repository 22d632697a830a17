#include "host/local/screenshot_fixture.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace drovix::local::testing {

QByteArray drawHoldingsScreenshot(const std::vector<DrawnHolding>& holdings, const ScreenshotLook& look) {
    QImage image(look.width, look.height, QImage::Format_RGB32);
    const QColor ground = look.darkTheme ? QColor(0x14, 0x16, 0x1c) : QColor(0xf7, 0xf7, 0xf7);
    const QColor ink = look.darkTheme ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x22, 0x22, 0x22);
    const QColor muted = look.darkTheme ? QColor(0x9a, 0x9a, 0xa0) : QColor(0x80, 0x80, 0x80);
    const QColor up(0xff, 0x46, 0x50), down(0x27, 0xc0, 0x70);
    image.fill(ground);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(look.fontPixels);
    QFont small = font;
    small.setPixelSize(look.fontPixels * 3 / 4);
    const int margin = look.width / 20;
    const int line = look.fontPixels * 2;
    int y = line;

    auto text = [&](int x, const QString& s, const QColor& colour, const QFont& f) {
        painter.setFont(f);
        painter.setPen(colour);
        painter.drawText(x, y, s);
    };
    const int valueX = look.width * 45 / 100, percentX = look.width * 72 / 100;
    if (look.brokerChrome) {
        text(margin, "同花顺 持仓", ink, font);
        y += line;
        text(margin, "总资产 268,430.50", muted, small);
        text(percentX, "可用 12,000.00", muted, small);
        y += line;
        text(margin, "当日参考盈亏 +1,203.40", muted, small);
        y += line;
        text(margin, "持仓/可用", muted, small);
        text(valueX, "市值", muted, small);
        text(percentX, "盈亏", muted, small);
        y += line;
    }
    const int pitch = look.rowPitch > 0 ? look.rowPitch : line;
    y += pitch - line;
    for (const auto& holding : holdings) {
        const int ruleY = y - pitch + look.fontPixels / 3;
        painter.setPen(QPen(look.divider.isValid() ? look.divider : muted, 1));
        painter.drawLine(margin, ruleY, look.width - margin, ruleY);
        const QColor tone = holding.percent.startsWith('+') ? up : down;
        text(margin, holding.name, ink, font);
        if (look.nameAboveFigures) y += line * 3 / 4;
        text(look.nameAboveFigures ? margin : valueX, holding.value, ink, look.nameAboveFigures ? small : font);
        text(percentX, holding.percent, tone, look.nameAboveFigures ? small : font);
        y += pitch;
    }
    if (look.brokerChrome) {
        y = look.height - look.fontPixels;
        int x = margin;
        for (const char* tab : {"首页", "行情", "自选", "交易", "资讯", "理财"}) {
            text(x, tab, muted, small);
            x += look.width / 6;
        }
    }
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace drovix::local::testing
