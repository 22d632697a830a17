#include "host/local/screenshot_ocr.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "host/market/text.h"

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

// A horizontal strip of the page, rows [top, bottom).
struct Band {
    int top = 0;
    int bottom = 0;
    int height() const { return bottom - top; }
    int overlap(int otherTop, int otherBottom) const {
        return std::max(0, std::min(bottom, otherBottom) - std::max(top, otherTop));
    }
};

// The runs of rows that hold ink: one per line of text. Thinner runs are
// rules and dividers and are left out.
std::vector<Band> inkBands(PIX* grey) {
    const l_int32 width = pixGetWidth(grey), height = pixGetHeight(grey), wpl = pixGetWpl(grey);
    const l_uint32* data = pixGetData(grey);
    const int minimumInk = std::max(2, width / 400);
    std::vector<Band> bands;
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
            if (run >= 4) bands.push_back({y - run, y});
            run = 0;
        }
    }
    return bands;
}

// Median height of the bands: the size of the text.
int medianTextHeight(PIX* grey) {
    std::vector<int> heights;
    for (const Band& band : inkBands(grey)) heights.push_back(band.height());
    if (heights.empty()) return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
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
// to them, or read what is left of a rule beside a row as strokes of its
// first characters: whatever run darker than three quarters of the ground
// spans an eighth of the width is painted over with the ground. Done at the
// screenshot's own size, where a one-pixel rule is still sharp: scaling
// blurs it into a paler band (or, sharpened, a darker core with pale edges)
// that a fixed threshold finds in some rows and misses in others.
void eraseHorizontalRules(PIX* grey) {
    l_uint32 ground = 255;
    if (pixGetRankValue(grey, 4, 0.5f, &ground) != 0) return;
    PixPtr ink(pixThresholdToBinary(grey, static_cast<l_int32>(ground * 3 / 4)));
    if (!ink) return;
    PixPtr rules(pixOpenBrick(nullptr, ink.get(), std::max(16, pixGetWidth(grey) / 8), 1));
    if (!rules) return;
    PixPtr widened(pixDilateBrick(nullptr, rules.get(), 1, 3));
    if (widened) pixSetMasked(grey, widened.get(), ground);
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
    // Before scaling, while a one-pixel divider is still sharp.
    eraseHorizontalRules(grey.get());

    float scale = scaleForTextHeight(medianTextHeight(grey.get()));
    const double scaledPixels = static_cast<double>(pixGetWidth(grey.get())) * pixGetHeight(grey.get()) * scale * scale;
    if (scaledPixels > kMaxScreenshotPixels)
        scale *= static_cast<float>(std::sqrt(kMaxScreenshotPixels / scaledPixels));
    if (scale != 1.0f) {
        PixPtr scaled(pixScale(grey.get(), scale, scale));
        if (!scaled) return fail(messages.text("image could not be scaled"));
        grey = std::move(scaled);
    }
    pixSetResolution(grey.get(), 300, 300);
    return grey;
}

// Every language of the set, or the error naming the ones whose data is
// missing. Tesseract itself starts with whichever of "chi_sim+eng" it finds,
// and English alone would read no Chinese name.
Result<TesseractPtr> startRecogniser(const std::string& language) {
    TesseractPtr api(new tesseract::TessBaseAPI());
    // Debug output goes nowhere; failures are answered as values.
    api->SetVariable("debug_file", "/dev/null");
    std::vector<std::string> loaded;
    if (api->Init(nullptr, language.c_str(), tesseract::OEM_LSTM_ONLY) == 0) api->GetLoadedLanguagesAsVector(&loaded);
    std::string missing;
    for (const auto wanted : text::split(language, '+')) {
        if (std::find(loaded.begin(), loaded.end(), wanted) != loaded.end()) continue;
        if (!missing.empty()) missing += '+';
        missing.append(wanted);
    }
    if (!missing.empty())
        return fail("文字识别语言数据不可用（" + missing + "），请安装 tesseract-ocr-chi-sim 和 tesseract-ocr-eng");
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    return api;
}

// Tesseract's lines, each without the characters that lie outside its own
// band of ink.
std::vector<std::string> linesWithinTheirBands(tesseract::TessBaseAPI& api, const std::vector<Band>& bands) {
    using tesseract::RIL_SYMBOL;
    using tesseract::RIL_TEXTLINE;
    std::vector<std::string> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it || it->Empty(RIL_SYMBOL)) return lines;
    std::string lineText;
    std::vector<SymbolBox> symbols;
    std::optional<Band> band;
    auto finishLine = [&] {
        if (lineText.empty()) return;
        std::string text = band ? textInsideBand(lineText, symbols, band->top, band->bottom) : lineText;
        for (auto line : splitRecognizedLines(text)) lines.push_back(std::move(line));
    };
    do {
        if (it->IsAtBeginningOf(RIL_TEXTLINE)) {
            finishLine();
            std::unique_ptr<char, DeleteArray> text(it->GetUTF8Text(RIL_TEXTLINE));
            lineText = text ? text.get() : "";
            symbols.clear();
            band.reset();
            int left = 0, top = 0, right = 0, bottom = 0, best = 0;
            if (it->BoundingBox(RIL_TEXTLINE, &left, &top, &right, &bottom)) {
                for (const Band& candidate : bands) {
                    if (const int shared = candidate.overlap(top, bottom); shared > best) best = shared, band = candidate;
                }
            }
        }
        std::unique_ptr<char, DeleteArray> text(it->GetUTF8Text(RIL_SYMBOL));
        int left = 0, top = 0, right = 0, bottom = 0;
        it->BoundingBox(RIL_SYMBOL, &left, &top, &right, &bottom);
        symbols.push_back({text ? text.get() : "", top, bottom});
    } while (it->Next(RIL_SYMBOL));
    finishLine();
    return lines;
}

}  // namespace

