#include "panels/share_card/share_card_painter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "host/platform/data_paths.h"

namespace drovix::panels {
namespace {

core::Position position(std::string id, std::string name, double value, double change) {
    return {std::move(id), std::move(name), "SH600519", value, change};
}

core::AppState stateOf(std::vector<core::Position> positions) {
    core::AppState state;
    state.positions = std::move(positions);
    return state;
}

core::EpochMs localNoon(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

ShareCardFigures figuresOf(const core::AppState& state) { return shareCardFigures(state, localNoon(2026, 3, 9)); }

QImage render(const ShareCard& card) {
    auto image = renderShareCard(card);
    EXPECT_TRUE(image.ok());
    return image.ok() ? image.value() : QImage();
}

// Pixels are read at logical card coordinates.
QColor pixelAt(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(x * kShareCardScale), static_cast<int>(y * kShareCardScale));
}

// Whether anything brighter than the dark background was drawn in a band of
// logical rows (text is light on the card).
bool hasLightPixels(const QImage& image, QRectF logical) {
    const QRect area(logical.x() * kShareCardScale, logical.y() * kShareCardScale, logical.width() * kShareCardScale,
                     logical.height() * kShareCardScale);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).lightness() > 110) return true;
        }
    }
    return false;
}

TEST(ShareCardSlogan, FollowsTheReturnBands) {
    const struct {
        double r;
        const char* slogan;
    } cases[] = {
        {5, "小牛出栏，今天吃大肉"},
        {4.99, "小赚一笔，卡皮已经开始蹦迪"},
        {2, "小赚一笔，卡皮已经开始蹦迪"},
        {0, "稳稳的幸福，卡皮陪我拿住"},
        {-0.01, "小亏当学费，卡皮有点紧张"},
        {-3, "小亏当学费，卡皮有点紧张"},
        {-3.01, "小熊冬眠中，来日方长"},
    };
    for (const auto& c : cases) EXPECT_EQ(shareCardSlogan(c.r, "卡皮"), c.slogan) << c.r;
}

TEST(ShareCardFigures, EmptyPortfolioShowsZeroWithoutSign) {
    const ShareCardFigures figures = figuresOf(core::AppState{});
    EXPECT_EQ(figures.returnText, "+0.00%");
    EXPECT_EQ(figures.amountText, "¥0.00");
    EXPECT_TRUE(figures.topThree.empty());
    EXPECT_TRUE(figures.redTone);
    EXPECT_EQ(figures.slogan, "稳稳的幸福，行情机器人陪我拿住");
    EXPECT_EQ(figures.dateLine, "2026.03.09 星期一");
    EXPECT_EQ(shareCardFigures({}, localNoon(2026, 3, 15)).dateLine, "2026.03.15 星期日");
}

TEST(ShareCardFigures, WholePortfolioWithSignedAmountAndTone) {
    core::AppState state = stateOf({position("a", "茅台", 30000, 3), position("b", "腾讯", 10000, -1)});
    // The pet's own display choices never change the card.
    state.preferences.returnDisplayMode = "singlePosition";
    state.preferences.returnDisplayPositionID = "b";
    state.preferences.debugReturnOverrideEnabled = true;
    state.preferences.debugReturnOverrideValue = -9;
    ShareCardFigures figures = figuresOf(state);
    EXPECT_EQ(figures.returnText, "+2.00%");
    EXPECT_EQ(figures.amountText, "+¥772.78");
    EXPECT_EQ(figures.toneColor, "#FF4650");

    state.preferences.priceColorStyle = "greenUpRedDown";
    figures = figuresOf(state);
    EXPECT_FALSE(figures.redTone);
    EXPECT_EQ(figures.toneColor, "#27EF91");
    EXPECT_EQ(figures.topThree[1].color, "#FF4650");  // the falling holding under green-up

    state.positions = {position("a", "茅台", -250000, 1), position("b", "腾讯", 1e12, -40)};
    figures = figuresOf(state);
    EXPECT_EQ(figures.returnText, "-40.00%");
    EXPECT_EQ(figures.amountText, "-¥66666666.67万");
    EXPECT_EQ(figures.slogan, "小熊冬眠中，来日方长");
}

