// pet.json of a pet folder, through the whole import: the folder holds the
// input as its pet.json beside a sheet of the right size, so every rule after
// the manifest (names, id, sheet file name) runs too.
#include <webp/encode.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/local/imported_pets.h"

namespace {

namespace fs = std::filesystem;

fs::path workFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("drovix-fuzz-pet-" + std::to_string(::getpid()));
    return folder;
}

void writeBlankSheet(const fs::path& file) {
    constexpr int kWidth = 1536, kHeight = 1872;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), kWidth, kHeight, kWidth * 4, &encoded);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
    WebPFree(encoded);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(workFolder() / "source");
    writeBlankSheet(workFolder() / "source" / "spritesheet.webp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path source = workFolder() / "source";
    const fs::path dataDir = workFolder() / "data";
    std::ofstream(source / "pet.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Plain writes: the atomic writer's flushes to disk would slow every run
    // down to the disk's pace.
    const drovix::local::ImportedPets pets(dataDir, [](const fs::path& file, std::string_view bytes) {
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return drovix::success();
    });
    (void)pets.importFolder(source.string(), {"robot", "caishen"});
    // Each run starts from no imported pets.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return 0;
}
