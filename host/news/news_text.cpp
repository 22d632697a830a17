#include "host/news/news_text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <utility>
#include <vector>

#include "host/market/text.h"

namespace drovix::news {
namespace {

// Writing JSON recurses once per level; a hostile answer nested millions
// deep must not exhaust the stack, so such a value is written as nothing.
bool nestedTooDeep(const nlohmann::json& value) {
    constexpr std::size_t kMaxDepth = 256;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth > kMaxDepth) return true;
        for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return false;
}

std::string compactJson(const nlohmann::json& value) {
    if (nestedTooDeep(value)) return {};
    // Parsed answers are valid UTF-8 already; replacing keeps a stray byte
    // from a hand-built value from throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    if (start == 0) return text;
    out.append(text, start, std::string::npos);
    return out;
}

// Every "<" followed by at least one non-">" and then ">" is a tag, matched
// leftmost and shortest the way "<[^>]+>" matches; written by hand so a huge
// page costs one linear pass.
std::string replaceTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find('<', pos);
        if (open == std::string_view::npos) break;
        const auto close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;  // no later "<" can close either
        if (close == open + 1) {                     // "<>" is no tag
            out.append(text.substr(pos, close - pos));
            pos = close;
            continue;
        }
        out.append(text.substr(pos, open - pos));
        out.push_back(' ');
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string valueText(const nlohmann::json* value) {
    if (!value || !value->is_string()) return {};
    return value->get<std::string>();
}

std::string memberText(const nlohmann::json& object, std::string_view key) { return valueText(member(object, key)); }

std::string idText(const nlohmann::json* value) {
    if (!value) return {};
    const std::string written = compactJson(*value);
    const auto first = written.find_first_not_of('"');
    if (first == std::string::npos) return {};
    const auto last = written.find_last_not_of('"');
    return written.substr(first, last - first + 1);
}

std::string memberIdText(const nlohmann::json& object, std::string_view key) { return idText(member(object, key)); }

std::string memberJsonText(const nlohmann::json& object, std::string_view key) {
    const auto* value = member(object, key);
    return value ? compactJson(*value) : std::string();
}

std::string cleanText(std::string_view text) {
    std::string decoded = replaceTags(text);
    decoded = replaceAll(std::move(decoded), "&nbsp;", " ");
    decoded = replaceAll(std::move(decoded), "&quot;", "\"");
    decoded = replaceAll(std::move(decoded), "&amp;", "&");
    std::string out;
    out.reserve(decoded.size());
    for (const auto piece : text::splitWhitespace(decoded)) {
        if (!out.empty()) out.push_back(' ');
        out.append(piece);
    }
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace drovix::news