TEST(ShareCardFigures, OneAccountsCardNamesTheAccount) {
    core::AppState state = stateOf({position("a", "茅台", 30000, 3), position("b", "腾讯", 10000, -1)});
    state.groups = {{"g1", "华泰证券"}, {"g2", "富途证券"}};
    state.positions[0].groupID = "g1";
    state.positions[1].groupID = "g2";
    const ShareCardFigures all = figuresOf(state);
    const ShareCardFigures futu = shareCardFigures(state, localNoon(2026, 3, 9), {}, "g2");
    EXPECT_EQ(futu.returnText, "-1.00%");
    ASSERT_EQ(futu.topThree.size(), 1u);
    EXPECT_EQ(futu.topThree[0].name, "腾讯");
    EXPECT_EQ(futu.dateLine, all.dateLine + " · 富途证券");
    EXPECT_EQ(shareCardFigures(state, localNoon(2026, 3, 9), {}, "gone"), all) << "an unknown account is all of them";
}

TEST(ShareCardFigures, DayProfitIsTheCnySumWhenRatesAreKnown) {
    core::AppState state = stateOf({position("a", "茅台", 10100, 1), position("u", "纳指", 1010, 1)});
    state.positions[1].symbol = "USQQQ";
    EXPECT_EQ(figuresOf(state).amountText, "+110.00");  // raw: 100 + $10, so no "¥"
    const auto converted = shareCardFigures(state, localNoon(2026, 3, 9), core::FxRates{7, 0.9, ""});
    EXPECT_EQ(converted.amountText, "+¥170.00");  // 100 + 10 × 7
    EXPECT_EQ(converted.returnText, "+1.00%");
}

TEST(ShareCardFigures, TopThreeByValueWithTiesInStoredOrder) {
    core::AppState state = stateOf({position("a", "小", 100, 1), position("b", "平一", 500, -2),
                                    position("c", "大", 900, 0), position("d", "平二", 500, 3)});
    state.markets["c"].changePercent = -0.5;  // a live quote wins over the manual figure
    EXPECT_EQ(figuresOf(state).topThree, (std::vector<ShareCardHolding>{{"大", "-0.50%", "#27EF91"},
                                                                        {"平一", "-2.00%", "#27EF91"},
                                                                        {"平二", "+3.00%", "#FF4650"}}));
    state.positions.resize(2);
    EXPECT_EQ(figuresOf(state).topThree.size(), 2u);

    // A fund on our own estimate says so on the card.
    state.positions[1].symbol = "OF005827";
    state.markets["b"].fundFigure = core::kFundFigureEstimate;
    state.markets["b"].fundEstimate.source = core::kFundEstimateHoldings;
    EXPECT_EQ(figuresOf(state).topThree[0].percent, "-2.00% 算");
}

TEST(ShareCardFigures, TopThreeByLiveValueInCnyNotByTypedValue) {
    core::AppState state = stateOf({position("a", "茅台", 30000, 1), position("b", "腾讯", 1000, 1),
                                    position("c", "苹果", 100000, 1), position("d", "五粮液", 20000, 1)});
    state.positions[1].symbol = "HK00700";
    state.positions[1].quantity = 100;  // 100 × HK$480 = HK$48,000, ¥43,200
    state.markets["b"].currentPrice = 480;
    state.positions[2].symbol = "USAAPL";
    state.positions[2].quantity = 10;  // 10 × US$231.50 = US$2,315, ¥16,436.50; typed 100,000 is stale
    state.markets["c"].currentPrice = 231.5;
    const auto names = [](const ShareCardFigures& figures) {
        std::vector<std::string> out;
        for (const auto& holding : figures.topThree) out.push_back(holding.name);
        return out;
    };
    EXPECT_EQ(names(shareCardFigures(state, localNoon(2026, 3, 9), core::FxRates{7.1, 0.9, ""})),
              (std::vector<std::string>{"腾讯", "茅台", "五粮液"}));
    // ¥30,000 against US$5,000 live: converted, the US holding leads.
    state.positions[2].quantity = 5000.0 / 231.5;
    EXPECT_EQ(names(shareCardFigures(state, localNoon(2026, 3, 9), core::FxRates{7.1, 0.9, ""})),
              (std::vector<std::string>{"腾讯", "苹果", "茅台"}));
}

