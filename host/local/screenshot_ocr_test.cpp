// Real Tesseract on screenshots drawn by the test. Each recognition costs
// about a second of CPU, so the drawn pages are few and modest in size.
#include "host/local/screenshot_ocr.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include "host/local/local_test_support.h"
#include "host/local/recognition_helper.h"
#include "host/local/screenshot_fixture.h"

namespace drovix::local {
namespace {

using testing::DrawnHolding;
using testing::ScreenshotLook;

std::vector<std::uint8_t> bytesOf(const QByteArray& data) { return {data.begin(), data.end()}; }
std::vector<std::uint8_t> bytesOf(const std::string& data) { return {data.begin(), data.end()}; }

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += "  | " + line + "\n";
    return out;
}

const std::string kChinese = "chi_sim+eng";

const std::vector<DrawnHolding> kHoldings = {
    {"贵州茅台", "1,680.00", "+2.35%"},
    {"中概互联网ETF", "9,846.20", "\u22121.55%"},
    {"宁德时代", "23,415.60", "+0.82%"},
    {"腾讯控股", "38,020.00", "\u22120.47%"},
};
const std::vector<RecognizedPosition> kExpected = {
    {"贵州茅台", 1680, 2.35},
    {"中概互联网ETF", 9846.2, -1.55},
    {"宁德时代", 23415.6, 0.82},
    {"腾讯控股", 38020, -0.47},
};

// Three-character names, where a stray character in front shows most.
const std::vector<DrawnHolding> kShortNames = {
    {"五粮液", "15,500.00", "\u22120.85%"},
    {"比亚迪", "12,860.40", "+1.24%"},
    {"招商银行", "8,420.00", "+0.36%"},
    {"紫金矿业", "6,105.30", "\u22122.18%"},
};
const std::vector<RecognizedPosition> kShortNamesExpected = {
    {"五粮液", 15500, -0.85},
    {"比亚迪", 12860.4, 1.24},
    {"招商银行", 8420, 0.36},
    {"紫金矿业", 6105.3, -2.18},
};

// One three-character name among four-character ones, on a page whose thin
// dividers sit close to the rows.
const std::vector<DrawnHolding> kOneShortName = {
    {"贵州茅台", "1,680.00", "+2.35%"},  {"宁德时代", "23,415.60", "\u22120.82%"}, {"比亚迪", "12,860.40", "+1.24%"},
    {"招商银行", "8,420.00", "\u22120.36%"}, {"紫金矿业", "6,105.30", "+2.18%"},
};
const std::vector<RecognizedPosition> kOneShortNameExpected = {
    {"贵州茅台", 1680, 2.35}, {"宁德时代", 23415.6, -0.82}, {"比亚迪", 12860.4, 1.24},
    {"招商银行", 8420, -0.36}, {"紫金矿业", 6105.3, 2.18},
};
const QColor kGreyRule(0x80, 0x80, 0x80);

struct LookCase {
    const char* what;
    ScreenshotLook look;
    const std::vector<DrawnHolding>* holdings = &kHoldings;
    const std::vector<RecognizedPosition>* expected = &kExpected;
};

class DrawnScreenshots : public ::testing::TestWithParam<LookCase> {};

TEST_P(DrawnScreenshots, AreReadRowByRow) {
    const auto png = testing::drawHoldingsScreenshot(*GetParam().holdings, GetParam().look);
    auto lines = recognizeScreenshotLines(bytesOf(png), kChinese);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(extractPositionRows(*lines), *GetParam().expected) << "recognised:\n" << joined(*lines);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, DrawnScreenshots,
    ::testing::Values(LookCase{"light, one line", {.width = 720, .height = 900, .fontPixels = 30}},
                      LookCase{"dark, name above figures",
                               {.width = 720, .height = 1000, .fontPixels = 30, .darkTheme = true,
                                .nameAboveFigures = true}},
                      LookCase{"small text, light", {.width = 360, .height = 480, .fontPixels = 13}},
                      LookCase{"dark, 720 wide, one line",
                               {.width = 720, .height = 1280, .fontPixels = 30, .darkTheme = true},
                               &kShortNames, &kShortNamesExpected},
                      LookCase{"dark, 720 wide, small text",
                               {.width = 720, .height = 640, .fontPixels = 22, .darkTheme = true},
                               &kShortNames, &kShortNamesExpected},
                      // Text scaled up, then down: a one-pixel rule blurs in either.
                      LookCase{"dark, 720 wide, close rows",
                               {.width = 720, .height = 480, .fontPixels = 22, .darkTheme = true, .rowPitch = 33,
                                .divider = kGreyRule},
                               &kOneShortName, &kOneShortNameExpected},
                      LookCase{"dark, 1080 wide, close rows",
                               {.width = 1080, .height = 1000, .fontPixels = 48, .darkTheme = true, .rowPitch = 86,
                                .divider = kGreyRule},
                               &kOneShortName, &kOneShortNameExpected}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ScreenshotRecognition, ANameKeepsOnlyTheCharactersInsideItsBand) {
    // Rows 330-366 hold the text; the divider above sits near row 300.
    const std::vector<SymbolBox> row = {{"上", 298, 366}, {"五", 330, 364}, {"粮", 326, 376}, {"液", 331, 365},
                                        {"1", 333, 360}, {".", 355, 360}, {"5", 333, 360}, {"%", 333, 360}};
    EXPECT_EQ(textInsideBand("上五粮液  1.5%\n", row, 330, 366), "五粮液  1.5%\n");
    // A character with its middle above the band goes too; the spaces before
    // a dropped character stay with the next one.
    const std::vector<SymbolBox> above = {{"A", 330, 364}, {"丨", 290, 320}, {"B", 330, 364}};
    EXPECT_EQ(textInsideBand("A 丨B", above, 330, 366), "A B");
    EXPECT_EQ(textInsideBand("丨 AB", {{"丨", 290, 320}, {"A", 330, 364}, {"B", 330, 364}}, 330, 366), "AB");
    // Symbols that do not spell the line leave it as Tesseract read it.
    EXPECT_EQ(textInsideBand("上五", {{"X", 298, 366}, {"五", 330, 364}}, 330, 366), "上五");
}

TEST(ScreenshotRecognition, BadImagesFailWithTheirTexts) {
    EXPECT_EQ(recognizeScreenshotLines({}, kChinese).error(), kNoScreenshotText);

    const auto text = recognizeScreenshotLines(bytesOf(std::string("贵州茅台 1,680.00 +2.35%\n")), kChinese);
    ASSERT_FALSE(text.ok());
    EXPECT_NE(text.error().find("Error in"), std::string::npos) << text.error();

    EXPECT_EQ(recognizeScreenshotLines(bytesOf(testing::pngHeaderOnly(20000, 20000)), kChinese).error(),
              "截图尺寸过大（20000×20000 像素），请选择不超过 4000 万像素的图片");

    const auto zero = recognizeScreenshotLines(bytesOf(testing::pngHeaderOnly(0, 0)), kChinese);
    ASSERT_FALSE(zero.ok());
    EXPECT_FALSE(zero.error().empty());

    const auto cut = testing::drawHoldingsScreenshot(kHoldings, {.width = 200, .height = 200, .fontPixels = 12});
    const auto truncated = recognizeScreenshotLines(bytesOf(cut.left(cut.size() / 2)), kChinese);
    ASSERT_FALSE(truncated.ok());
    EXPECT_NE(truncated.error().find("Error in"), std::string::npos) << truncated.error();

    std::vector<std::uint8_t> huge(kMaxScreenshotBytes + 1, 0);
    EXPECT_EQ(recognizeScreenshotLines(huge, kChinese).error(), "截图文件过大（超过 50 MB），请选择较小的图片");
}

TEST(ScreenshotRecognition, MissingLanguageDataIsAClearFailure) {
    const auto png = testing::drawHoldingsScreenshot({}, {.width = 100, .height = 100, .brokerChrome = false});
    const auto lines = recognizeScreenshotLines(bytesOf(png), "no_such_language");
    ASSERT_FALSE(lines.ok());
    EXPECT_EQ(lines.error(), "文字识别语言数据不可用（no_such_language），请安装 tesseract-ocr-chi-sim 和 tesseract-ocr-eng");

    // A Chinese user on a system with only the English data: the error, not
    // an English-only reading that would drop every Chinese name.
    QTemporaryDir englishOnly;
    ASSERT_TRUE(englishOnly.isValid());
    const std::filesystem::path installed = "/usr/share/tesseract-ocr/5/tessdata/eng.traineddata";
    ASSERT_TRUE(std::filesystem::exists(installed));
    std::filesystem::create_symlink(installed, englishOnly.filePath("eng.traineddata").toStdString());
    const QByteArray previous = qgetenv("TESSDATA_PREFIX");
    qputenv("TESSDATA_PREFIX", englishOnly.path().toUtf8());
    const auto chinese = recognizeScreenshotLines(bytesOf(png), recognitionLanguage("", "zh_CN.UTF-8"));
    previous.isNull() ? qunsetenv("TESSDATA_PREFIX") : qputenv("TESSDATA_PREFIX", previous);
    ASSERT_FALSE(chinese.ok());
    EXPECT_EQ(chinese.error(), "文字识别语言数据不可用（chi_sim），请安装 tesseract-ocr-chi-sim 和 tesseract-ocr-eng");
}

// The real helper, confined, gives what the recogniser gives here: the rows
// of a page, and the recogniser's own error texts for a bad image.
TEST(ScreenshotRecognition, TheHelperProcessAnswersAsTheRecogniserDoes) {
    const RecognitionHelper helper{DROVIX_OCR_HELPER};
    const auto png = testing::drawHoldingsScreenshot(kHoldings, {.width = 720, .height = 900, .fontPixels = 30});
    const auto rows = recognizePositionScreenshot(helper, bytesOf(png));
    ASSERT_TRUE(rows.ok()) << rows.error();
    EXPECT_EQ(*rows, kExpected);

    EXPECT_EQ(recognizePositionScreenshot(helper, {}).error(), kNoScreenshotText);
    EXPECT_EQ(recognizePositionScreenshot(helper, bytesOf(testing::pngHeaderOnly(20000, 20000))).error(),
              "截图尺寸过大（20000×20000 像素），请选择不超过 4000 万像素的图片");
    const auto cut = testing::drawHoldingsScreenshot(kHoldings, {.width = 200, .height = 200, .fontPixels = 12});
    const auto truncated = bytesOf(cut.left(cut.size() / 2));
    const auto inProcess = recognizeScreenshotLines(truncated, kChinese);
    ASSERT_FALSE(inProcess.ok());
    EXPECT_EQ(recognizePositionScreenshot(helper, truncated).error(), inProcess.error());
}

TEST(ScreenshotRecognition, LanguagesFollowTheUsersLocale) {
    const std::string chinese = "chi_sim+eng", english = "eng";
    EXPECT_EQ(recognitionLanguage("", "zh_CN.UTF-8"), chinese);
    EXPECT_EQ(recognitionLanguage("", "zh_TW.UTF-8"), chinese);
    EXPECT_EQ(recognitionLanguage("en_US:zh_CN", "en_US.UTF-8"), chinese);
    EXPECT_EQ(recognitionLanguage("", ""), chinese);
    EXPECT_EQ(recognitionLanguage("", "C.UTF-8"), chinese);
    EXPECT_EQ(recognitionLanguage("", "POSIX"), chinese);
    EXPECT_EQ(recognitionLanguage("", "en_US.UTF-8"), english);
    EXPECT_EQ(recognitionLanguage("de_DE:en", "de_DE.UTF-8"), english);
    EXPECT_EQ(recognitionLanguage("", "zu_ZA.UTF-8"), english);  // Zulu is not Chinese
}

}  // namespace
}  // namespace drovix::local
