// On-device text recognition of a holdings screenshot: Leptonica decodes and
// prepares the image, Tesseract reads it line by line, top to bottom. The
// rows are then taken from the lines by extractPositionRows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_limits.h"
#include "position_rows.h"
#include "result.h"

namespace drovix::local {

inline constexpr const char* kNoScreenshotText = "请选择有效的持仓截图";
inline constexpr std::int64_t kMaxScreenshotPixels = 40'000'000;

// Tesseract language sets to try, best first. LANGUAGE is the user's list of
// display languages, LOCALE the locale of messages (LC_ALL, LC_MESSAGES or
// LANG): Simplified Chinese with English for a Chinese user and for one who
// set no language at all, English for everyone else.
std::vector<std::string> recognitionLanguages(std::string_view languageList, std::string_view localeName);
// The same, from this process's environment.
std::vector<std::string> recognitionLanguagesFromEnvironment();

// The recognised text as lines. Fails with kNoScreenshotText for no bytes, a
// Chinese text for an image that is too large, and the decoder's or the
// recogniser's own text otherwise.
Result<std::vector<std::string>> recognizeScreenshotLines(std::span<const std::uint8_t> imageBytes,
                                                          const std::vector<std::string>& languages);

// The whole command: recognition with the user's languages, then the rows.
Result<std::vector<RecognizedPosition>> recognizePositionScreenshot(std::span<const std::uint8_t> imageBytes);

}  // namespace drovix::local