TEST(ShareCardFigures, PoseFollowsTheSignAndThePetsSettings) {
    core::AppState state = stateOf({position("a", "茅台", 100, 1)});
    EXPECT_EQ(figuresOf(state).pet.imageAddress, "/generated/drovix_robot_positive.png");
    EXPECT_EQ(figuresOf(state).pet.stillAddress, "/stills/drovix_robot_positive.png");
    state.positions[0].manualChangePercent = -1;
    EXPECT_EQ(figuresOf(state).pet.imageAddress, "/generated/drovix_robot_negative.png");
    EXPECT_EQ(figuresOf(state).pet.stillAddress, "/stills/drovix_robot_negative.png");

    state.selectedPetID = "capy";
    state.petSettings["capy"] = core::PetSettings{1, "idle", "waving", "jump", "review"};
    EXPECT_EQ(figuresOf(state).pet.imageAddress, "/open-pets/skin_capy_review_0.png");
    EXPECT_EQ(figuresOf(state).pet.stillAddress, "/stills/skin_capy_review.png");
    EXPECT_EQ(figuresOf(state).slogan, "小亏当学费，卡皮巴拉有点紧张");

    core::PetDefinition imported = core::importedPetDefinition({{"id", "mine"}, {"name", "自制"}});
    state.importedPets = {imported};
    state.selectedPetID = "mine";
    state.positions[0].manualChangePercent = 1;
    const ShareCardPetPose pose = figuresOf(state).pet;
    EXPECT_TRUE(pose.imported);
    EXPECT_EQ(pose.action, "jump");
    EXPECT_EQ(pose.cell, core::sheetCell("jump", 0));
}

TEST(ShareCardPicture, BuiltInStillIsScaledIntoItsBoxAndCentred) {
    QTemporaryDir assets;
    ASSERT_TRUE(QDir(assets.path()).mkpath(QStringLiteral("open-pets")));
    QImage still(100, 50, QImage::Format_ARGB32);
    still.fill(Qt::magenta);
    ASSERT_TRUE(still.save(assets.filePath(QStringLiteral("open-pets/skin_capy_jump_0.png"))));
    paths::setAssetRootForTesting(assets.path().toStdString());

    ShareCard card;
    card.figures = figuresOf(core::AppState{});
    card.figures.pet = {"capy", "jump", false, "/open-pets/skin_capy_jump_0.png", "", {}};
    card.picture = loadShareCardPicture(card.figures.pet, nullptr);
    ASSERT_FALSE(card.picture.image.isNull());
    // 100 × 50 scaled by 2.1: 210 × 105 at (165, 122.5).
    const QImage image = render(card);
    EXPECT_EQ(pixelAt(image, 166, 124), QColor(Qt::magenta));
    EXPECT_EQ(pixelAt(image, 374, 226.5), QColor(Qt::magenta));
    EXPECT_NE(pixelAt(image, 164, 124), QColor(Qt::magenta));
    EXPECT_NE(pixelAt(image, 166, 121.5), QColor(Qt::magenta));

    card.figures.pet.imageAddress = "/open-pets/missing.png";
    EXPECT_TRUE(loadShareCardPicture(card.figures.pet, nullptr).image.isNull());
    paths::setAssetRootForTesting({});
}

