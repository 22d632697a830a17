#include "screenshot_ocr.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "text.h"

namespace drovix::local {
namespace {

struct PixDestroy {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<PIX, PixDestroy>;

struct TesseractEnd {
    void operator()(tesseract::TessBaseAPI* api) const {
        api->End();
        delete api;
    }
};
using TesseractPtr = std::unique_ptr<tesseract::TessBaseAPI, TesseractEnd>;

struct DeleteArray {
    void operator()(char* text) const { delete[] text; }
};

// Leptonica reports a failure only as messages on stderr. Every message is
// routed through one handler; while a thread decodes, its messages are kept
// as the decoder's error text instead of being printed.
thread_local std::string* t_leptonicaMessages = nullptr;

void leptonicaMessage(const char* message) {
    if (t_leptonicaMessages) {
        t_leptonicaMessages->append(message);
    } else {
        std::fputs(message, stderr);
    }
}

class LeptonicaMessages {
public:
    LeptonicaMessages() {
        static std::once_flag installed;
        std::call_once(installed, [] { leptSetStderrHandler(leptonicaMessage); });
        previous_ = std::exchange(t_leptonicaMessages, &text_);
    }
    ~LeptonicaMessages() { t_leptonicaMessages = previous_; }
    LeptonicaMessages(const LeptonicaMessages&) = delete;
    LeptonicaMessages& operator=(const LeptonicaMessages&) = delete;

    // The messages as one line each, joined, or `fallback` when there were none.
    std::string text(std::string_view fallback) const {
        std::string joined;
        for (auto line : text::split(text_, '\n')) {
            line = text::trim(line);
            if (line.empty()) continue;
            if (!joined.empty()) joined += "; ";
            joined.append(line);
        }
        return joined.empty() ? std::string(fallback) : joined;
    }

private:
    std::string text_;
    std::string* previous_ = nullptr;
};

bool isChineseLanguage(std::string_view name) {
    return name.size() >= 2 && (name[0] == 'z' || name[0] == 'Z') && (name[1] == 'h' || name[1] == 'H') &&
           (name.size() == 2 || name[2] == '_' || name[2] == '-' || name[2] == '.' || name[2] == '@');
}

Result<PixPtr> decodeScreenshot(std::span<const std::uint8_t> bytes) {
    LeptonicaMessages messages;
    l_int32 format = 0, width = 0, height = 0, bitsPerSample = 0, samplesPerPixel = 0, colormapped = 0;
    if (pixReadHeaderMem(bytes.data(), bytes.size(), &format, &width, &height, &bitsPerSample, &samplesPerPixel,
                         &colormapped) != 0)
        return fail(messages.text("unknown image format"));
    if (static_cast<std::int64_t>(width) * height > kMaxScreenshotPixels)
        return fail("截图尺寸过大（" + std::to_string(width) + "×" + std::to_string(height) +
                    " 像素），请选择不超过 4000 万像素的图片");
    if (width <= 0 || height <= 0)
        return fail(messages.text("image has no pixels (" + std::to_string(width) + "×" + std::to_string(height) + ")"));
    PixPtr pix(pixReadMem(bytes.data(), bytes.size()));
    if (!pix) return fail(messages.text("image could not be decoded"));
    return pix;
}

// Median height of the horizontal bands that hold ink: the size of the text.
int medianTextHeight(PIX* grey) {
    const l_int32 width = pixGetWidth(grey), height = pixGetHeight(grey), wpl = pixGetWpl(grey);
    const l_uint32* data = pixGetData(grey);
    const int minimumInk = std::max(2, width / 400);
    std::vector<int> bands;
    int run = 0;
    for (l_int32 y = 0; y <= height; ++y) {
        int ink = 0;
        if (y < height) {
            const l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * wpl;
            for (l_int32 x = 0; x < width && ink < minimumInk; ++x) ink += GET_DATA_BYTE(line, x) < 128;
        }
        if (ink >= minimumInk) {
            ++run;
        } else {
            if (run >= 4) bands.push_back(run);  // thinner runs are rules and dividers
            run = 0;
        }
    }
    if (bands.empty()) return 0;
    std::nth_element(bands.begin(), bands.begin() + bands.size() / 2, bands.end());
    return bands[bands.size() / 2];
}

// Tesseract's Chinese model reads most reliably with text lines about 36
// pixels high: small text is enlarged, large text (a phone's 3× screenshot)
// reduced, which also saves much of the time.
float scaleForTextHeight(int textHeight) {
    constexpr int kTarget = 36;
    if (textHeight <= 0 || std::abs(textHeight - kTarget) <= 1) return 1.0f;
    return std::min(4.0f, static_cast<float>(kTarget) / static_cast<float>(textHeight));
}

// Divider rules between list rows make Tesseract merge or drop the rows next
// to them: whatever dark run spans an eighth of the width is painted over.
void eraseHorizontalRules(PIX* grey) {
    PixPtr ink(pixThresholdToBinary(grey, 128));
    if (!ink) return;
    PixPtr rules(pixOpenBrick(nullptr, ink.get(), std::max(16, pixGetWidth(grey) / 8), 1));
    if (!rules) return;
    PixPtr widened(pixDilateBrick(nullptr, rules.get(), 1, 3));
    if (widened) pixSetMasked(grey, widened.get(), 255);
}

// Dark text on a light ground, whatever the app's theme: coloured figures
// (red and green) keep their contrast by taking the darkest channel on a
// light theme and the brightest, inverted, on a dark one.
Result<PixPtr> prepareForRecognition(PixPtr decoded) {
    LeptonicaMessages messages;
    PixPtr rgb(pixConvertTo32(decoded.get()));
    if (!rgb) return fail(messages.text("image could not be converted"));
    decoded.reset();
    if (pixGetSpp(rgb.get()) == 4) {
        PixPtr flattened(pixAlphaBlendUniform(rgb.get(), 0xffffff00));
        if (flattened) rgb = std::move(flattened);
    }
    PixPtr luminance(pixConvertRGBToLuminance(rgb.get()));
    l_float32 average = 255;
    if (!luminance || pixAverageInRect(luminance.get(), nullptr, nullptr, 0, 255, 4, &average) != 0)
        return fail(messages.text("image could not be measured"));
    luminance.reset();
    const bool darkTheme = average < 128;
    PixPtr grey(pixConvertRGBToGrayMinMax(rgb.get(), darkTheme ? L_CHOOSE_MAX : L_CHOOSE_MIN));
    rgb.reset();
    if (!grey) return fail(messages.text("image could not be converted"));
    if (darkTheme) pixInvert(grey.get(), grey.get());

    float scale = scaleForTextHeight(medianTextHeight(grey.get()));
    const double scaledPixels = static_cast<double>(pixGetWidth(grey.get())) * pixGetHeight(grey.get()) * scale * scale;
    if (scaledPixels > kMaxScreenshotPixels)
        scale *= static_cast<float>(std::sqrt(kMaxScreenshotPixels / scaledPixels));
    if (scale != 1.0f) {
        PixPtr scaled(pixScale(grey.get(), scale, scale));
        if (!scaled) return fail(messages.text("image could not be scaled"));
        grey = std::move(scaled);
    }
    eraseHorizontalRules(grey.get());
    pixSetResolution(grey.get(), 300, 300);
    return grey;
}

Result<TesseractPtr> startRecogniser(const std::string& language) {
    TesseractPtr api(new tesseract::TessBaseAPI());
    // Debug output goes nowhere; failures are answered as values.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(nullptr, language.c_str(), tesseract::OEM_LSTM_ONLY) != 0)
        return fail("文字识别语言数据不可用（" + language + "），请安装 tesseract-ocr-chi-sim 和 tesseract-ocr-eng");
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    return api;
}

}  // namespace

std::string recognitionLanguage(std::string_view languageList, std::string_view localeName) {
    const std::string chinese = "chi_sim+eng";
    for (const auto entry : text::split(languageList, ':'))
        if (isChineseLanguage(entry)) return chinese;
    if (isChineseLanguage(localeName)) return chinese;
    const bool noLanguageSet = localeName.empty() || localeName == "C" || localeName == "POSIX" ||
                               text::startsWith(localeName, "C.");
    if (noLanguageSet) return chinese;
    return "eng";
}

std::string recognitionLanguageFromEnvironment() {
    auto variable = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.empty()) break;
    }
    // GNU gettext ignores LANGUAGE when the locale is C; so does this.
    const bool plainC = locale.empty() || locale == "C" || locale == "POSIX";
    return recognitionLanguage(plainC ? std::string_view() : variable("LANGUAGE"), locale);
}

