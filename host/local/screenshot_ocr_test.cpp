// Real Tesseract on screenshots drawn by the test. Each recognition costs
// about a second of CPU, so the drawn pages are few and modest in size.
#include "screenshot_ocr.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include "local_test_support.h"
#include "screenshot_fixture.h"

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

struct LookCase {
    const char* what;
    ScreenshotLook look;
};

class DrawnScreenshots : public ::testing::TestWithParam<LookCase> {};

TEST_P(DrawnScreenshots, AreReadRowByRow) {
    const auto png = testing::drawHoldingsScreenshot(kHoldings, GetParam().look);
    auto lines = recognizeScreenshotLines(bytesOf(png), kChinese);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(extractPositionRows(*lines), kExpected) << "recognised:\n" << joined(*lines);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, DrawnScreenshots,
    ::testing::Values(LookCase{"light, one line", {.width = 720, .height = 900, .fontPixels = 30}},
                      LookCase{"dark, name above figures",
                               {.width = 720, .height = 1000, .fontPixels = 30, .darkTheme = true,
                                .nameAboveFigures = true}},
                      LookCase{"small text, light", {.width = 360, .height = 480, .fontPixels = 13}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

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
    EXPECT_EQ(chinese.error(), "文字识别语言数据不可用（chi_sim+eng），请安装 tesseract-ocr-chi-sim 和 tesseract-ocr-eng");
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