TEST(ShareCardPicture, StillAtCardDensityIsPreferredAndDrawnPixelForPixel) {
    QTemporaryDir assets;
    ASSERT_TRUE(QDir(assets.path()).mkpath(QStringLiteral("open-pets")));
    ASSERT_TRUE(QDir(assets.path()).mkpath(QStringLiteral("stills")));
    QImage frame(192, 208, QImage::Format_ARGB32);
    frame.fill(Qt::magenta);
    ASSERT_TRUE(frame.save(assets.filePath(QStringLiteral("open-pets/skin_capy_jump_0.png"))));
    // A one-pixel checker: any resampling beyond about 1 % would blur it to grey.
    QImage still(384, 416, QImage::Format_ARGB32);
    for (int y = 0; y < still.height(); ++y)
        for (int x = 0; x < still.width(); ++x) still.setPixelColor(x, y, (x / 8 + y / 8) % 2 ? Qt::white : Qt::black);
    ASSERT_TRUE(still.save(assets.filePath(QStringLiteral("stills/skin_capy_jump.png"))));
    paths::setAssetRootForTesting(assets.path().toStdString());

    ShareCard card;
    card.figures = figuresOf(core::AppState{});
    card.figures.pet = {"capy", "jump", false, "/open-pets/skin_capy_jump_0.png", "/stills/skin_capy_jump.png", {}};
    card.picture = loadShareCardPicture(card.figures.pet, nullptr);
    ASSERT_FALSE(card.picture.image.isNull());
    EXPECT_EQ(card.picture.image.size(), QSize(384, 416));
    EXPECT_EQ(card.picture.image.deviceIndependentSize(), QSizeF(192, 208));
    // Same box as the frame's: 192 × 208 scaled by 210 / 208 and centred.
    const QImage image = render(card);
    int crisp = 0, total = 0;
    for (int y = 200; y < 500; y += 7) {
        for (int x = 400; x < 680; x += 7) {
            const QColor c = image.pixelColor(x, y);
            ++total;
            if (c.lightness() < 40 || c.lightness() > 215) ++crisp;
        }
    }
    EXPECT_GT(crisp, total * 8 / 10);

    // Without the still the frame stands in.
    QFile::remove(assets.filePath(QStringLiteral("stills/skin_capy_jump.png")));
    const ShareCardPicture fallback = loadShareCardPicture(card.figures.pet, nullptr);
    EXPECT_EQ(fallback.image.size(), QSize(192, 208));
    paths::setAssetRootForTesting({});
}

TEST(ShareCardPicture, ImportedSheetCellFillsItsRectangle) {
    QImage sheet(1536, 1872, QImage::Format_ARGB32);
    sheet.fill(Qt::blue);
    const core::SheetCell cell = core::sheetCell("jump", 0);
    for (int y = cell.row * 208; y < cell.row * 208 + 208; ++y) {
        for (int x = cell.column * 192; x < cell.column * 192 + 192; ++x) sheet.setPixelColor(x, y, Qt::yellow);
    }
    ShareCard card;
    card.figures = figuresOf(core::AppState{});
    card.figures.pet = {"mine", "jump", true, "", "", cell};
    card.picture = loadShareCardPicture(card.figures.pet, &sheet);
    const QImage image = render(card);
    EXPECT_EQ(pixelAt(image, 175, 72), QColor(Qt::yellow));
    EXPECT_EQ(pixelAt(image, 365, 278), QColor(Qt::yellow));
    EXPECT_NE(pixelAt(image, 171, 72), QColor(Qt::yellow));
    EXPECT_NE(pixelAt(image, 175, 282), QColor(Qt::yellow));

    EXPECT_TRUE(loadShareCardPicture(card.figures.pet, nullptr).image.isNull());
    const QImage tooSmall(100, 100, QImage::Format_ARGB32);
    EXPECT_TRUE(loadShareCardPicture(card.figures.pet, &tooSmall).image.isNull());
}

