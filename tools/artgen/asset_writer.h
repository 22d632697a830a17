// Writes the whole asset tree the program loads: frame images, the robot, the
// picker's images, the frame manifest and the application icons.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace artgen {

struct GenerationOptions {
    QString outputDir;
    std::vector<std::string> onlyPets;  // empty: every pet and every other asset
    int jobs = 0;                       // 0: one per core
};

struct GenerationResult {
    int imagesWritten = 0;
    std::vector<QString> failures;  // paths that could not be written
};

GenerationResult generateAssets(const GenerationOptions& options);

}  // namespace artgen
