// drovix-ocr: reads a screenshot's bytes on standard input and recognises its
// text (see recognition_helper.h for the exchange). The program starts it
// once per screenshot; it confines itself before it reads a byte, and closes
// file access before it decodes the image.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/commands/command_limits.h"
#include "host/local/process_confinement.h"
#include "host/local/recognition_helper.h"
#include "host/local/screenshot_ocr.h"

namespace {

// The largest image takes about 0.9 GB at its peak (a 40-megapixel page in
// three forms plus the recogniser's own copies); the page a phone shoots,
// a few hundred MB.
constexpr std::uint64_t kAddressSpace = 2ull * 1024 * 1024 * 1024;
// Tesseract reads with up to four threads, so CPU time runs ahead of the
// caller's clock; past this the page is not a screenshot.
constexpr std::uint64_t kCpuSeconds = 120;

bool writeAll(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<std::uint8_t> readImage() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    // One byte past the limit is enough for the recogniser to refuse it.
    while (bytes.size() <= drovix::kMaxScreenshotBytes) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace

int main() {
    using namespace drovix::local;
    // Only the language data is read after this, and nothing at all once it
    // is loaded; a helper that could not be confined reads no image.
    const auto confined = confineThisProcess({kAddressSpace, kCpuSeconds, recognitionDataFolders()});
    if (!confined) {
        writeAll(confinementRefusal(confined.error()));
        return kRecognitionHelperFailed;
    }
    try {
        const auto bytes = readImage();
        const auto lines = recognizeScreenshotLines(bytes, recognitionLanguageFromEnvironment(), [] {
            auto closed = closeFileAccess();
            return closed ? closed : drovix::Status(drovix::fail(confinementRefusal(closed.error())));
        });
        if (!lines) {
            writeAll(lines.error());
            return kRecognitionHelperFailed;
        }
        return writeAll(recognitionHelperOutput(*lines)) ? 0 : 2;
    } catch (const std::exception&) {
        // Out of memory under the limit, mostly; the caller reports the end.
        return 3;
    }
}
