#include "host/local/position_rows.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "host/market/number_text.h"
#include "host/market/text.h"

namespace drovix::local {
namespace {

// Labels of brokerage apps that are never a security's name.
constexpr const char* kBrokerKeywords[] = {
    "同花顺", "证券",   "人民币账户", "总资产",   "总盈亏",   "当日参考盈亏", "总市值",   "可用",
    "可取",   "持仓股", "市值",       "盈亏",     "持仓/可用", "成本/现价",   "查看已清仓", "持仓管理",
    "批量买入", "批量卖出", "止盈止损", "持仓资讯", "资产分析", "买入",     "卖出",     "撤单",
    "持仓",   "查询",   "首页",       "行情",     "自选",     "交易",         "资讯",     "理财",
};

// The sign class: hyphen-minus, minus sign, em dash, en dash.
constexpr const char* kPercentPattern = "[+\\-\u2212\u2014\u2013]?\\d+(?:\\.\\d+)?\\s*%";
constexpr const char* kNumberPattern = "[+\\-\u2212\u2014\u2013]?\\d[\\d,]*(?:\\.\\d+)?";
constexpr const char* kTrailingNumberPattern = "\\s+[+\\-\u2212\u2014\u2013]?\\d[\\d,.]*(?:\\s.*)?$";

icu::UnicodeString wide(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::RegexPattern> compile(const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(wide(pattern), 0, where, status));
    if (U_FAILURE(status)) throw std::logic_error(std::string("bad built-in pattern: ") + u_errorName(status));
    return compiled;
}

// The three patterns, built once per extraction.
struct Patterns {
    std::unique_ptr<icu::RegexPattern> percent = compile(kPercentPattern);
    std::unique_ptr<icu::RegexPattern> number = compile(kNumberPattern);
    std::unique_ptr<icu::RegexPattern> trailingNumber = compile(kTrailingNumberPattern);
};

std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::RegexPattern& pattern, const icu::UnicodeString& input) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    if (U_FAILURE(status)) throw std::runtime_error(std::string("regex matcher: ") + u_errorName(status));
    return matcher;
}

bool isAsciiPunctuation(UChar32 c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

std::string cleanedNameWith(const icu::RegexPattern& trailingNumber, std::string_view text) {
    auto input = wide(text);
    UErrorCode status = U_ZERO_ERROR;
    const auto stripped = matcherFor(trailingNumber, input)->replaceFirst(icu::UnicodeString(), status);
    const std::string trimmed(text::trim(utf8(stripped)));
    // ASCII punctuation is one byte each, so trimming bytes is trimming characters.
    std::size_t begin = 0, end = trimmed.size();
    while (begin < end && isAsciiPunctuation(static_cast<unsigned char>(trimmed[begin]))) ++begin;
    while (end > begin && isAsciiPunctuation(static_cast<unsigned char>(trimmed[end - 1]))) --end;
    return trimmed.substr(begin, end - begin);
}

std::string normalizeLine(std::string_view line) {
    std::string out;
    for (const auto piece : text::splitWhitespace(line)) {
        if (!out.empty()) out.push_back(' ');
        out.append(piece);
    }
    return out;
}

}  // namespace

std::vector<std::string> splitRecognizedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string cleanedName(std::string_view text) { return cleanedNameWith(*compile(kTrailingNumberPattern), text); }

bool looksLikeSecurityName(std::string_view text) {
    const auto chars = wide(text);
    if (chars.countChar32() < 2) return false;
    bool hasLetter = false;
    for (int32_t i = 0; i < chars.length() && !hasLetter; i = chars.moveIndex32(i, 1)) {
        const UChar32 c = chars.char32At(i);
        hasLetter = (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) ||
                    (c >= 0xAA && u_hasBinaryProperty(c, UCHAR_ALPHABETIC));
    }
    if (!hasLetter) return false;
    for (const char* keyword : kBrokerKeywords)
        if (text.find(keyword) != std::string_view::npos) return false;
    return true;
}

std::vector<RecognizedPosition> extractPositionRows(const std::vector<std::string>& lines) {
    const Patterns patterns;
    std::vector<RecognizedPosition> rows;
    std::optional<std::string> pendingName;
    auto asName = [&](std::string_view text) -> std::optional<std::string> {
        auto name = cleanedNameWith(*patterns.trailingNumber, text);
        if (looksLikeSecurityName(name)) return name;
        return std::nullopt;
    };

    for (const auto& raw : lines) {
        const auto line = normalizeLine(raw);
        if (line.empty()) continue;
        const auto chars = wide(line);
        UErrorCode status = U_ZERO_ERROR;
        auto percentMatch = matcherFor(*patterns.percent, chars);
        if (percentMatch->find()) {
            const auto matchStart = percentMatch->start(status);
            auto percentText = utf8(percentMatch->group(status));
            std::erase(percentText, '%');
            const auto percent = lenientNumber(percentText);

            const auto prefix = chars.tempSubString(0, matchStart);
            std::vector<double> numbers;
            auto numberMatch = matcherFor(*patterns.number, prefix);
            while (numberMatch->find())
                if (auto n = lenientNumber(utf8(numberMatch->group(status)))) numbers.push_back(*n);

            auto candidate = asName(utf8(prefix));
            if (!candidate) candidate = pendingName;
            if (!numbers.empty() && candidate && percent) {
                rows.push_back({*candidate, numbers.front(), *percent});
                pendingName.reset();
                continue;
            }
        }
        if (auto name = asName(line)) pendingName = std::move(name);
    }

    std::vector<RecognizedPosition> kept;
    std::unordered_set<std::string> seen;
    for (auto& row : rows)
        if (seen.insert(row.name).second) kept.push_back(std::move(row));
    return kept;
}

nlohmann::ordered_json positionsJson(const std::vector<RecognizedPosition>& rows) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& row : rows) {
        nlohmann::ordered_json item;
        item["name"] = row.name;
        item["value"] = row.value;
        item["changePercent"] = row.changePercent;
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace drovix::local
