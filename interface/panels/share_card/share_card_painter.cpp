#include "panels/share_card/share_card_painter.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "state/account_groups.h"
#include "state/app_state_codec.h"
#include "state/number_format.h"
#include "state/portfolio_returns.h"
#include "state/tone_colors.h"
#include "host/platform/data_paths.h"

namespace drovix::panels {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)); }

// The poster names 'Microsoft YaHei UI' for Chinese text and 'Segoe UI' for
// the big figure; Noto Sans CJK SC and Noto Sans stand in for them. Hinting
// is off so text measures the same at every scale: the preview and the
// exported file then break and centre their lines identically.
enum class Face { Chinese, Latin };

QFont cardFont(Face face, int weight, int pixelSize) {
    QFont font;
    font.setFamilies(face == Face::Chinese ? QStringList{QStringLiteral("Noto Sans CJK SC")}
                                           : QStringList{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

enum class Align { Left, Centre, Right };

// Draws `text` with its baseline at y, anchored at x as a canvas would.
void drawText(QPainter& painter, const QString& text, double x, double y, Align align, const QFont& font,
              const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    const double left = align == Align::Left ? x : align == Align::Right ? x - width : x - width / 2;
    painter.drawText(QPointF(left, y), text);
}

void drawRoundedBox(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& outline) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(outline, 1));
}

void drawPet(QPainter& painter, const ShareCardPicture& picture) {
    if (picture.image.isNull()) return;
    if (picture.sheetCell) {
        painter.drawImage(QRectF(173, 70, 194, 210), picture.image, QRectF(*picture.sheetCell));
        return;
    }
    // In card units: a still drawn at twice the density lands almost pixel
    // for pixel on the doubled canvas.
    const QSizeF size = picture.image.deviceIndependentSize();
    const double width = size.width();
    const double height = size.height();
    const double scale = std::min(210 / width, 210 / height);
    const double shownWidth = width * scale;
    const double shownHeight = height * scale;
    painter.drawImage(QRectF((kShareCardLogicalWidth - shownWidth) / 2, 70 + (210 - shownHeight) / 2, shownWidth,
                             shownHeight),
                      picture.image);
}

std::string dateLine(core::EpochMs now) {
    static constexpr std::array<const char*, 7> kWeekdays = {"星期一", "星期二", "星期三", "星期四",
                                                             "星期五", "星期六", "星期日"};
    const QDate day = QDateTime::fromMSecsSinceEpoch(now).date();
    return day.toString(QStringLiteral("yyyy.MM.dd")).toStdString() + " " + kWeekdays[day.dayOfWeek() - 1];
}

// The artwork generator draws each built-in action's first frame a second
// time at twice the size, for the card ("/stills/skin_capy_idle.png"; the
// robot's mood still).
std::string stillPath(const core::PetDefinition& pet, const std::string& action, bool robotNegative) {
    if (pet.id == core::kRobotId) {
        return robotNegative ? "/stills/drovix_robot_negative.png" : "/stills/drovix_robot_positive.png";
    }
    return "/stills/skin_" + pet.id + "_" + action + ".png";
}

std::string amountText(double amount, core::Currency currency) {
    const char* sign = amount > 0 ? "+" : amount < 0 ? "-" : "";
    return sign + core::formatMoney(std::fabs(amount), currency);
}

}  // namespace

std::string shareCardSlogan(double r, const std::string& petName) {
    if (r >= 5) return "小牛出栏，今天吃大肉";
    if (r >= 2) return "小赚一笔，" + petName + "已经开始蹦迪";
    if (r >= 0) return "稳稳的幸福，" + petName + "陪我拿住";
    if (r >= -3) return "小亏当学费，" + petName + "有点紧张";
    return "小熊冬眠中，来日方长";
}