Result<std::vector<std::string>> recognizeScreenshotLines(std::span<const std::uint8_t> imageBytes,
                                                          const std::string& language) {
    if (imageBytes.empty()) return fail(kNoScreenshotText);
    if (imageBytes.size() > kMaxScreenshotBytes) return fail("截图文件过大（超过 50 MB），请选择较小的图片");
    auto decoded = decodeScreenshot(imageBytes);
    if (!decoded) return fail(decoded.error());
    auto prepared = prepareForRecognition(std::move(decoded).value());
    if (!prepared) return fail(prepared.error());

    auto recogniser = startRecogniser(language);
    if (!recogniser) return fail(recogniser.error());
    auto& api = *recogniser.value();
    // Tesseract asks OpenMP for four threads per layer; on a busy machine
    // let the runtime hand out fewer rather than have them spin on each other.
    omp_set_dynamic(1);
    api.SetImage(prepared->get());
    if (api.Recognize(nullptr) != 0) return fail("文字识别失败");
    std::unique_ptr<char, DeleteArray> text(api.GetUTF8Text());
    return splitRecognizedLines(text ? std::string_view(text.get()) : std::string_view());
}

Result<std::vector<RecognizedPosition>> recognizePositionScreenshot(std::span<const std::uint8_t> imageBytes) {
    auto lines = recognizeScreenshotLines(imageBytes, recognitionLanguageFromEnvironment());
    if (!lines) return fail(lines.error());
    return extractPositionRows(*lines);
}

}  // namespace drovix::local
