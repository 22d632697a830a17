// Holdings read from the text of a brokerage app's screenshot: a pure
// function of the recognised lines, apart from the recogniser itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace drovix::local {

struct RecognizedPosition {
    std::string name;
    double value = 0;          // the first number before the percent: the market value
    double changePercent = 0;  // 2.35 for "+2.35%"

    bool operator==(const RecognizedPosition&) const = default;
};

// Recognised text as lines: split at "\n", a "\r" before it dropped, no
// extra empty line after a final line break.
std::vector<std::string> splitRecognizedLines(std::string_view text);

// The name a line or its prefix leaves once a trailing run of figures, white
// space at both ends and ASCII punctuation at both ends are gone.
std::string cleanedName(std::string_view text);

// Two or more characters, a letter among them, and no brokerage-app label
// (总资产, 持仓, 买入 …) inside.
bool looksLikeSecurityName(std::string_view text);

// Rows in screen order, without a second row of the same name. Handles a
// name with its figures on one line and a name on the line above its figures.
std::vector<RecognizedPosition> extractPositionRows(const std::vector<std::string>& lines);

// [{"name", "value", "changePercent"}, …]
nlohmann::ordered_json positionsJson(const std::vector<RecognizedPosition>& rows);

}  // namespace drovix::local