ShareCardFigures shareCardFigures(const core::AppState& state, core::EpochMs now, const core::FxRates& rates,
                                  const std::string& groupId) {
    const core::Preferences& preferences = state.preferences;
    ShareCardFigures figures;
    const core::AccountGroup* group = groupId.empty() ? nullptr : state.findGroup(groupId);
    const std::vector<core::Position> positions = core::positionsInGroup(state, group ? groupId : std::string());
    // One CNY sum for the return and the day's profit, as the panel shows them.
    const auto totals = core::portfolioTotals(positions, state.markets, preferences.includeUSInReturn, rates);
    const double r = totals.dailyReturnPercent;
    const core::Tone tone = core::toneOf(r, preferences.priceColorStyle);
    figures.returnPercent = r;
    figures.redTone = tone == core::Tone::Red;
    figures.toneColor = std::string(core::toneColor(tone));
    figures.returnText = core::signedPercent(r);
    figures.amountText = amountText(totals.dayProfit, totals.currency());
    figures.dateLine = dateLine(now);
    if (group) figures.dateLine += " · " + group->name;

    // Ranked as the panel values them: live price × quantity where known, in CNY.
    std::vector<std::size_t> order = core::largestFirst(positions, state.markets, rates);
    order.resize(std::min<std::size_t>(order.size(), 3));
    for (std::size_t index : order) {
        const core::Position& position = positions[index];
        const auto snapshot = state.markets.find(position.id);
        const core::MarketSnapshot* shown = snapshot == state.markets.end() ? nullptr : &snapshot->second;
        const double change = core::dayChange(position, shown);
        // A fund's estimated change is marked as such on a card shown to others too.
        const std::string badge = core::fundEstimateBadge(shown);
        figures.topThree.push_back({position.name, core::signedPercent(change) + (badge.empty() ? "" : " " + badge),
                                    std::string(core::toneColor(core::toneOf(change, preferences.priceColorStyle)))});
    }

    const core::PetDefinition& pet = core::findPet(state.selectedPetID, state.importedPets);
    const auto stored = state.petSettings.find(pet.id);
    // Completing the stored settings swaps an action the pet lacks for one it has.
    const core::PetSettings settings = core::completePetSettings(
        pet, stored == state.petSettings.end() ? core::Json() : core::toJson(stored->second));
    figures.slogan = shareCardSlogan(r, pet.name);
    ShareCardPetPose& pose = figures.pet;
    pose.petId = pet.id;
    pose.action = r >= 0 ? settings.positiveAction : settings.negativeAction;
    pose.imported = pet.source == "imported";
    if (pose.imported) {
        pose.cell = core::sheetCell(pose.action, 0);
    } else {
        pose.imageAddress = core::framePath(pet, pose.action, 0, /*robotNegative=*/r < 0);
        pose.stillAddress = stillPath(pet, pose.action, /*robotNegative=*/r < 0);
    }
    return figures;
}

ShareCardPicture loadShareCardPicture(const ShareCardPetPose& pose, const QImage* importedSheet) {
    if (pose.imported) {
        const QRect cell(pose.cell.column * kSheetCellWidth, pose.cell.row * kSheetCellHeight, kSheetCellWidth,
                         kSheetCellHeight);
        if (!importedSheet || importedSheet->isNull() || !importedSheet->rect().contains(cell)) return {};
        return {*importedSheet, cell};
    }
    // The still is drawn at the card's own scale, so the figure stays sharp;
    // the frame, upscaled, only stands in when the still is missing.
    for (const auto& [address, ratio] : {std::pair{pose.stillAddress, kShareCardScale}, std::pair{pose.imageAddress, 1}}) {
        const auto file = paths::assetFile(address);
        if (address.empty() || file.empty()) continue;
        QImage image(QString::fromStdString(file.string()));
        if (image.isNull()) continue;
        image.setDevicePixelRatio(ratio);
        return {std::move(image), std::nullopt};
    }
    return {};
}