std::string textInsideBand(std::string_view lineText, const std::vector<SymbolBox>& symbols, int bandTop,
                           int bandBottom) {
    // Tesseract's boxes of a line's own characters (a tall "/" the most)
    // stray up to two thirds of the band's height past it; a fragment of a
    // divider or of a row's edge reaches further, or has its middle outside.
    const int reach = (bandBottom - bandTop) * 2 / 3;
    auto inside = [&](const SymbolBox& symbol) {
        const int middle = (symbol.top + symbol.bottom) / 2;
        return middle >= bandTop && middle < bandBottom && symbol.top >= bandTop - reach &&
               symbol.bottom <= bandBottom + reach;
    };
    std::string kept, spaces;
    std::size_t at = 0;
    for (const auto& symbol : symbols) {
        while (at < lineText.size() && lineText[at] == ' ') spaces += lineText[at++];
        // The symbols spell the line with its spaces left out; when they do
        // not, the line stays as Tesseract read it.
        if (symbol.text.empty() || lineText.compare(at, symbol.text.size(), symbol.text) != 0)
            return std::string(lineText);
        at += symbol.text.size();
        if (!inside(symbol)) continue;  // the spaces before it go to the next kept one
        if (!kept.empty()) kept += spaces;
        kept += symbol.text;
        spaces.clear();
    }
    return kept + std::string(lineText.substr(at));
}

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

std::vector<std::filesystem::path> recognitionDataFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) folders.emplace_back(prefix);
    folders.emplace_back("/usr/share/tesseract-ocr");
    return folders;
}

Result<std::vector<std::string>> recognizeScreenshotLines(std::span<const std::uint8_t> imageBytes,
                                                          const std::string& language,
                                                          const std::function<Status()>& dataLoaded) {
    if (imageBytes.empty()) return fail(kNoScreenshotText);
    if (imageBytes.size() > kMaxScreenshotBytes) return fail("截图文件过大（超过 50 MB），请选择较小的图片");
    // The recogniser first: once its data is loaded, nothing that reads the
    // image needs to open a file.
    auto recogniser = startRecogniser(language);
    if (!recogniser) return fail(recogniser.error());
    if (dataLoaded) {
        if (auto done = dataLoaded(); !done) return fail(done.error());
    }
    auto decoded = decodeScreenshot(imageBytes);
    if (!decoded) return fail(decoded.error());
    auto prepared = prepareForRecognition(std::move(decoded).value());
    if (!prepared) return fail(prepared.error());

    auto& api = *recogniser.value();
    // Tesseract asks OpenMP for four threads per layer; on a busy machine
    // let the runtime hand out fewer rather than have them spin on each other.
    omp_set_dynamic(1);
    api.SetImage(prepared->get());
    if (api.Recognize(nullptr) != 0) return fail("文字识别失败");
    return linesWithinTheirBands(api, inkBands(prepared->get()));
}

}  // namespace drovix::local
