// On-device text recognition of a holdings screenshot: Leptonica decodes and
// prepares the image, Tesseract reads it line by line, top to bottom. The
// rows are then taken from the lines by extractPositionRows. Runs in the
// drovix-ocr helper (recognition_helper.h), never in the program itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/command_limits.h"
#include "host/local/position_rows.h"
#include "host/commands/result.h"

namespace drovix::local {

inline constexpr const char* kNoScreenshotText = "请选择有效的持仓截图";
inline constexpr std::int64_t kMaxScreenshotPixels = 40'000'000;

// The Tesseract language set the user's languages ask for. LANGUAGE is the
// user's list of display languages, LOCALE the locale of messages (LC_ALL,
// LC_MESSAGES or LANG): Simplified Chinese with English ("chi_sim+eng") for a
// Chinese user and for one who set no language at all, English ("eng") for
// everyone else. There is no fallback: English alone reads no Chinese name,
// so missing Chinese data has to be an error that says what to install.
std::string recognitionLanguage(std::string_view languageList, std::string_view localeName);
// The same, from this process's environment.
std::string recognitionLanguageFromEnvironment();

// A recognised character and the rows its box spans.
struct SymbolBox {
    std::string text;
    int top = 0;
    int bottom = 0;
};

// A recognised line without the characters that lie outside the line's own
// band of ink, rows [bandTop, bandBottom). Tesseract joins a fragment of a
// row's edge or of the divider above (read as 上, 丨 …) to the row's first
// word; only the band's own characters make a name. `symbols` are the line's
// characters in order; its spacing is kept.
std::string textInsideBand(std::string_view lineText, const std::vector<SymbolBox>& symbols, int bandTop,
                           int bandBottom);

// The folders Tesseract reads its language data from: TESSDATA_PREFIX when
// it is set, and the system's.
std::vector<std::filesystem::path> recognitionDataFolders();

// The recognised text as lines. Fails with kNoScreenshotText for no bytes, a
// Chinese text for an image that is too large or a language whose data is
// not installed, and the decoder's or the recogniser's own text otherwise.
// `dataLoaded` runs once the language data is in memory and before the image
// is decoded (the helper closes file access there); its failure is the answer.
Result<std::vector<std::string>> recognizeScreenshotLines(std::span<const std::uint8_t> imageBytes,
                                                          const std::string& language,
                                                          const std::function<Status()>& dataLoaded = {});

}  // namespace drovix::local