TEST(ShareCardDrawing, BackgroundToneAndReturnFigurePlacement) {
    core::AppState state = stateOf({position("a", "茅台", 100, 1.2)});
    ShareCard card;
    card.figures = figuresOf(state);
    const QImage red = render(card);
    ASSERT_EQ(red.size(), QSize(1080, 1320));
    EXPECT_EQ(red.pixelColor(0, 0), QColor(0x22, 0x24, 0x32));
    EXPECT_EQ(red.pixelColor(1079, 1319), QColor(0x0a, 0x0b, 0x12));
    EXPECT_EQ(pixelAt(red, 36, 38), QColor("#FF4650"));  // brand dot

    state.preferences.priceColorStyle = "greenUpRedDown";
    card.figures = figuresOf(state);
    const QImage green = render(card);
    EXPECT_EQ(pixelAt(green, 36, 38), QColor("#27EF91"));
    // Inside the glow, away from any text: the tint follows the tone.
    const QColor redGlow = pixelAt(red, 120, 120);
    const QColor greenGlow = pixelAt(green, 120, 120);
    EXPECT_GT(redGlow.red(), greenGlow.red());
    EXPECT_GT(greenGlow.green(), redGlow.green());

    // The return figure: tone-coloured glyphs centred on x = 270, sitting on
    // the baseline y = 390.
    int left = red.width(), right = -1, bottom = -1;
    for (int y = 300 * 2; y < 400 * 2; ++y) {
        for (int x = 0; x < green.width(); ++x) {
            const QColor c = green.pixelColor(x, y);
            if (c.green() > 200 && c.red() < 90) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right) / 2.0, 540, 6);
    EXPECT_NEAR(bottom, 780, 3);
    EXPECT_GT(right - left, 300);  // "+1.20%" at 66 px, twice over
}

TEST(ShareCardDrawing, SwitchedOffFiguresNeverReachThePixels) {
    core::AppState small = stateOf({position("a", "茅台", 1000, 1), position("b", "腾讯", 500, 1)});
    core::AppState large = stateOf({position("x", "宁德时代", 9e9, 1), position("y", "比亚迪", 8e9, 1)});
    ShareCard card;
    card.figures = figuresOf(small);
    const QImage hiddenSmall = render(card);
    card.figures = figuresOf(large);
    const QImage hiddenLarge = render(card);
    // Same return, other amounts and names: nothing on the card tells them apart.
    EXPECT_EQ(hiddenSmall, hiddenLarge);

    card.showAmount = true;
    EXPECT_NE(render(card), hiddenLarge);

    card.showAmount = false;
    card.showTopThree = true;
    const QImage listed = render(card);
    EXPECT_NE(listed, hiddenLarge);
    // Two holdings: rows on the baselines 505 and 539, none on 573.
    EXPECT_TRUE(hasLightPixels(listed, {62, 493, 150, 14}));
    EXPECT_TRUE(hasLightPixels(listed, {62, 527, 150, 14}));
    EXPECT_FALSE(hasLightPixels(listed, {62, 561, 150, 14}));
}

TEST(ShareCardDrawing, EncodesAsPngDataUrl) {
    ShareCard card;
    card.figures = figuresOf(core::AppState{});
    auto png = encodePng(render(card));
    ASSERT_TRUE(png.ok());
    const std::string url = pngDataUrl(png.value());
    ASSERT_EQ(url.rfind("data:image/png;base64,", 0), 0u);
    const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(url.substr(url.find(',') + 1)));
    EXPECT_EQ(QImage::fromData(decoded, "PNG").size(), QSize(1080, 1320));
    EXPECT_EQ(encodePng(QImage()).error(), kPngEncodingFailed);
}

}  // namespace
}  // namespace drovix::panels