void paintShareCard(QPainter& painter, const ShareCard& card) {
    const ShareCardFigures& figures = card.figures;
    const QColor tone(qs(figures.toneColor));
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    QLinearGradient background(0, 0, kShareCardLogicalWidth, kShareCardLogicalHeight);
    background.setColorAt(0, QColor(0x22, 0x24, 0x32));
    background.setColorAt(1, QColor(0x0a, 0x0b, 0x12));
    painter.fillRect(QRectF(0, 0, kShareCardLogicalWidth, kShareCardLogicalHeight), background);

    painter.setPen(Qt::NoPen);
    // The glow fades out towards its rim instead of ending on a hard edge,
    // so no line runs through the figure or the big percent under it.
    QColor glow(QString::fromLatin1(figures.redTone ? core::kRedTone : core::kGreenTone));
    glow.setAlphaF(figures.redTone ? 0.18f : 0.14f);
    QRadialGradient glowFill(QPointF(270, 185), 195);
    glowFill.setColorAt(0, glow);
    glowFill.setColorAt(0.55, glow);
    glowFill.setColorAt(1, QColor::fromRgbF(glow.redF(), glow.greenF(), glow.blueF(), 0));
    painter.setBrush(glowFill);
    painter.drawEllipse(QPointF(270, 185), 195, 195);
    painter.setBrush(tone);
    painter.drawEllipse(QPointF(36, 38), 5, 5);
    painter.setBrush(Qt::NoBrush);

    drawText(painter, QStringLiteral("啵啵鲸 · Tazzle"), 49, 44, Align::Left, cardFont(Face::Chinese, 700, 17),
             white(.9));
    drawText(painter, qs(figures.dateLine), 506, 43, Align::Right, cardFont(Face::Chinese, 500, 12), white(.48));

    drawPet(painter, card.picture);

    drawText(painter, qs(figures.slogan), 270, 315, Align::Centre, cardFont(Face::Chinese, 500, 16), white(.62));
    drawText(painter, qs(figures.returnText), 270, 390, Align::Centre, cardFont(Face::Latin, 800, 66), tone);
    drawText(painter, QStringLiteral("今日总仓位收益率"), 270, 414, Align::Centre, cardFont(Face::Chinese, 500, 12),
             white(.42));

    drawRoundedBox(painter, QRectF(140, 426, 260, 34), 17, white(.055), white(.08));
    const QFont pillFont = cardFont(Face::Chinese, 600, 13);
    if (card.showAmount) {
        drawText(painter, QStringLiteral("今日估算收益 ") + qs(figures.amountText), 270, 448, Align::Centre, pillFont,
                 white(.56));
    } else {
        drawText(painter, QStringLiteral("具体收益金额已隐藏"), 270, 448, Align::Centre, pillFont, white(.38));
    }

    if (card.showTopThree) {
        drawRoundedBox(painter, QRectF(44, 476, 452, 126), 15, white(.05), white(.09));
        const QFont rowFont = cardFont(Face::Chinese, 600, 12);
        const QFontMetricsF metrics(rowFont);
        for (std::size_t i = 0; i < figures.topThree.size() && i < 3; ++i) {
            const ShareCardHolding& holding = figures.topThree[i];
            const double y = 505 + 34.0 * static_cast<double>(i);
            const QString percent = qs(holding.percent);
            // A long name stops short of its percent instead of running into it.
            const double room = 478 - 62 - metrics.horizontalAdvance(percent) - 12;
            const QString name = metrics.elidedText(qs(holding.name), Qt::ElideRight, std::max(0.0, room));
            drawText(painter, name, 62, y, Align::Left, rowFont, white(.8));
            drawText(painter, percent, 478, y, Align::Right, rowFont, QColor(qs(holding.color)));
        }
    }

    painter.setPen(QPen(white(.1), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(34, 623), QPointF(506, 623));
    drawText(painter, QStringLiteral("我的桌面宠物替我盯盘 · 仅供炫耀，不构成投资建议"), 270, 645, Align::Centre,
             cardFont(Face::Chinese, 500, 10), white(.3));
    painter.restore();
}

Result<QImage> renderShareCard(const ShareCard& card) {
    QImage image(kShareCardWidth, kShareCardHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return fail(kCanvasUnavailable);
    image.fill(Qt::transparent);
    QPainter painter;
    if (!painter.begin(&image)) return fail(kCanvasContextFailed);
    painter.scale(kShareCardScale, kShareCardScale);
    paintShareCard(painter, card);
    painter.end();
    return image;
}

Result<QByteArray> encodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) {
        return fail(kPngEncodingFailed);
    }
    return png;
}

std::string pngDataUrl(const QByteArray& png) {
    return "data:image/png;base64," + png.toBase64().toStdString();
}

}  // namespace drovix::panels
