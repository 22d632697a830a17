// Screenshot recognition in a short-lived helper process. A screenshot is an
// untrusted image, decoded and read by two large C libraries: they run in
// `drovix-ocr`, confined and under a time limit, so a hostile or broken image
// can end only that process, and the program itself never maps them.
//
// The helper reads the image's bytes on standard input. It exits 0 with the
// recognised lines on standard output, one per line, or exits 1 with the
// recognition's error text there; any other end is a failure of the helper.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "host/local/position_rows.h"
#include "host/commands/result.h"

namespace drovix::local {

inline constexpr const char* kRecognitionHelperName = "drovix-ocr";

// A large phone screenshot takes a few seconds on a busy laptop; a minute is
// far past any honest image and still short enough for the user to wait out.
inline constexpr std::chrono::milliseconds kRecognitionTimeLimit{60'000};

// Exit code of the helper when the recognition answered with its error text.
inline constexpr int kRecognitionHelperFailed = 1;

// The helper's answer when it could not confine itself (process_confinement.h)
// or close its file access: it reads no image then. `details` are the steps
// that failed.
inline std::string confinementRefusal(const std::string& details) {
    return "文字识别已停止：无法为识别程序建立安全隔离（" + details + "），截图未被读取";
}

struct RecognitionHelper {
    std::filesystem::path program;  // the helper executable
    std::chrono::milliseconds timeLimit = kRecognitionTimeLimit;
};

// The recognised lines as the helper reports them, or the recognition's own
// error text; a helper that cannot start, crashes, answers too much or runs
// past the time limit (it is killed then) fails with a text of its own.
Result<std::vector<std::string>> recognizeLinesInHelper(const RecognitionHelper& helper,
                                                        std::span<const std::uint8_t> imageBytes);

// The whole command: the helper's lines, then the rows.
Result<std::vector<RecognizedPosition>> recognizePositionScreenshot(const RecognitionHelper& helper,
                                                                    std::span<const std::uint8_t> imageBytes);

// What the helper writes for a recognition's answer (lines, one per line).
inline std::string recognitionHelperOutput(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

}  // namespace drovix::local
